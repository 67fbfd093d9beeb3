// Where the onboarding stage puts things, in the stage box's CSS pixels: the
// room picture covering the box with its wall line at a fixed height, and
// the desks standing on the floor below it with their name tags.

import { SPRITE_ASPECT } from "../../stage/deskLayout";
import { coverFit, type CoverBox } from "../../stage/stageGeometry";
import { roomFocusX, roomWallLine } from "../../../shared/roomPictures";

/** Room kept under a desk for its name tag (two lines) and the gap above it. */
export const TAG_ROOM = 44;
/** Room kept under the user's name tag for the character step's tools. */
export const TOOLS_ROOM = 48;
const EDGE = 12;
/** The front row of the sample room is drawn this much larger than the back row. */
const BACK_ROW_SCALE = 0.82;

export interface DeskBox {
  /** Centre x and feet y of the sprite; its width and height. */
  x: number;
  feet: number;
  width: number;
  height: number;
}

export function stageCover(width: number, height: number, theme: string): CoverBox {
  return coverFit(width, height, roomWallLine(theme), roomFocusX(theme));
}

const box = (x: number, feet: number, width: number): DeskBox => ({ x, feet, width, height: width * SPRITE_ASPECT });

/** The user's desk: centred, as large as the floor allows, with room for the tag and the tools below. */
export function userDesk(width: number, height: number, wallY: number): DeskBox {
  const feet = height - EDGE - TOOLS_ROOM - TAG_ROOM;
  // The head may rise above the wall line, but the desk stands on the floor.
  const tallest = (feet - wallY) * 2.2;
  return box(width / 2, feet, Math.max(0, Math.min(width * 0.5, 210, tallest / SPRITE_ASPECT)));
}

export interface RowLine {
  feet: number;
  width: number;
}

/** The sample room's two rows: the front row's feet near the bottom, the back row's tags clear of the front row. */
export function sampleRows(width: number, height: number, wallY: number): { back: RowLine; front: RowLine } {
  const frontFeet = height - EDGE - TAG_ROOM;
  const floor = Math.max(0, frontFeet - wallY);
  const backFeet = wallY + floor * 0.18;
  const roomForFront = frontFeet - backFeet - TAG_ROOM;
  const frontWidth = Math.max(0, Math.min(width * 0.3, roomForFront / SPRITE_ASPECT));
  return {
    back: { feet: backFeet, width: frontWidth * BACK_ROW_SCALE },
    front: { feet: frontFeet, width: frontWidth },
  };
}

/** A desk of a row at a fraction of the stage's width. */
export function rowDesk(row: RowLine, stageWidth: number, x: number): DeskBox {
  return box(stageWidth * x, row.feet, row.width);
}
