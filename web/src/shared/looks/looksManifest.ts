// An optional list of looks a page may carry at "/looks/manifest.json". The
// stored front-end ships none, so this answers null there.

let manifest: Promise<unknown[] | null> | null = null;

export function loadLooksManifest(fetcher: typeof fetch = fetch): Promise<unknown[] | null> {
  manifest ??= (async () => {
    try {
      const response = await fetcher("/looks/manifest.json");
      if (!response.ok) return null;
      const body: unknown = await response.json();
      const looks = body && typeof body === "object" ? (body as { looks?: unknown }).looks : undefined;
      return Array.isArray(looks) ? looks : null;
    } catch {
      return null;
    }
  })();
  return manifest;
}
