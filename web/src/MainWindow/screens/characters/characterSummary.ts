// The base character's one-line description under its sprite.

import { genderOf, styleParts, takesHairColour } from "../../../shared/looks/builderLook";
import { BUILDER_HAIRS, BUILDER_SKINS, BUILDER_STYLES } from "../../../shared/looks/lookData";
import type { BuilderLook } from "../../../shared/snapshot";
import { BUILDER_TEXTS } from "../builder/builderTexts";
import { CARD_TEXTS } from "./charactersTexts";

const labelOf = (choices: readonly { value: string; label: string }[], value: string) =>
  choices.find((c) => c.value === value)?.label ?? value;

// A cut's name is its beardless style's label ("Buzz cut", "Bob").
function cutName(style: string): string {
  const { gender, cut } = styleParts(style);
  const plain = gender === "f" ? `f-${cut}` : `m-${cut}-none`;
  return labelOf(BUILDER_STYLES, plain);
}

/** "Woman · Bob hair · Black · Tan skin", "Man · Bald · Light skin · No beard"; without a look, "Your built character". */
export function characterSummary(look: BuilderLook | null): string {
  if (!look) return CARD_TEXTS.built;
  const { gender, cut, beard } = styleParts(look.style);
  const parts: string[] = [genderOf(look.style) === "f" ? BUILDER_TEXTS.woman : BUILDER_TEXTS.man];
  parts.push(cut === "bald" ? "Bald" : `${cutName(look.style)} hair`);
  if (takesHairColour(look.style) && look.hair !== "none") parts.push(labelOf(BUILDER_HAIRS, look.hair));
  parts.push(`${labelOf(BUILDER_SKINS, look.skin)} skin`);
  if (gender === "m") parts.push(beard ? "Beard" : "No beard");
  return parts.join(" · ");
}
