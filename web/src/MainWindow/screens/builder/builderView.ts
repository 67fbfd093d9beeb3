// What the character builder shows for a look: each option with the look it
// would make, so the builder draws every option in its own art and chooses
// by handing that look on.

import { builderKey, hasBeard, setBuilderField, styleParts, takesHairColour } from "../../../shared/looks/builderLook";
import {
  BUILDER_EYES,
  BUILDER_HAIRS,
  BUILDER_SKINS,
  BUILDER_STYLES,
  SPRITE_POSES,
  type Choice,
  type SpritePose,
} from "../../../shared/looks/lookData";
import type { BuilderLook } from "../../../shared/snapshot";
import { cutsOf, withBeard, withBody, withCut } from "./builderLooks";
import { BUILDER_TEXTS, POSE_LABELS, swatchRowTitle } from "./builderTexts";

export interface BuilderOption {
  /** Stable within its group. */
  key: string;
  label: string;
  pressed: boolean;
  /** The look choosing this option makes. */
  look: BuilderLook;
}

export interface BodyOption extends BuilderOption {
  caption: string;
}

export interface Swatch extends BuilderOption {
  colour: string;
}

export type SwatchField = "hair" | "skin" | "eye";

export interface SwatchRow {
  field: SwatchField;
  title: string;
  swatches: Swatch[];
}

export interface BuilderView {
  bodies: BodyOption[];
  cuts: BuilderOption[];
  /** "None" and "Beard"; only for the male body. */
  beard: BuilderOption[] | null;
  swatchRows: SwatchRow[];
  poses: { pose: SpritePose; label: string }[];
  /** Every look an option would make, each once, for preloading its pictures. */
  offered: BuilderLook[];
}

const styleLabel = (style: string) => BUILDER_STYLES.find((s) => s.value === style)?.label ?? style;

function swatchRow(look: BuilderLook, field: SwatchField, label: string, choices: readonly Choice[]): SwatchRow {
  const current = choices.find((c) => c.value === look[field]);
  return {
    field,
    title: swatchRowTitle(label, current?.label ?? ""),
    swatches: choices.map((choice) => ({
      key: choice.value,
      label: choice.label,
      colour: choice.colour ?? "",
      pressed: choice.value === look[field],
      look: setBuilderField(look, field, choice.value),
    })),
  };
}

export function builderView(look: BuilderLook): BuilderView {
  const { gender, cut } = styleParts(look.style);
  const bodies: BodyOption[] = [
    {
      key: "m",
      label: BUILDER_TEXTS.maleBody,
      caption: BUILDER_TEXTS.man,
      pressed: gender === "m",
      look: withBody(look, "m"),
    },
    {
      key: "f",
      label: BUILDER_TEXTS.femaleBody,
      caption: BUILDER_TEXTS.woman,
      pressed: gender === "f",
      look: withBody(look, "f"),
    },
  ];
  const cuts = cutsOf(gender).map((option) => {
    const made = withCut(look, option);
    return { key: option, label: styleLabel(made.style), pressed: option === cut, look: made };
  });
  const beard =
    gender === "m"
      ? [
          { key: "none", label: BUILDER_TEXTS.noBeard, pressed: !hasBeard(look.style), look: withBeard(look, false) },
          { key: "beard", label: BUILDER_TEXTS.beard, pressed: hasBeard(look.style), look: withBeard(look, true) },
        ]
      : null;
  // A bald style with a beard still takes a colour (the beard's), so the
  // hair row follows whether the style takes one, not whether it has hair.
  const swatchRows = [
    ...(takesHairColour(look.style) ? [swatchRow(look, "hair", BUILDER_TEXTS.hair, BUILDER_HAIRS)] : []),
    swatchRow(look, "skin", BUILDER_TEXTS.skin, BUILDER_SKINS),
    swatchRow(look, "eye", BUILDER_TEXTS.eyes, BUILDER_EYES),
  ];
  const offered = new Map<string, BuilderLook>();
  for (const option of [...bodies, ...cuts, ...(beard ?? []), ...swatchRows.flatMap((row) => row.swatches)])
    offered.set(builderKey(option.look), option.look);
  return {
    bodies,
    cuts,
    beard,
    swatchRows,
    poses: SPRITE_POSES.map((pose) => ({ pose, label: POSE_LABELS[pose] })),
    offered: [...offered.values()],
  };
}

/** The cut grid is three tiles wide; the arrow keys move through it as drawn. */
export const CUT_COLUMNS = 3;

/** Where an arrow key moves in a grid of `count` tiles, or null when it leads out of it. */
export function gridStep(key: string, index: number, count: number, columns: number = CUT_COLUMNS): number | null {
  const next: Record<string, number> = {
    ArrowRight: index + 1,
    ArrowLeft: index - 1,
    ArrowDown: index + columns,
    ArrowUp: index - columns,
    Home: 0,
    End: count - 1,
  };
  const target = next[key];
  return target === undefined || target < 0 || target >= count ? null : target;
}
