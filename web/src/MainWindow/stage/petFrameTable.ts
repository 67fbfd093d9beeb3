// The visible box of every pose of every built-in pet, on its kind's canvas.
// The art pipeline draws each frame to fill exactly its box, and the stage
// stands pets on the floor and lines frames up by the same numbers.

import type { PetKind } from "../../shared/pets.ts";

/** left, top, right, bottom of the visible pixels; right and bottom are exclusive. */
export type PetBox = readonly [number, number, number, number];

export interface PetKindFrames {
  canvas: readonly [number, number];
  frames: Readonly<Record<string, PetBox>>;
}

export const PET_FRAMES: Readonly<Record<PetKind, PetKindFrames>> = {
  cat: {
    canvas: [155, 155],
    frames: {
      sit: [14, 9, 140, 153],
      sleep: [4, 76, 150, 153],
      walk1: [5, 21, 149, 153],
      walk2: [7, 23, 147, 153],
      walk3: [5, 24, 150, 153],
      walk4: [8, 27, 147, 153],
      stretch: [4, 4, 151, 153],
    },
  },
  dog: {
    canvas: [158, 144],
    frames: {
      sit: [17, 4, 141, 142],
      sleep: [4, 73, 154, 142],
      walk1: [7, 20, 150, 142],
      walk2: [13, 20, 144, 142],
      walk3: [11, 20, 146, 142],
      walk4: [13, 19, 145, 142],
    },
  },
  hamster: {
    canvas: [145, 122],
    frames: {
      sit: [18, 4, 126, 120],
      sleep: [5, 41, 140, 120],
      walk1: [4, 27, 141, 120],
      walk2: [6, 30, 138, 120],
      walk3: [5, 27, 139, 120],
      walk4: [4, 28, 140, 120],
    },
  },
  dragon: {
    canvas: [128, 128],
    frames: {
      sit: [24, 18, 103, 126],
      sleep: [11, 57, 117, 126],
      fly1: [12, 19, 102, 97],
      fly2: [11, 26, 116, 97],
      fly3: [18, 26, 104, 109],
      fly4: [18, 26, 108, 97],
      hover: [7, 11, 121, 116],
    },
  },
};
