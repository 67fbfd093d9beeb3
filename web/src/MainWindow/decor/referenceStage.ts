// The fixed stage decor positions are checked on: 1280 × 720 with the wall
// line at 324. The backend keeps decor off the desks on this stage, so every
// window agrees on where a desk is whatever its own size. Unlike the room
// stage it keeps no room below the plates.

import {
  BOTTOM_MARGIN,
  MOST_DESKS,
  PLATE_GAP,
  PLATE_H,
  clampCount,
  deskRowPlan,
  fitSpriteWidth,
  floorLineAt,
  placeDesks,
  widthClassPlan,
  type DeskFloor,
} from "../stage/deskLayout";
import type { CatalogueItem } from "./builtInCatalogue";

export const REFERENCE_W = 1280;
export const REFERENCE_H = 720;
export const REFERENCE_WALL_Y = 324;
/** Things that lean on the wall always stand just off it. */
export const WALL_FLOOR_DEPTH = 0.03;

const REFERENCE_FLOOR: DeskFloor = {
  width: REFERENCE_W,
  wallY: REFERENCE_WALL_Y,
  floorBottom: REFERENCE_H - BOTTOM_MARGIN - PLATE_GAP - PLATE_H,
  belowPlate: 0,
};

export function decorDepth(item: Pick<CatalogueItem, "anchor">, y: number): number {
  return item.anchor === "wall-floor" ? WALL_FLOOR_DEPTH : y;
}

export function referenceFloorLine(depth: number): number {
  return floorLineAt(REFERENCE_FLOOR, depth);
}

/** The depth of a floor line of the reference stage: the inverse of `referenceFloorLine`. */
export function referenceDepthOf(line: number): number {
  return (line - REFERENCE_FLOOR.wallY) / (REFERENCE_FLOOR.floorBottom - REFERENCE_FLOOR.wallY);
}

/** The desk sprite width for n desks on the reference stage. */
export function referenceSpriteWidth(desks: number): number {
  return fitSpriteWidth(REFERENCE_FLOOR, widthClassPlan(desks));
}

/** Where a desk stands: from its plate's left to right, from its bubble's top to its plate's bottom. */
export interface DeskArea {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

const hundredths = (v: number) => Math.round(v * 100) / 100;

export function deskAreas(desks: number): DeskArea[] {
  const n = clampCount(desks, 0, MOST_DESKS);
  if (n === 0) return [];
  return placeDesks(REFERENCE_FLOOR, deskRowPlan(n), referenceSpriteWidth(n)).map(({ plate, bubble }) => ({
    x0: hundredths(plate.x),
    y0: hundredths(bubble.y),
    x1: hundredths(plate.x + plate.width),
    y1: hundredths(plate.y + plate.height),
  }));
}

export interface DecorBox {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** An item standing at floor point (x, y) of the reference stage, beside n desks. */
export function decorBox(
  item: Pick<CatalogueItem, "width" | "widthPx" | "heightPx" | "anchor">,
  x: number,
  y: number,
  desks: number,
): DecorBox {
  const width = item.width * referenceSpriteWidth(desks);
  const height = (width * item.heightPx) / item.widthPx;
  const bottom = referenceFloorLine(decorDepth(item, y));
  return { left: REFERENCE_W * x - width / 2, top: bottom - height, width, height };
}
