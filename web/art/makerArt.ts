// The makers' own pictures: the gem mark, the sparkle that greets a new
// drawing, the drawing animation's figures, the pencil and sweep over a
// photo being drawn, and for each product a sample "before" photo (drawn to
// look like a snapshot, soft light and all) and its "after" drawing.

import { presetClassic } from "../src/shared/looks/lookData.ts";
import { emptyDeskSvg, figureFromClassic, spriteSvg, SPRITE_H, SPRITE_W } from "./figure.ts";
import { roomSvg } from "./rooms.ts";
import type { Drawing } from "./manifest.ts";

const svg = (w: number, h: number, body: string, defs = "") =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}"><defs>${defs}</defs>${body}</svg>`;

export function gemSvg(): string {
  return svg(
    64,
    64,
    `<path d="M14 22 L24 8 L40 8 L50 22 L32 58 Z" fill="url(#g)"/>` +
      `<path d="M14 22 L50 22 M24 8 L28 22 L32 58 M40 8 L36 22 L32 58" stroke="#ffffff" stroke-opacity="0.55" stroke-width="2" fill="none" stroke-linejoin="round"/>` +
      `<path d="M24 8 L28 22 L14 22 Z" fill="#ffffff" fill-opacity="0.35"/>`,
    `<linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#5fd4ef"/><stop offset="1" stop-color="#087f99"/></linearGradient>`,
  );
}

export function sparkleBurstSvg(): string {
  const star = (x: number, y: number, r: number, c: string) =>
    `<path d="M${x} ${y - r} Q${x} ${y} ${x + r} ${y} Q${x} ${y} ${x} ${y + r} Q${x} ${y} ${x - r} ${y} Q${x} ${y} ${x} ${y - r} Z" fill="${c}"/>`;
  let body = "";
  for (let i = 0; i < 10; i++) {
    const a = (i / 10) * Math.PI * 2;
    const d = i % 2 ? 96 : 76;
    body += star(128 + Math.cos(a) * d, 128 + Math.sin(a) * d, i % 2 ? 10 : 16, i % 3 ? "#ffd75e" : "#8fe3f5");
  }
  return svg(256, 256, body + star(128, 128, 22, "#fff6c8"));
}

export function workingCharacterSvg(): string {
  return spriteSvg(figureFromClassic(presetClassic(3)!), "working");
}

export function carSvg(): string {
  return svg(
    256,
    256,
    `<ellipse cx="128" cy="232" rx="96" ry="10" fill="#000" fill-opacity="0.15"/>` +
      `<path d="M36 200 L36 156 Q40 140 60 136 L88 96 Q96 84 112 84 L164 84 Q180 84 190 98 L212 136 Q226 140 226 156 L226 200 Z" fill="#d9483d"/>` +
      `<path d="M98 102 L112 92 L138 92 L138 134 L80 134 Z" fill="#cfe9f7"/><path d="M148 92 L166 92 Q176 94 184 106 L198 134 L148 134 Z" fill="#cfe9f7"/>` +
      `<rect x="36" y="176" width="190" height="12" fill="#a93329"/>` +
      `<circle cx="80" cy="204" r="24" fill="#2b2a30"/><circle cx="80" cy="204" r="10" fill="#c7c7cc"/>` +
      `<circle cx="184" cy="204" r="24" fill="#2b2a30"/><circle cx="184" cy="204" r="10" fill="#c7c7cc"/>` +
      `<rect x="212" y="150" width="14" height="10" rx="3" fill="#ffe08a"/>`,
  );
}

export function pencilSvg(): string {
  return svg(
    96,
    96,
    `<g transform="rotate(-40 48 48)"><rect x="40" y="8" width="16" height="60" fill="#e8a33d"/><rect x="40" y="8" width="16" height="10" fill="#f2665c"/>` +
      `<rect x="40" y="18" width="16" height="5" fill="#c7c7cc"/><path d="M40 68 L56 68 L48 88 Z" fill="#f6e7d2"/><path d="M45 80 L51 80 L48 88 Z" fill="#3a3a3c"/></g>`,
  );
}

export function sweepSvg(): string {
  return svg(
    256,
    64,
    `<rect width="256" height="64" fill="url(#s)"/>`,
    `<linearGradient id="s" x1="0" x2="1"><stop offset="0" stop-color="#ffffff" stop-opacity="0"/><stop offset="0.5" stop-color="#ffffff" stop-opacity="0.8"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>`,
  );
}

/** A snapshot's soft light over a scene: a vignette and a little grain of blur. */
const PHOTO_DEFS =
  `<radialGradient id="v" cx="0.5" cy="0.45" r="0.75"><stop offset="0.6" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.35"/></radialGradient>` +
  `<filter id="b"><feGaussianBlur stdDeviation="2.2"/></filter>`;
const photo = (w: number, h: number, scene: string) =>
  svg(w, h, `<g filter="url(#b)">${scene}</g><rect width="${w}" height="${h}" fill="url(#v)"/>`, PHOTO_DEFS);

