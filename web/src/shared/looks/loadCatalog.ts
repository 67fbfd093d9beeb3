// The page's copy of the character catalogue, fetched once.

import { publicBase } from "./characterArt";
import { defaultCatalog, parseCatalog, type LookCatalog } from "./catalog";

let current: LookCatalog = defaultCatalog();
let loading: Promise<LookCatalog> | null = null;
const listeners = new Set<() => void>();

/** The catalogue as far as it is known: the default one until the fetch answers, and on any failure. */
export function currentCatalog(): LookCatalog {
  return current;
}

export function onCatalog(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function loadCatalog(fetcher: typeof fetch = fetch): Promise<LookCatalog> {
  loading ??= (async () => {
    const base = publicBase("characters");
    if (base === null) return current;
    try {
      const response = await fetcher(`${base}/catalog.json`);
      if (response.ok) {
        current = parseCatalog(await response.json());
        for (const listener of listeners) listener();
      }
    } catch {
      // The default catalogue stays.
    }
    return current;
  })();
  return loading;
}

/** For tests: forget the fetched catalogue. */
export function resetCatalog(): void {
  current = defaultCatalog();
  loading = null;
}
