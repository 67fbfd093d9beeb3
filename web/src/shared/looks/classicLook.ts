// Classic looks and their conversions to and from builder looks.

import type { BuilderLook, Look } from "../snapshot";
import {
  builderFromRow,
  hasBeard,
  parseBuilder,
  sameBuilder,
  styleFor,
  styleParts,
  type BuilderRow,
} from "./builderLook";
import type { LookCatalog } from "./catalog";
import {
  ACCESSORIES,
  type Choice,
  FACIALS,
  GENDERS,
  HAIR_COLOURS,
  MEN_HAIR,
  OUTFIT_WORD,
  OUTFITS,
  SKINS,
  WOMEN_HAIR,
  has,
  presetClassic,
} from "./lookData";

export type LookField = "gender" | "hair" | "hairColour" | "facial" | "accessory" | "skin" | "outfit";
type Photo = NonNullable<Look["photo"]>;

function hairsOf(gender: Look["gender"]): readonly Choice[] {
  return gender === "f" ? WOMEN_HAIR : MEN_HAIR;
}

function absent(value: unknown): boolean {
  return value === undefined || value === null;
}

export function parsePhoto(value: unknown): Photo | null {
  if (!value || typeof value !== "object") return null;
  const { id, files } = value as Record<string, unknown>;
  if (typeof id !== "string" || id === "") return null;
  if (absent(files)) return { id };
  if (typeof files !== "object" || Array.isArray(files)) return null;
  const kept: Record<string, string> = {};
  for (const [k, v] of Object.entries(files as object)) if (typeof v === "string") kept[k] = v;
  return { id, files: kept };
}

/** A classic look out of any stored value, or null when it is not a valid one. */
export function parseLook(value: unknown): Look | null {
  if (!value || typeof value !== "object") return null;
  const v = value as Record<string, unknown>;
  if (!has(GENDERS, v.gender)) return null;
  const gender = v.gender as Look["gender"];
  if (!has(hairsOf(gender), v.hair) || !has(HAIR_COLOURS, v.hairColour) || !has(ACCESSORIES, v.accessory)) return null;
  let facial = "none";
  if (gender === "m" && !absent(v.facial)) {
    if (!has(FACIALS, v.facial)) return null;
    facial = v.facial;
  }
  let skin = "s3";
  if (!absent(v.skin)) {
    if (!has(SKINS, v.skin)) return null;
    skin = v.skin;
  }
  let outfit = "grey";
  if (!absent(v.outfit)) {
    if (typeof v.outfit !== "string" || !OUTFIT_WORD.test(v.outfit)) return null;
    outfit = v.outfit;
  }
  const look: Look = { gender, hair: v.hair, hairColour: v.hairColour, facial, accessory: v.accessory, skin, outfit };
  const builder = parseBuilder(v.builder);
  if (builder) look.builder = builder;
  const photo = parsePhoto(v.photo);
  if (photo) look.photo = photo;
  return look;
}

export interface LookRow extends BuilderRow {
  gender?: string | null;
  hair?: string | null;
  hair_colour?: string | null;
  facial?: string | null;
  accessory?: string | null;
  skin?: string | null;
  outfit?: string | null;
}

export function lookFromRow(row: LookRow): Look | null {
  const classic = parseLook({
    gender: row.gender,
    hair: row.hair,
    hairColour: row.hair_colour,
    facial: row.facial,
    accessory: row.accessory,
    skin: row.skin,
    outfit: row.outfit,
  });
  const builder = builderFromRow(row);
  if (classic && builder) return { ...classic, builder };
  if (builder) return classicFromBuilder(builder);
  if (classic) return withBuilder(classic);
  return null;
}

const MEN_CUT: Record<string, string> = {
  crop: "short",
  buzz: "buzz",
  fade: "short",
  curly: "medium",
  bun: "long",
  afro: "medium",
};
const WOMEN_CUT: Record<string, string> = {
  bob: "bob",
  straight: "wavy",
  wavy: "wavy",
  pony: "ponytail",
  buzz: "buzz",
  braids: "ponytail",
};
const BUILDER_SKIN: Record<string, string> = {
  s1: "light",
  s2: "light",
  s3: "tan",
  s4: "tan",
  s5: "brown",
  s6: "deep",
};
const BUILDER_HAIR: Record<string, string> = {
  black: "black",
  darkbrown: "brown",
  lightbrown: "brown",
  auburn: "brown",
  blonde: "blonde",
};

/** The look's builder, derived from its classic fields when it carries none. */
export function builderOf(look: Look): BuilderLook {
  if (look.builder) return look.builder;
  const cuts = look.gender === "f" ? WOMEN_CUT : MEN_CUT;
  const beard = look.facial === "beard" || look.facial === "goatee";
  const style = styleFor(look.gender, cuts[look.hair] ?? "", beard);
  return {
    style,
    skin: BUILDER_SKIN[look.skin] ?? "tan",
    hair: BUILDER_HAIR[look.hairColour] ?? "brown",
    eye: "brown",
  };
}

export function withBuilder(look: Look): Look {
  return look.builder ? look : { ...look, builder: builderOf(look) };
}

