// The vocabularies of both look generations: values, labels and colours. Pure
// data, shared by the looks logic, the pickers and the art generator (which
// runs at build time, so nothing here may touch the page or the settings).

import type { BuilderLook, Look } from "../snapshot.ts";

export interface Choice {
  value: string;
  label: string;
  colour?: string;
}

// ---- builder looks ----

export const BUILDER_STYLES: readonly Choice[] = [
  { value: "m-bald-none", label: "Bald" },
  { value: "m-bald-beard", label: "Bald, beard" },
  { value: "m-buzz-none", label: "Buzz cut" },
  { value: "m-buzz-beard", label: "Buzz cut, beard" },
  { value: "m-short-none", label: "Short" },
  { value: "m-short-beard", label: "Short, beard" },
  { value: "m-medium-none", label: "Medium" },
  { value: "m-medium-beard", label: "Medium, beard" },
  { value: "m-long-none", label: "Long" },
  { value: "m-long-beard", label: "Long, beard" },
  { value: "f-bob", label: "Bob" },
  { value: "f-wavy", label: "Wavy" },
  { value: "f-ponytail", label: "Ponytail" },
  { value: "f-buzz", label: "Buzz cut" },
];

export const BUILDER_SKINS: readonly Choice[] = [
  { value: "light", label: "Light", colour: "#F4CDA4" },
  { value: "tan", label: "Tan", colour: "#E2A06A" },
  { value: "brown", label: "Brown", colour: "#A8693F" },
  { value: "deep", label: "Deep", colour: "#6E4028" },
];

export const BUILDER_HAIRS: readonly Choice[] = [
  { value: "black", label: "Black", colour: "#1B1616" },
  { value: "brown", label: "Brown", colour: "#3A2418" },
  { value: "blonde", label: "Blonde", colour: "#D2AE62" },
];

export const BUILDER_NO_HAIR: Choice = { value: "none", label: "None" };

export const BUILDER_EYES: readonly Choice[] = [
  { value: "brown", label: "Brown", colour: "#5A3A22" },
  { value: "blue", label: "Blue", colour: "#6F8FAF" },
  { value: "green", label: "Green", colour: "#4E8C4A" },
];

export const MEN_BUILDER_CUTS = ["bald", "buzz", "short", "medium", "long"] as const;
export const WOMEN_BUILDER_CUTS = ["bob", "wavy", "ponytail", "buzz"] as const;

export const DEFAULT_BUILDER: BuilderLook = { style: "m-short-none", skin: "tan", hair: "brown", eye: "brown" };

/** The sprite poses of builder and photo characters. */
export const SPRITE_POSES = ["working", "need_hand", "celebrating", "annoyed-left", "annoyed-right"] as const;
export type SpritePose = (typeof SPRITE_POSES)[number];

/** The built-in avatars name their side-glances differently. */
export const BUILT_IN_POSES = ["celebrating", "need_hand", "sideeye-left", "sideeye-right", "working"] as const;
export type BuiltInPose = (typeof BUILT_IN_POSES)[number];

// ---- classic looks ----

export const GENDERS: readonly Choice[] = [
  { value: "m", label: "Masc" },
  { value: "f", label: "Femme" },
];

export const MEN_HAIR: readonly Choice[] = [
  { value: "crop", label: "Short crop" },
  { value: "buzz", label: "Buzz cut" },
  { value: "fade", label: "Fade" },
  { value: "curly", label: "Curly top" },
  { value: "bun", label: "Man bun" },
  { value: "afro", label: "Short afro" },
];

export const WOMEN_HAIR: readonly Choice[] = [
  { value: "bob", label: "Bob" },
  { value: "straight", label: "Long straight" },
  { value: "wavy", label: "Long wavy" },
  { value: "pony", label: "Ponytail" },
  { value: "buzz", label: "Buzz cut" },
  { value: "braids", label: "Box braids" },
];

