// Decor on a room stage of any size: the stage's floor, the floor point
// under the pointer, where an item stands on it and the order things are
// drawn in, back to front.

import { WALL_TARGET, floorBottom } from "../stage/stageGeometry";
import type { CatalogueItem, DecorLayer } from "./builtInCatalogue";
import { decorDepth } from "./referenceStage";

/** A stage's floor in its own pixels. */
export interface Floor {
  wallY: number;
  frontY: number;
  wallEdges: readonly [number, number];
  frontEdges: readonly [number, number];
  /** The width of one desk for the room's desk count. */
  deskWidth: number;
}

/** The floor of a stage; its edges are the theme's floor spans on the picture, else the stage's full width. */
export function stageFloor(
  width: number,
  height: number,
  deskWidth: number,
  edges?: { wall: readonly [number, number]; front: readonly [number, number] } | null,
): Floor {
  return {
    wallY: WALL_TARGET * height,
    frontY: floorBottom(height),
    wallEdges: edges ? edges.wall : [0, width],
    frontEdges: edges ? edges.front : [0, width],
    deskWidth,
  };
}

export function floorEdgesAt(floor: Floor, depth: number): [number, number] {
  const at = (wall: number, front: number) => wall + depth * (front - wall);
  return [at(floor.wallEdges[0], floor.frontEdges[0]), at(floor.wallEdges[1], floor.frontEdges[1])];
}

/** The floor point under a stage point: depth kept on the floor, x across the floor's width at that depth. */
export function floorPointAt(floor: Floor, px: number, py: number): { x: number; y: number } {
  const y = Math.min(1, Math.max(0, (py - floor.wallY) / (floor.frontY - floor.wallY)));
  const [left, right] = floorEdgesAt(floor, y);
  return { x: right === left ? 0.5 : (px - left) / (right - left), y };
}

export interface SceneRect {
  left: number;
  top: number;
  width: number;
  height: number;
  feetX: number;
  feetY: number;
  depth: number;
  layer: DecorLayer;
}

/** Where an item placed at floor point (x, y) stands on a stage; a drawn item's scale enlarges it. */
export function sceneRect(
  item: Pick<CatalogueItem, "width" | "widthPx" | "heightPx" | "anchor" | "layer">,
  x: number,
  y: number,
  floor: Floor,
  scale: number = 1,
): SceneRect {
  const depth = decorDepth(item, y);
  const width = item.width * floor.deskWidth * scale;
  const height = (width * item.heightPx) / item.widthPx;
  const [left, right] = floorEdgesAt(floor, depth);
  const feetX = left + x * (right - left);
  const feetY = floor.wallY + depth * (floor.frontY - floor.wallY);
  return { left: feetX - width / 2, top: feetY - height, width, height, feetX, feetY, depth, layer: item.layer };
}

/** One thing on the stage to be ordered: a placed item or a person. */
export interface DrawingEntry {
  key: string;
  kind: "decor" | "person";
  /** Items on the "under" layer lie on the floor beneath everything else. */
  layer?: DecorLayer;
  feetY: number;
  /** The stored stacking order; 0 when none. */
  z?: number;
}

function byStoredOrder(a: DrawingEntry, b: DrawingEntry): number {
  const dz = (a.z ?? 0) - (b.z ?? 0);
  if (dz !== 0) return dz;
  return a.key < b.key ? -1 : a.key > b.key ? 1 : 0;
}

/** Back to front: rugs first, then by feet; at equal feet decor goes behind people. */
export function drawingOrder<T extends DrawingEntry>(entries: readonly T[]): T[] {
  const under = (e: DrawingEntry) => e.kind === "decor" && e.layer === "under";
  return [...entries].sort((a, b) => {
    if (under(a) !== under(b)) return under(a) ? -1 : 1;
    if (!under(a)) {
      if (a.feetY !== b.feetY) return a.feetY - b.feetY;
      if (a.kind !== b.kind) return a.kind === "decor" ? -1 : 1;
    }
    return byStoredOrder(a, b);
  });
}

/** The decor key of a placed thing in the stage's depth order; people are keyed by their user id. */
export const decorKey = (id: string) => `d:${id}`;

/** Each entry's place in the drawing order, counted from 1 at the back: the z the stage stacks it at. */
export function depthOrder(entries: readonly DrawingEntry[]): Map<string, number> {
  return new Map(drawingOrder(entries).map((entry, i) => [entry.key, i + 1]));
}
