// The character editor's, the characters card's and the scene chooser's words.

import type { Product } from "../../gems/gemProducts";

export const MAKE_LABELS: { readonly [P in Product]: string } = {
  character: "Make from a photo",
  pet: "Make a pet from a photo",
  room: "Make a room from a photo",
  item: "Make an item from a photo",
};

export const PICKER_TILE_TEXTS = {
  inUse: "In use",
  use: "Use",
  gems: (cost: number) => `${cost} gems`,
} as const;

export const EDITOR_TEXTS = {
  title: "Edit character",
  close: "Close",
  note: "This is your character now. Pick options below to replace it, or make a new one from a photo.",
  atDesk: "Your character at a desk",
  cancel: "Cancel",
  save: "Save",
  saving: "Saving…",
  done: "Done",
} as const;

export const CARD_TEXTS = {
  title: "Your characters",
  photo: "Photo character",
  base: "Base character",
  built: "Your built character",
  editBase: "Edit base",
  loadFailed: "Your characters didn't load.",
} as const;

export const SCENE_TEXTS = {
  baseScenes: "Base scenes",
  yourRooms: "Your rooms",
  room: (n: number) => `Room ${n}`,
  roomsNote: "Rooms you make from a photo show up here.",
} as const;

/** The base scenes in the order the chooser lists them, with their names. */
export const SCENES = [
  { id: "greenhouse", name: "Greenhouse" },
  { id: "neon_city", name: "Neon city" },
  { id: "tatami", name: "Tatami" },
  { id: "snowy_cabin", name: "Snowy cabin" },
  { id: "seaside_hut", name: "Seaside hut" },
  { id: "space_deck", name: "Space deck" },
  { id: "sky_cafe", name: "Sky café" },
  { id: "nyc_highrise", name: "NYC high-rise" },
  { id: "spell_hall", name: "Spellcraft hall" },
  { id: "fleet_deck", name: "Flagship deck" },
] as const;