export const HAIR_COLOURS: readonly Choice[] = [
  { value: "black", label: "Black", colour: "#1E1714" },
  { value: "darkbrown", label: "Dark brown", colour: "#3A2418" },
  { value: "lightbrown", label: "Light brown", colour: "#8A5A34" },
  { value: "auburn", label: "Auburn", colour: "#7A3A22" },
  { value: "blonde", label: "Blonde", colour: "#D9B26A" },
];

export const FACIALS: readonly Choice[] = [
  { value: "none", label: "None" },
  { value: "stubble", label: "Stubble" },
  { value: "mustache", label: "Mustache" },
  { value: "goatee", label: "Goatee" },
  { value: "beard", label: "Full beard" },
];

export const ACCESSORIES: readonly Choice[] = [
  { value: "none", label: "None" },
  { value: "glasses", label: "Round glasses" },
  { value: "phones", label: "Headphones" },
  { value: "beanie", label: "Beanie" },
  { value: "cap", label: "Cap" },
];

export const SKINS: readonly Choice[] = [
  { value: "s1", label: "Light", colour: "#F3D2B3" },
  { value: "s2", label: "Light medium", colour: "#E8B58C" },
  { value: "s3", label: "Medium", colour: "#E2A06A" },
  { value: "s4", label: "Tan", colour: "#C68A5A" },
  { value: "s5", label: "Brown", colour: "#9A6440" },
  { value: "s6", label: "Deep", colour: "#6B4128" },
];

export const OUTFITS: readonly Choice[] = [
  { value: "grey", label: "Grey", colour: "#9A9A9A" },
  { value: "navy", label: "Navy", colour: "#2E3A5C" },
  { value: "brick", label: "Brick", colour: "#A8432E" },
  { value: "forest", label: "Forest", colour: "#3E6B48" },
  { value: "lilac", label: "Lilac", colour: "#B9A3D6" },
];

/** Outfits outside the list are accepted when they are one lower-case word. */
export const OUTFIT_WORD = /^[a-z]{2,16}$/;

export const DEFAULT_LOOK: Look = {
  gender: "m",
  hair: "crop",
  hairColour: "black",
  facial: "none",
  accessory: "none",
  skin: "s3",
  outfit: "grey",
};

// ---- built-in avatars ----

export const AVATAR_COUNT = 12;

type PresetRow = [Look["gender"], string, string, string, string, string];

// id → gender, hair, hair colour, facial, accessory, skin (all wear grey)
const PRESET_ROWS: readonly PresetRow[] = [
  ["m", "curly", "black", "none", "glasses", "s4"],
  ["f", "pony", "black", "none", "phones", "s2"],
  ["m", "crop", "black", "beard", "beanie", "s5"],
  ["f", "pony", "blonde", "none", "glasses", "s1"],
  ["m", "crop", "darkbrown", "none", "cap", "s2"],
  ["f", "braids", "black", "none", "none", "s4"],
  ["f", "wavy", "black", "none", "none", "s6"],
  ["m", "crop", "black", "none", "none", "s2"],
  ["f", "pony", "darkbrown", "none", "none", "s3"],
  ["m", "fade", "black", "beard", "none", "s4"],
  ["f", "straight", "darkbrown", "none", "none", "s3"],
  ["f", "wavy", "darkbrown", "none", "phones", "s3"],
];

/** The classic look of a built-in avatar (without its builder), or null for an id outside 1–12. */
export function presetClassic(avatarId: number): Look | null {
  const row = Number.isInteger(avatarId) ? PRESET_ROWS[avatarId - 1] : undefined;
  if (!row) return null;
  const [gender, hair, hairColour, facial, accessory, skin] = row;
  return { gender, hair, hairColour, facial, accessory, skin, outfit: "grey" };
}

export function colourOf(list: readonly Choice[], value: string): string | undefined {
  return list.find((c) => c.value === value)?.colour;
}

export function has(list: readonly Choice[], value: unknown): value is string {
  return typeof value === "string" && list.some((c) => c.value === value);
}
