// Builder looks: one of the builder styles with skin, hair and eye colours.

import type { BuilderLook } from "../snapshot.ts";
import {
  BUILDER_EYES,
  BUILDER_HAIRS,
  BUILDER_NO_HAIR,
  BUILDER_SKINS,
  BUILDER_STYLES,
  type Choice,
  has,
} from "./lookData.ts";

export type BuilderField = keyof BuilderLook;
export type Gender = "m" | "f";

export function genderOf(style: string): Gender {
  return style.startsWith("f-") ? "f" : "m";
}

export function hasBeard(style: string): boolean {
  return style.endsWith("-beard");
}

export function takesHairColour(style: string): boolean {
  return style !== "m-bald-none";
}

export function styleParts(style: string): { gender: Gender; cut: string; beard: boolean } {
  const gender = genderOf(style);
  const cut = style.split("-")[1] ?? "";
  return { gender, cut, beard: hasBeard(style) };
}

export function styleFor(gender: Gender, cut: string, beard: boolean): string {
  const wanted = gender === "f" ? `f-${cut}` : `m-${cut}-${beard ? "beard" : "none"}`;
  if (has(BUILDER_STYLES, wanted)) return wanted;
  return BUILDER_STYLES.find((s) => genderOf(s.value) === gender)!.value;
}

function textOrAbsent(value: unknown): string | undefined | null {
  if (value === undefined || value === null) return undefined;
  return typeof value === "string" ? value : null;
}

/** A builder look out of any stored value, or null when it is not a valid one. */
export function parseBuilder(value: unknown): BuilderLook | null {
  if (!value || typeof value !== "object") return null;
  const v = value as Record<string, unknown>;
  const { style, skin, eye } = v;
  if (!has(BUILDER_STYLES, style) || !has(BUILDER_SKINS, skin) || !has(BUILDER_EYES, eye)) return null;
  const hair = textOrAbsent(v.hair);
  if (hair === null) return null;
  if (!takesHairColour(style)) {
    if (hair !== undefined && hair !== "none") return null;
    return { style, skin, hair: "none", eye };
  }
  if (!has(BUILDER_HAIRS, hair)) return null;
  return { style, skin, hair, eye };
}

export function sameBuilder(a: BuilderLook | null | undefined, b: BuilderLook | null | undefined): boolean {
  if (!a || !b) return !a && !b;
  return a.style === b.style && a.skin === b.skin && a.hair === b.hair && a.eye === b.eye;
}

export function builderChoices(field: BuilderField, look: BuilderLook): readonly Choice[] {
  switch (field) {
    case "style":
      return BUILDER_STYLES;
    case "skin":
      return BUILDER_SKINS;
    case "eye":
      return BUILDER_EYES;
    case "hair":
      return takesHairColour(look.style) ? BUILDER_HAIRS : [BUILDER_NO_HAIR];
  }
}

export function setBuilderField(look: BuilderLook, field: BuilderField, value: string): BuilderLook {
  if (!has(builderChoices(field, look), value)) return look;
  if (field !== "style") return { ...look, [field]: value };
  let hair = look.hair;
  if (!takesHairColour(value)) hair = "none";
  else if (hair === "none") hair = "brown";
  return { ...look, style: value, hair };
}

function pick<T>(list: readonly T[], random: () => number): T {
  return list[Math.min(list.length - 1, Math.floor(random() * list.length))]!;
}

export function randomBuilder(random: () => number = Math.random): BuilderLook {
  const style = pick(BUILDER_STYLES, random).value;
  const hair = takesHairColour(style) ? pick(BUILDER_HAIRS, random).value : "none";
  return { style, skin: pick(BUILDER_SKINS, random).value, hair, eye: pick(BUILDER_EYES, random).value };
}

export interface BuilderRow {
  build_style?: string | null;
  build_skin?: string | null;
  build_hair?: string | null;
  build_eye?: string | null;
}

/** The builder look of a looks row; none when all of its build columns are empty. */
export function builderFromRow(row: BuilderRow): BuilderLook | null {
  const { build_style, build_skin, build_hair, build_eye } = row;
  if (build_style == null && build_skin == null && build_hair == null && build_eye == null) return null;
  return parseBuilder({ style: build_style, skin: build_skin, hair: build_hair, eye: build_eye });
}

export function builderArguments(look: BuilderLook): {
  p_style: string;
  p_skin: string;
  p_hair: string;
  p_eye: string;
} {
  return { p_style: look.style, p_skin: look.skin, p_hair: look.hair, p_eye: look.eye };
}

/** The name of a builder look's art in public storage. */
export function builderKey(look: BuilderLook): string {
  return `${look.style}-${look.skin}-${look.hair}-${look.eye}`;
}

/** Every builder look a user can make, in the order of the vocabularies. */
export function allBuilderLooks(): BuilderLook[] {
  const out: BuilderLook[] = [];
  for (const { value: style } of BUILDER_STYLES) {
    const hairs = takesHairColour(style) ? BUILDER_HAIRS : [BUILDER_NO_HAIR];
    for (const { value: skin } of BUILDER_SKINS)
      for (const { value: hair } of hairs)
        for (const { value: eye } of BUILDER_EYES) out.push({ style, skin, hair, eye });
  }
  return out;
}
