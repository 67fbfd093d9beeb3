// The people: one parameterised figure drawn for every look, pose and head.
// Shapes are plain SVG so a change to the drawing reads as a diff.

import type { BuilderLook, Look } from "../src/shared/snapshot.ts";
import { styleParts } from "../src/shared/looks/builderLook.ts";
import {
  BUILDER_EYES,
  BUILDER_HAIRS,
  BUILDER_SKINS,
  HAIR_COLOURS,
  OUTFITS,
  SKINS,
  colourOf,
} from "../src/shared/looks/lookData.ts";

export type HairShape =
  "bald" | "buzz" | "short" | "curly" | "afro" | "bun" | "long" | "wavy" | "bob" | "pony" | "braids";
export type FigurePose = "working" | "need_hand" | "celebrating" | "glance-left" | "glance-right";

export interface Figure {
  skin: string;
  hair: string;
  hairShape: HairShape;
  eye: string;
  outfit: string;
  beard: "none" | "stubble" | "mustache" | "goatee" | "beard";
  accessory: "none" | "glasses" | "phones" | "beanie" | "cap";
}

export const SPRITE_W = 260;
export const SPRITE_H = 344;
export const HEAD_SIZE = 256;

const CLASSIC_SHAPE: Record<string, HairShape> = {
  crop: "short",
  buzz: "buzz",
  fade: "short",
  curly: "curly",
  bun: "bun",
  afro: "afro",
  bob: "bob",
  straight: "long",
  wavy: "wavy",
  pony: "pony",
  braids: "braids",
};
const BUILDER_SHAPE: Record<string, HairShape> = {
  "m-bald": "bald",
  "m-buzz": "buzz",
  "m-short": "short",
  "m-medium": "curly",
  "m-long": "bun",
  "f-bob": "bob",
  "f-wavy": "wavy",
  "f-ponytail": "pony",
  "f-buzz": "buzz",
};

function shade(hex: string, amount: number): string {
  const n = parseInt(hex.slice(1), 16);
  const ch = (v: number) => Math.max(0, Math.min(255, Math.round(v + amount * (amount > 0 ? 255 - v : v))));
  const r = ch((n >> 16) & 255),
    g = ch((n >> 8) & 255),
    b = ch(n & 255);
  return `#${((r << 16) | (g << 8) | b).toString(16).padStart(6, "0")}`;
}

export function figureFromClassic(look: Look): Figure {
  return {
    skin: colourOf(SKINS, look.skin) ?? "#E2A06A",
    hair: colourOf(HAIR_COLOURS, look.hairColour) ?? "#1E1714",
    hairShape: CLASSIC_SHAPE[look.hair] ?? "short",
    eye: "#3B2A20",
    outfit: colourOf(OUTFITS, look.outfit) ?? "#9A9A9A",
    beard: (look.gender === "m" ? look.facial : "none") as Figure["beard"],
    accessory: look.accessory as Figure["accessory"],
  };
}

export function figureFromBuilder(b: BuilderLook): Figure {
  const { gender, cut, beard } = styleParts(b.style);
  return {
    skin: colourOf(BUILDER_SKINS, b.skin) ?? "#E2A06A",
    hair: colourOf(BUILDER_HAIRS, b.hair) ?? "#3A2418",
    hairShape: BUILDER_SHAPE[`${gender}-${cut}`] ?? "short",
    eye: colourOf(BUILDER_EYES, b.eye) ?? "#5A3A22",
    outfit: "#7E8C9A",
    beard: beard ? "beard" : "none",
    accessory: "none",
  };
}

// ---- the head, drawn around (0, 0) with a face radius of 50 ----

function hairBack(f: Figure): string {
  const c = f.hair;
  switch (f.hairShape) {
    case "long":
      return `<path d="M-56 -10 Q-62 60 -44 92 L44 92 Q62 60 56 -10 Z" fill="${c}"/>`;
    case "wavy":
      return `<path d="M-56 -10 Q-70 30 -54 60 Q-66 80 -46 96 L46 96 Q66 80 54 60 Q70 30 56 -10 Z" fill="${c}"/>`;
    case "braids":
      return `<g fill="${c}">${[-52, -40, 40, 52].map((x) => `<rect x="${x - 6}" y="-6" width="12" height="100" rx="6"/>`).join("")}</g>`;
    case "bob":
      return `<path d="M-58 -12 Q-62 40 -50 52 L50 52 Q62 40 58 -12 Z" fill="${c}"/>`;
    case "pony":
      return `<path d="M40 -40 Q86 -30 74 30 Q70 56 58 70 Q66 20 44 -10 Z" fill="${c}"/>`;
    case "bun":
      return `<circle cx="0" cy="-62" r="20" fill="${c}"/>`;
    default:
      return "";
  }
}

