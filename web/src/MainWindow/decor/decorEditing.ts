// The rules of decorate mode that need no screen (the floor under the
// pointer is the scene's): where a dragged thing lands (a catalogue thing may be refused; a
// drawn item is moved off the desks instead), what a drop does, the base
// items' groups, and the wheel resize that saves once the wheel rests.

import type { CatalogueItem } from "./builtInCatalogue";
import { clampPlacement, placementProblem, X_MAX, X_MIN, Y_MAX, Y_MIN, type PlacementProblem } from "./placement";
import { REFERENCE_W, deskAreas, referenceDepthOf, referenceFloorLine, referenceSpriteWidth } from "./referenceStage";

/** The one text of every refused drop. */
export const OFF_FLOOR_TEXT = "That spot is off the floor.";
export const WHEEL_COMMIT_MS = 350;
/** How far a drawn item steps off a desk it was dropped on. */
const DESK_GAP_PX = 2;

export interface Landing {
  x: number;
  y: number;
  problem: PlacementProblem | null;
}

type Sized = Pick<CatalogueItem, "width" | "widthPx" | "heightPx" | "anchor">;

/** A catalogue thing lands where its rule clamps it, carrying what is wrong with the spot. */
export function catalogueLanding(item: Sized, x: number, y: number, desks: number): Landing {
  const at = clampPlacement(item, x, y);
  return { ...at, problem: placementProblem(item, at.x, at.y, desks) };
}

/**
 * A drawn item lands where it is clamped, unless that is on a desk of the
 * reference stage: then at the nearest free spot just in front of, behind or
 * beside that desk, or where it was when there is none. It is never refused.
 */
export function drawnLanding(item: Pick<CatalogueItem, "width">, x: number, y: number, desks: number): Landing {
  const at = clampPlacement({ anchor: "floor" }, x, y);
  const slots = deskAreas(desks);
  if (slots.length === 0) return { ...at, problem: null };
  const w = item.width * referenceSpriteWidth(desks);
  const onDesk = (cx: number, line: number) =>
    slots.filter((s) => cx + w / 2 > s.x0 && cx - w / 2 < s.x1 && line >= s.y0 && line <= s.y1);
  const px = REFERENCE_W * at.x;
  const line = referenceFloorLine(at.y);
  const hits = onDesk(px, line);
  if (hits.length === 0) return { ...at, problem: null };

  let best: { x: number; line: number; distance: number } | null = null;
  for (const slot of hits) {
    for (const [cx, cl] of [
      [px, slot.y1 + DESK_GAP_PX],
      [px, slot.y0 - DESK_GAP_PX],
      [slot.x0 - w / 2 - DESK_GAP_PX, line],
      [slot.x1 + w / 2 + DESK_GAP_PX, line],
    ] as const) {
      const depth = referenceDepthOf(cl);
      const fx = cx / REFERENCE_W;
      if (depth < Y_MIN || depth > Y_MAX || fx < X_MIN || fx > X_MAX) continue;
      if (cx - w / 2 < 0 || cx + w / 2 > REFERENCE_W || onDesk(cx, cl).length > 0) continue;
      const distance = Math.hypot(cx - px, cl - line);
      if (!best || distance < best.distance) best = { x: cx, line: cl, distance };
    }
  }
  return best ? { x: best.x / REFERENCE_W, y: referenceDepthOf(best.line), problem: null } : { ...at, problem: null };
}

export type DragSource =
  | { kind: "new"; item: CatalogueItem }
  | { kind: "move"; rowId: string; item: CatalogueItem; from: { x: number; y: number } };

export type DropDecision =
  | { kind: "none" }
  | { kind: "refuse"; problem: PlacementProblem }
  | { kind: "place"; itemKey: string; x: number; y: number }
  | { kind: "move"; rowId: string; x: number; y: number };

/** What releasing a drag does: nothing over the catalogue rail or where a moved thing already stood. */
export function dropDecision(source: DragSource, landing: Landing, overRail: boolean): DropDecision {
  if (overRail) return { kind: "none" };
  if (landing.problem) return { kind: "refuse", problem: landing.problem };
  if (source.kind === "new") return { kind: "place", itemKey: source.item.key, x: landing.x, y: landing.y };
  if (source.from.x === landing.x && source.from.y === landing.y) return { kind: "none" };
  return { kind: "move", rowId: source.rowId, x: landing.x, y: landing.y };
}

/** "wall-art" and "wall__art" read "Wall art". */
export function groupLabel(category: string): string {
  const spaced = category.replace(/[-_]+/g, " ");
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
}

/** The base items by their group's label, the groups in label order, each keeping the catalogue's order. */
export function baseItemGroups<T extends Pick<CatalogueItem, "category">>(
  items: readonly T[],
): { label: string; items: T[] }[] {
  const groups = new Map<string, T[]>();
  for (const item of items) {
    const label = groupLabel(item.category);
    groups.set(label, [...(groups.get(label) ?? []), item]);
  }
  return [...groups.entries()]
    .sort(([a], [b]) => a.localeCompare(b, "en"))
    .map(([label, grouped]) => ({ label, items: grouped }));
}

/**
 * The wheel's resize of one drawn item: each turn is shown at once, and the
 * last one is saved once the wheel has rested for a while.
 */
export class WheelResize {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private pending: string | null = null;

  constructor(
    private readonly commit: (rowId: string) => void,
    private readonly timers: Pick<typeof globalThis, "setTimeout" | "clearTimeout"> = globalThis,
  ) {}

  turned(rowId: string): void {
    // A turn over another item first saves the one before.
    if (this.pending !== null && this.pending !== rowId) this.flush();
    this.pending = rowId;
    if (this.timer !== null) this.timers.clearTimeout(this.timer);
    this.timer = this.timers.setTimeout(() => this.flush(), WHEEL_COMMIT_MS);
  }

  /** Saves what is waiting now (the mode ends, or another item is turned). */
  flush(): void {
    if (this.timer !== null) this.timers.clearTimeout(this.timer);
    this.timer = null;
    const rowId = this.pending;
    this.pending = null;
    if (rowId !== null) this.commit(rowId);
  }

  /** Drops what is waiting without saving it. */
  cancel(): void {
    if (this.timer !== null) this.timers.clearTimeout(this.timer);
    this.timer = null;
    this.pending = null;
  }
}
