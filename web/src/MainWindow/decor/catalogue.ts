// The decor catalogue: the published one from public storage when it can be
// read, else the one the program carries; and how items are found in it.

import { publicBase } from "../../shared/looks/characterArt";
import { CATALOGUE_VERSION, UNIT_PX, builtInCatalogue, type Catalogue, type CatalogueItem } from "./builtInCatalogue";

const text = (v: unknown): v is string => typeof v === "string";
const filled = (v: unknown): v is string => typeof v === "string" && v !== "";
const finite = (v: unknown): number | undefined => (typeof v === "number" && Number.isFinite(v) ? v : undefined);
const positive = (v: number | undefined): v is number => v !== undefined && v > 0;

function parseItem(raw: unknown): CatalogueItem | null {
  if (raw === null || typeof raw !== "object") return null;
  const r = raw as Record<string, unknown>;
  const width = finite(r.width);
  const widthPx = finite(r.widthPx) ?? finite(r.width_px);
  const heightPx = finite(r.heightPx) ?? finite(r.height_px);
  const { key, name, category, rooms, pack, anchor, layer } = r;
  if (!filled(key) || !filled(name) || !filled(category)) return null;
  if (!positive(width) || !positive(widthPx) || !positive(heightPx)) return null;
  if (!Array.isArray(rooms) || !rooms.every(text) || !text(pack)) return null;
  if ((anchor !== "floor" && anchor !== "wall-floor") || (layer !== "object" && layer !== "under")) return null;
  return { key, name, category, width, widthPx, heightPx, rooms: [...rooms], pack, anchor, layer };
}

/** A published catalogue file, or null when it holds no valid item. */
export function parseCatalogue(json: unknown): Catalogue | null {
  if (json === null || typeof json !== "object") return null;
  const r = json as Record<string, unknown>;
  const items = Array.isArray(r.items) ? r.items.map(parseItem).filter((i): i is CatalogueItem => i !== null) : [];
  if (items.length === 0) return null;
  return {
    version: filled(r.version) ? r.version : CATALOGUE_VERSION,
    unitPx: finite(r.unitPx) ?? finite(r.unit_px) ?? UNIT_PX,
    items,
  };
}

/** The public "decor" storage's address, null when the build names no backend. */
export function decorBase(): string | null {
  return publicBase("decor");
}

export function catalogueUrl(base: string | null = decorBase()): string | null {
  return base === null ? null : `${base}/${CATALOGUE_VERSION}/catalog.json`;
}

export function itemPictureUrl(key: string, base: string | null = decorBase()): string | null {
  return base === null ? null : `${base}/${CATALOGUE_VERSION}/items/${encodeURIComponent(key)}.webp`;
}

/** The published catalogue; the built-in one when it cannot be fetched or read. */
export async function fetchCatalogue(
  fetcher: typeof fetch = fetch,
  base: string | null = decorBase(),
): Promise<Catalogue> {
  const url = catalogueUrl(base);
  if (url === null) return builtInCatalogue();
  try {
    const response = await fetcher(url);
    if (!response.ok) return builtInCatalogue();
    return parseCatalogue(await response.json()) ?? builtInCatalogue();
  } catch {
    return builtInCatalogue();
  }
}

/** What a theme offers: the core items allowed in it, then its own pack. */
export function itemsOfTheme(catalogue: Catalogue, theme: string): CatalogueItem[] {
  const core = catalogue.items.filter((i) => i.pack === "core" && i.rooms.includes(theme));
  const pack = catalogue.items.filter((i) => i.pack === `pack:${theme}`);
  return [...core, ...pack];
}

export function itemByKey<T extends CatalogueItem>(
  key: string,
  catalogue: Catalogue,
  drawnItems: readonly T[] = [],
): CatalogueItem | T | null {
  return catalogue.items.find((i) => i.key === key) ?? drawnItems.find((i) => i.key === key) ?? null;
}