function hairFront(f: Figure): string {
  const c = f.hair;
  const hi = shade(c, 0.25);
  switch (f.hairShape) {
    case "bald":
      return `<path d="M-22 -44 Q0 -52 22 -44" stroke="${shade(f.skin, 0.35)}" stroke-width="5" fill="none" stroke-linecap="round"/>`;
    case "buzz":
      return `<path d="M-50 -8 Q-52 -54 0 -54 Q52 -54 50 -8 Q40 -34 0 -36 Q-40 -34 -50 -8 Z" fill="${c}" opacity="0.85"/>`;
    case "short":
      return `<path d="M-52 -4 Q-58 -62 0 -60 Q56 -62 52 -4 Q46 -30 20 -34 Q0 -22 -24 -34 Q-44 -30 -52 -4 Z" fill="${c}"/><path d="M-20 -50 Q0 -56 22 -48" stroke="${hi}" stroke-width="4" fill="none" stroke-linecap="round"/>`;
    case "curly":
    case "afro": {
      const r = f.hairShape === "afro" ? 22 : 17;
      const ring = [-46, -30, -12, 8, 28, 46]
        .map((x, i) => `<circle cx="${x}" cy="${-40 - (i % 2) * 10 - (Math.abs(x) < 30 ? 10 : 0)}" r="${r}"/>`)
        .join("");
      return `<g fill="${c}">${ring}<circle cx="-52" cy="-14" r="${r - 4}"/><circle cx="52" cy="-14" r="${r - 4}"/></g>`;
    }
    case "bun":
      return `<path d="M-52 -4 Q-56 -60 0 -58 Q56 -60 52 -4 Q44 -36 0 -38 Q-44 -36 -52 -4 Z" fill="${c}"/>`;
    case "long":
    case "wavy":
    case "bob":
    case "braids":
      return `<path d="M-56 6 Q-64 -64 0 -60 Q64 -64 56 6 Q50 -30 8 -36 Q-20 -18 -44 -26 Q-54 -12 -56 6 Z" fill="${c}"/><path d="M-24 -50 Q0 -56 26 -50" stroke="${hi}" stroke-width="4" fill="none" stroke-linecap="round"/>`;
    case "pony":
      return `<path d="M-54 0 Q-60 -62 0 -60 Q58 -62 54 0 Q48 -34 0 -38 Q-46 -34 -54 0 Z" fill="${c}"/><circle cx="46" cy="-34" r="8" fill="${shade(f.outfit, -0.2)}"/>`;
  }
}

function beard(f: Figure): string {
  const c = f.hair;
  switch (f.beard) {
    case "stubble":
      return `<path d="M-40 14 Q-36 52 0 54 Q36 52 40 14 Q30 40 0 40 Q-30 40 -40 14 Z" fill="${c}" opacity="0.35"/>`;
    case "mustache":
      return `<path d="M-20 22 Q-10 14 0 20 Q10 14 20 22 Q10 28 0 24 Q-10 28 -20 22 Z" fill="${c}"/>`;
    case "goatee":
      return `<path d="M-18 22 Q0 14 18 22 L12 26 Q0 22 -12 26 Z M-12 36 Q0 58 12 36 Q0 42 -12 36 Z" fill="${c}"/>`;
    case "beard":
      return `<path d="M-48 4 Q-48 60 0 62 Q48 60 48 4 Q40 30 24 26 Q0 20 -24 26 Q-40 30 -48 4 Z" fill="${c}"/>`;
    default:
      return "";
  }
}

function accessoryOver(f: Figure): string {
  switch (f.accessory) {
    case "glasses":
      return `<g fill="none" stroke="#2B2320" stroke-width="4"><circle cx="-19" cy="0" r="13"/><circle cx="19" cy="0" r="13"/><path d="M-6 0 H6 M-32 -2 L-48 -6 M32 -2 L48 -6"/></g>`;
    case "phones":
      return `<path d="M-54 -4 Q-56 -74 0 -74 Q56 -74 54 -4" stroke="#3A3F4A" stroke-width="9" fill="none"/><rect x="-66" y="-14" width="18" height="32" rx="8" fill="#E0675A"/><rect x="48" y="-14" width="18" height="32" rx="8" fill="#E0675A"/>`;
    case "beanie":
      return `<path d="M-54 -14 Q-56 -78 0 -78 Q56 -78 54 -14 Z" fill="#D2543F"/><rect x="-56" y="-24" width="112" height="16" rx="8" fill="#B4412F"/><circle cx="0" cy="-80" r="10" fill="#F2D5A0"/>`;
    case "cap":
      return `<path d="M-52 -18 Q-52 -72 0 -72 Q52 -72 52 -18 Z" fill="#2F6FA3"/><path d="M-4 -22 Q40 -30 78 -16 Q44 -8 -4 -14 Z" fill="#255A86"/>`;
    default:
      return "";
  }
}