const CLASSIC_MEN_HAIR: Record<string, string> = {
  bald: "buzz",
  buzz: "buzz",
  short: "crop",
  medium: "curly",
  long: "bun",
};
const CLASSIC_WOMEN_HAIR: Record<string, string> = { bob: "bob", wavy: "wavy", ponytail: "pony", buzz: "buzz" };
const CLASSIC_HAIR_COLOUR: Record<string, string> = {
  black: "black",
  brown: "darkbrown",
  blonde: "blonde",
  none: "black",
};
const CLASSIC_SKIN: Record<string, string> = { light: "s1", tan: "s3", brown: "s5", deep: "s6" };

export function classicFromBuilder(builder: BuilderLook): Look {
  const { gender, cut } = styleParts(builder.style);
  const hairs = gender === "f" ? CLASSIC_WOMEN_HAIR : CLASSIC_MEN_HAIR;
  return {
    gender,
    hair: hairs[cut] ?? hairsOf(gender)[0]!.value,
    hairColour: CLASSIC_HAIR_COLOUR[builder.hair] ?? "black",
    facial: gender === "m" && hasBeard(builder.style) ? "beard" : "none",
    accessory: "none",
    skin: CLASSIC_SKIN[builder.skin] ?? "s3",
    outfit: "grey",
    builder,
  };
}

export function lookArguments(look: Look) {
  return {
    p_gender: look.gender,
    p_hair: look.hair,
    p_hair_colour: look.hairColour,
    p_facial: look.facial,
    p_accessory: look.accessory,
    p_skin: look.skin,
    p_outfit: look.outfit,
  };
}

export type SaveCall =
  | { name: "set_build"; args: { p_style: string; p_skin: string; p_hair: string; p_eye: string } }
  | { name: "set_look"; args: ReturnType<typeof lookArguments> };

export function saveCall(look: Look): SaveCall {
  if (look.builder) {
    const b = look.builder;
    return { name: "set_build", args: { p_style: b.style, p_skin: b.skin, p_hair: b.hair, p_eye: b.eye } };
  }
  return { name: "set_look", args: lookArguments(look) };
}

function capitalised(word: string): string {
  return word.charAt(0).toUpperCase() + word.slice(1);
}

function fromCatalog(list: readonly Choice[], values: readonly string[]): Choice[] {
  return values.map((v) => list.find((c) => c.value === v) ?? { value: v, label: capitalised(v) });
}

export function lookChoices(field: LookField, look: Look, catalog: LookCatalog): readonly Choice[] {
  switch (field) {
    case "gender":
      return GENDERS;
    case "hair":
      return hairsOf(look.gender);
    case "hairColour":
      return fromCatalog(HAIR_COLOURS, catalog.hairColours);
    case "facial":
      return look.gender === "m" ? FACIALS : [FACIALS[0]!];
    case "accessory":
      return ACCESSORIES;
    case "skin":
      return fromCatalog(SKINS, catalog.skins);
    case "outfit":
      return fromCatalog(OUTFITS, catalog.outfits);
  }
}

export function switchGender(look: Look): Look {
  const gender: Look["gender"] = look.gender === "m" ? "f" : "m";
  const index = hairsOf(look.gender).findIndex((c) => c.value === look.hair);
  const hairs = hairsOf(gender);
  const { builder: _dropped, ...rest } = look;
  return {
    ...rest,
    gender,
    hair: (hairs[index] ?? hairs[0]!).value,
    facial: gender === "f" ? "none" : look.facial,
  };
}

function pick<T>(list: readonly T[], random: () => number): T {
  return list[Math.min(list.length - 1, Math.floor(random() * list.length))]!;
}

export function randomLook(catalog: LookCatalog, random: () => number = Math.random): Look {
  const gender = pick(GENDERS, random).value as Look["gender"];
  return {
    gender,
    hair: pick(hairsOf(gender), random).value,
    hairColour: pick(catalog.hairColours, random),
    facial: gender === "m" ? pick(FACIALS, random).value : "none",
    accessory: pick(ACCESSORIES, random).value,
    skin: pick(catalog.skins, random),
    outfit: pick(catalog.outfits, random),
  };
}

export function sameLook(a: Look | null | undefined, b: Look | null | undefined): boolean {
  if (!a || !b) return !a && !b;
  return (
    a.gender === b.gender &&
    a.hair === b.hair &&
    a.hairColour === b.hairColour &&
    a.facial === b.facial &&
    a.accessory === b.accessory &&
    a.skin === b.skin &&
    a.outfit === b.outfit &&
    sameBuilder(a.builder, b.builder) &&
    a.photo?.id === b.photo?.id
  );
}

/** A built-in avatar's look with its builder, or null for an id outside 1–12. */
export function presetLook(avatarId: number): Look | null {
  const look = presetClassic(avatarId);
  return look ? withBuilder(look) : null;
}

/** The built-in avatar nearest to a classic look. */
export function avatarIdFor(look: Look): number {
  if (look.gender === "m") {
    if (look.accessory === "beanie") return 3;
    if (look.accessory === "cap") return 5;
    if (look.hair === "fade" || look.facial === "beard" || look.facial === "goatee") return 10;
    if (look.accessory === "glasses") return 1;
    if (look.accessory === "phones") return 12;
    if (look.hair === "curly") return 1;
    return 8;
  }
  if (look.hair === "braids") return 6;
  if (look.accessory === "glasses") return 4;
  if (look.accessory === "phones") return 2;
  if (look.hair === "pony") return 9;
  if (look.hair === "wavy") return 12;
  return 9;
}
