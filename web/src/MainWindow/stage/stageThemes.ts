// The scene constants of the built-in room themes: where each theme's wide
// picture puts its wall line, and how far its floor reaches at the wall and
// at the front. The art pipeline draws the wide pictures from this table, so
// the stage and the pictures cannot drift apart.

import type { RoomTheme } from "../../shared/roomPictures.ts";

/** The usable floor's left and right edges, as fractions of the picture's width, at the wall and at the front. */
export interface FloorSpans {
  wall: readonly [number, number];
  front: readonly [number, number];
}

export interface StageTheme {
  /** Fraction of the wide picture's height at which the back wall meets the floor. */
  wallY: number;
  floor: FloorSpans;
}

/** Also the floor of drawn room art that comes without one. */
export const DEFAULT_FLOOR: FloorSpans = { wall: [0.07, 0.93], front: [0, 1] };

export const STAGE_THEMES: { readonly [T in RoomTheme]: StageTheme } = {
  greenhouse: { wallY: 0.489, floor: { wall: [0, 1], front: [0, 1] } },
  neon_city: { wallY: 0.486, floor: { wall: [0.06, 0.94], front: [0, 1] } },
  tatami: { wallY: 0.451, floor: DEFAULT_FLOOR },
  snowy_cabin: { wallY: 0.508, floor: DEFAULT_FLOOR },
  seaside_hut: { wallY: 0.511, floor: DEFAULT_FLOOR },
  space_deck: { wallY: 0.462, floor: DEFAULT_FLOOR },
  sky_cafe: { wallY: 0.459, floor: DEFAULT_FLOOR },
  nyc_highrise: { wallY: 0.485, floor: DEFAULT_FLOOR },
  spell_hall: { wallY: 0.498, floor: DEFAULT_FLOOR },
  fleet_deck: { wallY: 0.474, floor: DEFAULT_FLOOR },
};

export function stageThemeOf(theme: string): StageTheme | null {
  return Object.hasOwn(STAGE_THEMES, theme) ? STAGE_THEMES[theme as RoomTheme] : null;
}

/** The name the art pipeline stores a theme's wide picture under. */
export function wideArtFile(theme: string): string {
  return `room-${theme}-wide.jpg`;
}
