// The character builder's side of looks. This build draws every person from
// the builder's art, so any look shown or chosen is first made a builder
// look: a catalogue look takes the builder look derived from it, and no look
// at all takes the default one.

import {
  genderOf,
  parseBuilder,
  setBuilderField,
  styleFor,
  styleParts,
  type Gender,
} from "../../../shared/looks/builderLook";
import { builderOf, classicFromBuilder } from "../../../shared/looks/classicLook";
import { DEFAULT_BUILDER, MEN_BUILDER_CUTS, WOMEN_BUILDER_CUTS } from "../../../shared/looks/lookData";
import type { BuilderLook, Look } from "../../../shared/snapshot";

export function builderLookOf(look: Look | null | undefined): BuilderLook {
  return look ? builderOf(look) : DEFAULT_BUILDER;
}

/** The look the draft stores for a builder look: its catalogue fields follow the builder's. */
export function lookOfBuilder(builder: BuilderLook): Look {
  return classicFromBuilder(builder);
}

/** A look already in the builder's form (carrying a valid builder look). */
export function isBuilderForm(look: Look | null | undefined): boolean {
  return !!look && parseBuilder(look.builder) !== null;
}

/** The draft's look in the builder's form. */
export function asBuilderForm(look: Look | null | undefined): Look {
  return isBuilderForm(look) ? look! : lookOfBuilder(builderLookOf(look));
}

export function cutsOf(gender: Gender): readonly string[] {
  return gender === "f" ? WOMEN_BUILDER_CUTS : MEN_BUILDER_CUTS;
}

// The cut a body falls back to when the other body's cut is not among its own.
const FALLBACK_CUT: Record<Gender, string> = { f: "bob", m: "short" };

/** The other body keeps the cut when it has one of that name; the beard always goes. */
export function withBody(look: BuilderLook, gender: Gender): BuilderLook {
  if (genderOf(look.style) === gender) return look;
  const { cut } = styleParts(look.style);
  const kept = cutsOf(gender).includes(cut) ? cut : FALLBACK_CUT[gender];
  return setBuilderField(look, "style", styleFor(gender, kept, false));
}

export function withCut(look: BuilderLook, cut: string): BuilderLook {
  const { gender, beard } = styleParts(look.style);
  return setBuilderField(look, "style", styleFor(gender, cut, beard));
}

export function withBeard(look: BuilderLook, beard: boolean): BuilderLook {
  const { gender, cut } = styleParts(look.style);
  if (gender !== "m") return look;
  return setBuilderField(look, "style", styleFor(gender, cut, beard));
}