function face(f: Figure, look: "ahead" | "left" | "right" | "happy" | "asking"): string {
  const dx = look === "left" ? -6 : look === "right" ? 6 : 0;
  const eyes =
    look === "happy"
      ? `<path d="M-26 0 Q-19 -9 -12 0 M12 0 Q19 -9 26 0" stroke="#2B2320" stroke-width="4" fill="none" stroke-linecap="round"/>`
      : `<g><ellipse cx="-19" cy="0" rx="7" ry="8" fill="#FFFFFF"/><ellipse cx="19" cy="0" rx="7" ry="8" fill="#FFFFFF"/>` +
        `<circle cx="${-19 + dx}" cy="1" r="5" fill="${f.eye}"/><circle cx="${19 + dx}" cy="1" r="5" fill="${f.eye}"/>` +
        `<circle cx="${-19 + dx}" cy="1" r="2" fill="#1A1210"/><circle cx="${19 + dx}" cy="1" r="2" fill="#1A1210"/></g>`;
  const brows =
    look === "left" || look === "right"
      ? `<path d="M-30 -16 L-10 -12 M10 -12 L30 -16" stroke="${shade(f.hair, 0.1)}" stroke-width="4" stroke-linecap="round"/>`
      : look === "asking"
        ? `<path d="M-30 -14 Q-20 -22 -10 -16 M10 -16 Q20 -22 30 -14" stroke="${shade(f.hair, 0.1)}" stroke-width="4" fill="none" stroke-linecap="round"/>`
        : `<path d="M-30 -15 Q-20 -20 -10 -16 M10 -16 Q20 -20 30 -15" stroke="${shade(f.hair, 0.1)}" stroke-width="4" fill="none" stroke-linecap="round"/>`;
  const mouth =
    look === "happy"
      ? `<path d="M-16 24 Q0 44 16 24 Z" fill="#8A3B32"/>`
      : look === "asking"
        ? `<ellipse cx="0" cy="30" rx="6" ry="5" fill="#8A3B32"/>`
        : look === "ahead"
          ? `<path d="M-12 28 Q0 36 12 28" stroke="#8A3B32" stroke-width="4" fill="none" stroke-linecap="round"/>`
          : `<path d="M-10 30 L12 28" stroke="#8A3B32" stroke-width="4" stroke-linecap="round"/>`;
  const cheeks = `<circle cx="-32" cy="16" r="7" fill="#E97C6C" opacity="0.25"/><circle cx="32" cy="16" r="7" fill="#E97C6C" opacity="0.25"/>`;
  return eyes + brows + cheeks + mouth;
}

/** The head and hair, centred on (0, 0). */
function headGroup(f: Figure, look: Parameters<typeof face>[1]): string {
  const skinDark = shade(f.skin, -0.12);
  return (
    hairBack(f) +
    `<ellipse cx="-50" cy="6" rx="8" ry="11" fill="${skinDark}"/><ellipse cx="50" cy="6" rx="8" ry="11" fill="${skinDark}"/>` +
    `<ellipse cx="0" cy="0" rx="50" ry="56" fill="${f.skin}"/>` +
    face(f, look) +
    beard(f) +
    hairFront(f) +
    accessoryOver(f)
  );
}

function svg(w: number, h: number, body: string): string {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">${body}</svg>`;
}

// ---- the desk every sprite sits at ----

