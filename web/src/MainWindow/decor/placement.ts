// Where decor may stand: floor points run across the floor (x) and from the
// wall (depth 0) towards the front, a little short of both sides and of the
// front edge.

import type { CatalogueItem } from "./builtInCatalogue";
import { REFERENCE_W, decorBox, decorDepth } from "./referenceStage";

export const X_MIN = 0.03;
export const X_MAX = 0.97;
export const Y_MIN = 0;
export const Y_MAX = 0.96;

export type PlacementProblem = "x" | "y" | "outside";

const within = (v: number, lo: number, hi: number) => Number.isFinite(v) && v >= lo && v <= hi;
const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

/** What is wrong with standing an item at (x, y) beside n desks, checked before the backend is asked. */
export function placementProblem(
  item: Pick<CatalogueItem, "width" | "widthPx" | "heightPx" | "anchor">,
  x: number,
  y: number,
  desks: number,
): PlacementProblem | null {
  if (!within(x, X_MIN, X_MAX)) return "x";
  if (!within(y, Y_MIN, Y_MAX)) return "y";
  const box = decorBox(item, x, y, desks);
  return box.left < 0 || box.left + box.width > REFERENCE_W ? "outside" : null;
}

export function clampPlacement(item: Pick<CatalogueItem, "anchor">, x: number, y: number): { x: number; y: number } {
  return { x: clamp(x, X_MIN, X_MAX), y: decorDepth(item, clamp(y, Y_MIN, Y_MAX)) };
}
