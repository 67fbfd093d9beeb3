// The character builder's words.

import type { SpritePose } from "../../../shared/looks/lookData";

export const BUILDER_TEXTS = {
  body: "Body",
  maleBody: "Male body",
  femaleBody: "Female body",
  man: "Man",
  woman: "Woman",
  hairstyle: "Hairstyle",
  facialHair: "Facial hair",
  noBeard: "None",
  beard: "Beard",
  colours: "Colours",
  hair: "Hair",
  skin: "Skin",
  eyes: "Eyes",
  poses: "Poses",
} as const;

export const POSE_LABELS: { readonly [P in SpritePose]: string } = {
  working: "Working",
  need_hand: "Stuck",
  celebrating: "Celebrating",
  "annoyed-left": "Side-eye left",
  "annoyed-right": "Side-eye right",
};

/** A swatch row's title: what it colours and the colour chosen. */
export function swatchRowTitle(label: string, current: string): string {
  return `${label} · ${current}`;
}
