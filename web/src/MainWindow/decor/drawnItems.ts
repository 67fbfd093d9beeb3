// Room items drawn from an idea: their records, pictures, names and sizes,
// and the checks before another one is made.

import { publicBase } from "../../shared/looks/characterArt";
import type { CatalogueItem } from "./builtInCatalogue";
import { DRAWN_ITEM_LIMIT, DRAWN_NAME_MAX, IDEA_MAX } from "./limits";

export const DRAWN_WIDTH_MIN = 0.2;
export const DRAWN_WIDTH_MAX = 0.95;
export const DRAWN_WIDTH_DEFAULT = 0.5;
export const DRAWN_PX_DEFAULT = 240;
export const SCALE_MIN = 0.5;
export const SCALE_MAX = 1.6;
/** How strongly one unit of wheel or pinch movement resizes, and the most one turn counts. */
export const WHEEL_RATE = 0.0015;
export const WHEEL_DELTA_MAX = 300;
export const DRAWN_KEY_PREFIX = "custom:";
export const DEFAULT_ITEM_NAME = "My item";

export const DRAWN_ITEM_TEXTS = {
  capped: `This room has ${DRAWN_ITEM_LIMIT} items. Delete one to make room.`,
} as const;

/** A drawn item as the catalogue sees it. */
export interface DrawnItem extends CatalogueItem {
  customId: string;
  spriteUrl: string;
  iconUrl: string;
}

/** A drawn item on the room's shelf. */
export interface ShelfEntry {
  id: string;
  name: string;
  width: number;
  iconUrl: string;
  spriteUrl: string;
  createdBy: string | null;
}

const ABSOLUTE = /^(?:https?:|data:|blob:|\/)/i;

/** A stored picture path as an address: absolute ones as they are, others in the public "room-decor" storage. */
export function drawnPictureUrl(
  stored: unknown,
  id: string,
  name: "sprite" | "icon",
  base: string | null = publicBase("room-decor"),
): string {
  if (typeof stored === "string" && ABSOLUTE.test(stored)) return stored;
  return base === null ? "" : `${base}/${encodeURIComponent(id)}/v1/${name}.png`;
}

const finite = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
const pixels = (v: unknown) => (finite(v) && v > 0 ? v : DRAWN_PX_DEFAULT);

function widthOf(v: unknown): number {
  return finite(v) ? Math.min(DRAWN_WIDTH_MAX, Math.max(DRAWN_WIDTH_MIN, v)) : DRAWN_WIDTH_DEFAULT;
}

/**
 * A row of the room's drawn items (id, name, width, width_px, height_px,
 * sprite_path, icon_path, created_by) as a catalogue item and a shelf entry;
 * null without an id.
 */
export function readDrawnItemRow(row: unknown, base?: string | null): { item: DrawnItem; shelf: ShelfEntry } | null {
  if (row === null || typeof row !== "object") return null;
  const r = row as Record<string, unknown>;
  if (typeof r.id !== "string" || r.id === "") return null;
  const id = r.id;
  const name = drawnItemName(r.name);
  const width = widthOf(r.width);
  const spriteUrl = drawnPictureUrl(r.sprite_path, id, "sprite", base);
  const iconUrl = drawnPictureUrl(r.icon_path, id, "icon", base);
  const item: DrawnItem = {
    key: DRAWN_KEY_PREFIX + id,
    name,
    category: "custom",
    width,
    widthPx: pixels(r.width_px),
    heightPx: pixels(r.height_px),
    rooms: [],
    pack: "custom",
    anchor: "floor",
    layer: "object",
    customId: id,
    spriteUrl,
    iconUrl,
  };
  const createdBy = typeof r.created_by === "string" ? r.created_by : null;
  return { item, shelf: { id, name, width, iconUrl, spriteUrl, createdBy } };
}

export interface ScaleRange {
  min: number;
  max: number;
}

/** A placed drawn item may be drawn from 0.2 to 0.95 desk widths wide, within 0.5 to 1.6 times its size. */
export function drawnScaleRange(width: number): ScaleRange {
  const min = Math.max(SCALE_MIN, DRAWN_WIDTH_MIN / width);
  const max = Math.min(SCALE_MAX, DRAWN_WIDTH_MAX / width);
  return { min, max: Math.max(min, max) };
}

export function placedScale(value: unknown): number {
  return finite(value) && value > 0 ? value : 1;
}

const clampTo = (v: number, { min, max }: ScaleRange) => Math.min(max, Math.max(min, v));

/** The scale after a wheel turn or pinch of delta; a long turn counts as a short one. */
export function wheelScale(scale: number, delta: number, range: ScaleRange): number {
  const step = Math.min(WHEEL_DELTA_MAX, Math.max(-WHEEL_DELTA_MAX, delta));
  return clampTo(scale * Math.exp(-WHEEL_RATE * step), range);
}

export function scaleFromSlider(t: number, { min, max }: ScaleRange): number {
  return min + Math.min(1, Math.max(0, t)) * (max - min);
}

export function sliderFromScale(scale: number, range: ScaleRange): number {
  return range.max === range.min ? 0 : (clampTo(scale, range) - range.min) / (range.max - range.min);
}

const collapse = (text: string) => text.replace(/\s+/g, " ").trim();
const cut = (text: string, max: number) => [...text].slice(0, max).join("").trim();

/** A drawn item's name: the given name tidied, else one made from the idea, else "My item". */
export function drawnItemName(name: unknown, idea?: unknown): string {
  const given = typeof name === "string" ? cut(collapse(name), DRAWN_NAME_MAX) : "";
  if (given !== "") return given;
  const fromIdea = typeof idea === "string" ? cut(collapse(idea), DRAWN_NAME_MAX).replace(/^(?:a|an|the)\s+/i, "") : "";
  if (fromIdea === "") return DEFAULT_ITEM_NAME;
  return fromIdea.charAt(0).toUpperCase() + fromIdea.slice(1);
}

export function ideaText(text: string): string {
  return cut(collapse(text), IDEA_MAX);
}

export type DrawnItemRefusal = "no_room" | "no_access" | "capped";

/** Why another drawn item cannot be made for this room right now, or null when it can. */
export function drawnItemRefusal(
  roomId: string | null | undefined,
  canDecorate: boolean,
  itemCount: number,
): DrawnItemRefusal | null {
  if (!roomId) return "no_room";
  if (!canDecorate) return "no_access";
  return itemCount >= DRAWN_ITEM_LIMIT ? "capped" : null;
}

export type ShelfTile = { kind: "create" } | { kind: "item"; entry: ShelfEntry };

/** The shelf: a tile to make a new item first when making is allowed, then the room's items. */
export function shelfTiles(entries: readonly ShelfEntry[], canMake: boolean): ShelfTile[] {
  return [
    ...(canMake ? [{ kind: "create" } as const] : []),
    ...entries.map((entry) => ({ kind: "item" as const, entry })),
  ];
}