export function deskGroup(withLaptop: boolean): string {
  const laptop = withLaptop
    ? `<path d="M92 250 L100 206 L168 206 L176 250 Z" fill="#C9CED6"/><rect x="80" y="248" width="108" height="7" rx="3" fill="#AEB4BE"/><circle cx="134" cy="228" r="6" fill="#F4F6F8"/>`
    : "";
  return (
    `<rect x="44" y="268" width="10" height="76" fill="#8A5B3A"/><rect x="206" y="268" width="10" height="76" fill="#8A5B3A"/>` +
    `<rect x="30" y="300" width="200" height="10" rx="3" fill="#9C6A45" opacity="0.35"/>` +
    laptop +
    `<rect x="22" y="254" width="216" height="18" rx="6" fill="#B7804F"/><rect x="22" y="268" width="216" height="6" rx="3" fill="#95643D"/>` +
    `<rect x="196" y="228" width="18" height="26" rx="4" fill="#F3EDE2"/><path d="M214 234 Q224 240 214 248" stroke="#F3EDE2" stroke-width="4" fill="none"/>`
  );
}

function chairBack(): string {
  return `<rect x="78" y="150" width="104" height="120" rx="22" fill="#5E6B7A"/><rect x="88" y="160" width="84" height="100" rx="16" fill="#6F7D8D"/>`;
}

export function emptyDeskSvg(): string {
  return svg(SPRITE_W, SPRITE_H, chairBack() + deskGroup(false));
}

// ---- sprites ----

function arm(x1: number, y1: number, x2: number, y2: number, f: Figure): string {
  return `<path d="M${x1} ${y1} L${x2} ${y2}" stroke="${f.outfit}" stroke-width="24" stroke-linecap="round"/><circle cx="${x2}" cy="${y2}" r="12" fill="${f.skin}"/>`;
}

export function spriteSvg(f: Figure, pose: FigurePose): string {
  const outfitDark = shade(f.outfit, -0.18);
  const torso =
    `<path d="M70 262 Q66 186 102 176 L158 176 Q194 186 190 262 Z" fill="${f.outfit}"/>` +
    `<path d="M112 176 L130 200 L148 176 Z" fill="${shade(f.skin, -0.05)}"/>` +
    `<path d="M102 176 Q130 190 158 176" stroke="${outfitDark}" stroke-width="4" fill="none"/>` +
    `<rect x="118" y="158" width="24" height="24" fill="${shade(f.skin, -0.1)}"/>`;
  let arms = "";
  let look: Parameters<typeof face>[1] = "ahead";
  let headY = 106;
  switch (pose) {
    case "working":
      arms = arm(82, 196, 100, 246, f) + arm(178, 196, 160, 246, f);
      break;
    case "need_hand":
      arms = arm(82, 196, 104, 246, f) + arm(182, 190, 214, 60, f);
      look = "asking";
      break;
    case "celebrating":
      arms = arm(80, 190, 38, 62, f) + arm(180, 190, 222, 62, f);
      look = "happy";
      headY = 100;
      arms += `<g fill="#F2B544"><path d="M40 30 l4 10 l10 2 l-8 6 l2 10 l-8 -6 l-8 6 l2 -10 l-8 -6 l10 -2 Z"/></g><g fill="#0A9FBF"><circle cx="210" cy="32" r="5"/><circle cx="236" cy="96" r="4"/></g><circle cx="24" cy="104" r="4" fill="#F2665C"/>`;
      break;
    case "glance-left":
    case "glance-right":
      arms = arm(82, 196, 100, 246, f) + arm(178, 196, 160, 246, f);
      look = pose === "glance-left" ? "left" : "right";
      break;
  }
  const tilt = pose === "glance-left" ? -5 : pose === "glance-right" ? 5 : 0;
  const head = `<g transform="translate(130 ${headY}) rotate(${tilt})">${headGroup(f, look)}</g>`;
  const shadow = `<ellipse cx="130" cy="338" rx="110" ry="6" fill="#000000" opacity="0.12"/>`;
  const front = pose === "need_hand" || pose === "celebrating";
  return svg(SPRITE_W, SPRITE_H, shadow + chairBack() + torso + (front ? "" : "") + head + deskGroup(true) + arms);
}

export function headSvg(f: Figure, ring = "#F6E7D2"): string {
  const c = HEAD_SIZE / 2;
  const body =
    `<defs><clipPath id="disc"><circle cx="${c}" cy="${c}" r="${c}"/></clipPath></defs>` +
    `<circle cx="${c}" cy="${c}" r="${c}" fill="${ring}"/>` +
    `<g clip-path="url(#disc)"><path d="M40 256 Q44 196 96 186 L160 186 Q212 196 216 256 Z" fill="${f.outfit}"/>` +
    `<rect x="116" y="160" width="24" height="30" fill="${shade(f.skin, -0.1)}"/>` +
    `<g transform="translate(128 112) scale(1.15)">${headGroup(f, "ahead")}</g></g>`;
  return svg(HEAD_SIZE, HEAD_SIZE, body);
}