function selfiePhoto(): string {
  return photo(
    312,
    372,
    `<rect width="312" height="372" fill="#cbb79f"/><rect y="250" width="312" height="122" fill="#8d7b68"/>` +
      `<ellipse cx="156" cy="372" rx="120" ry="90" fill="#3d6fb6"/><rect x="136" y="232" width="40" height="40" fill="#d9a07a"/>` +
      `<ellipse cx="156" cy="170" rx="62" ry="76" fill="#e3b18c"/><path d="M94 160 Q96 84 156 86 Q218 84 220 160 Q204 118 156 116 Q110 118 94 160 Z" fill="#3b2a1e"/>` +
      `<ellipse cx="134" cy="172" rx="6" ry="7" fill="#2a201a"/><ellipse cx="178" cy="172" rx="6" ry="7" fill="#2a201a"/><path d="M136 214 Q156 228 176 214" stroke="#a0523f" stroke-width="5" fill="none" stroke-linecap="round"/>`,
  );
}

function dogPhoto(): string {
  return photo(
    312,
    372,
    `<rect width="312" height="372" fill="#9fc28f"/><rect y="260" width="312" height="112" fill="#6f9a55"/>` +
      `<ellipse cx="156" cy="270" rx="78" ry="70" fill="#c98b4e"/><ellipse cx="156" cy="170" rx="64" ry="58" fill="#d89a5c"/>` +
      `<ellipse cx="100" cy="160" rx="20" ry="44" fill="#8a5a30"/><ellipse cx="212" cy="160" rx="20" ry="44" fill="#8a5a30"/>` +
      `<ellipse cx="156" cy="196" rx="30" ry="22" fill="#f1d2ae"/><ellipse cx="156" cy="186" rx="11" ry="8" fill="#2a201a"/>` +
      `<circle cx="132" cy="160" r="7" fill="#2a201a"/><circle cx="180" cy="160" r="7" fill="#2a201a"/>`,
  );
}

function cafePhoto(): string {
  return photo(
    444,
    300,
    `<rect width="444" height="300" fill="#d9b58f"/><rect y="170" width="444" height="130" fill="#8e5d3d"/>` +
      `<rect x="40" y="40" width="120" height="100" fill="#e6f2f8"/><rect x="280" y="40" width="120" height="100" fill="#e6f2f8"/>` +
      `<path d="M40 90 L160 90 M100 40 L100 140 M280 90 L400 90 M340 40 L340 140" stroke="#7a5236" stroke-width="6"/>` +
      `<ellipse cx="222" cy="60" rx="28" ry="16" fill="#f5d27a"/><rect x="170" y="176" width="104" height="14" fill="#5b3a25"/>` +
      `<rect x="190" y="150" width="16" height="26" fill="#f4f1ea"/><rect x="238" y="150" width="16" height="26" fill="#f4f1ea"/>` +
      `<circle cx="60" cy="166" r="22" fill="#5f9a5a"/><circle cx="390" cy="166" r="22" fill="#5f9a5a"/>`,
  );
}

function carPhoto(): string {
  return photo(
    312,
    372,
    `<rect width="312" height="372" fill="#b9c7d6"/><rect y="250" width="312" height="122" fill="#7b7d83"/>` +
      `<g transform="translate(28 92)">${carSvg()
        .replace(/^<svg[^>]*><defs><\/defs>/, "")
        .replace(/<\/svg>$/, "")}</g>`,
  );
}

/** The eight sample pictures of the confirm screen. */
export function makerSamples(): Record<string, Drawing> {
  const after = (inner: string, w: number, h: number, vw: number, vh: number, bg = "#eef1fd") =>
    svg(
      w,
      h,
      `<rect width="${w}" height="${h}" fill="${bg}"/><svg x="${(w - vw) / 2}" y="${h - vh}" width="${vw}" height="${vh}" viewBox="0 0 ${SPRITE_W} ${SPRITE_H}">${inner}</svg>`,
    );
  const spriteInner = (s: string) => s.replace(/^<svg[^>]*>/, "").replace(/<\/svg>$/, "");
  return {
    "gems-char-before.png": { svg: selfiePhoto(), width: 312, height: 372 },
    "gems-char-after.png": {
      svg: after(spriteInner(emptyDeskSvg()) + spriteInner(workingCharacterSvg()), 312, 312, 236, 312),
      width: 312,
      height: 312,
    },
    "gems-pet-before.png": { svg: dogPhoto(), width: 312, height: 372 },
    "gems-room-before.png": { svg: cafePhoto(), width: 444, height: 300 },
    "gems-room-after.png": { svg: roomSvg("sky_cafe", 0.47), width: 444, height: 300 },
    "gems-item-before.png": { svg: carPhoto(), width: 312, height: 372 },
    "gems-item-after.png": {
      svg: svg(
        312,
        312,
        `<rect width="312" height="312" fill="#eef1fd"/><g transform="translate(28 28)">${spriteInner(carSvg())}</g>`,
      ),
      width: 312,
      height: 312,
    },
  };
}
