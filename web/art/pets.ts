// The built-in pets. Every frame is drawn to fill exactly the visible box the
// room stage lines pets up by, on the canvas size of its kind.

import { PET_FRAMES, type PetBox } from "../src/MainWindow/stage/petFrameTable.ts";
import type { PetKind } from "../src/shared/pets.ts";

export { PET_FRAMES, type PetBox, type PetKind };

interface PetColours {
  body: string;
  belly: string;
  dark: string;
  ear: string;
}

const COLOURS: Record<PetKind, PetColours> = {
  cat: { body: "#E9A35B", belly: "#F8E3C8", dark: "#B8743A", ear: "#F2B8B0" },
  dog: { body: "#C89464", belly: "#F3E2CC", dark: "#7A5234", ear: "#7A5234" },
  hamster: { body: "#EDB77A", belly: "#FBEBD6", dark: "#C98D50", ear: "#F4B6AE" },
  dragon: { body: "#6FBF73", belly: "#E5F2B8", dark: "#3F8A4A", ear: "#F2B544" },
};

// Drawn in a 100 × 100 unit square that is stretched to the frame's box; the
// outermost shapes overshoot every side so the box is filled to its edges.
function poseShapes(kind: PetKind, pose: string, c: PetColours): string {
  const eye = (x: number, y: number, closed: boolean) =>
    closed
      ? `<rect x="${x - 4}" y="${y - 1}" width="8" height="2.5" rx="1.2" fill="#2B2320"/>`
      : `<ellipse cx="${x}" cy="${y}" rx="3" ry="3.6" fill="#2B2320"/><circle cx="${x + 1}" cy="${y - 1.2}" r="1" fill="#FFFFFF"/>`;
  const ears = (hx: number, top: number, w: number) =>
    kind === "dog"
      ? `<ellipse cx="${hx - w}" cy="${top + 16}" rx="7" ry="16" fill="${c.ear}"/><ellipse cx="${hx + w}" cy="${top + 16}" rx="7" ry="16" fill="${c.ear}"/><rect x="${hx - 6}" y="-2" width="12" height="${top + 6}" rx="6" fill="${c.body}"/>`
      : kind === "dragon"
        ? `<path d="M${hx - w} ${top + 12} L${hx - w - 3} -2 L${hx - w + 9} ${top + 10} Z M${hx + w} ${top + 12} L${hx + w + 3} -2 L${hx + w - 9} ${top + 10} Z" fill="${c.ear}"/>`
        : `<path d="M${hx - w - 8} ${top + 16} L${hx - w - 4} -2 L${hx - w + 10} ${top + 10} Z M${hx + w + 8} ${top + 16} L${hx + w + 4} -2 L${hx + w - 10} ${top + 10} Z" fill="${c.body}"/>`;
  const wings = (spread: number, lift: number) =>
    kind === "dragon"
      ? `<path d="M45 ${45 - lift} L-2 ${20 - spread} L10 ${60 - lift} L-2 ${70 - lift / 2} L40 ${62 - lift / 2} Z" fill="${c.dark}"/><path d="M58 ${45 - lift} L102 ${22 - spread} L92 ${60 - lift} L102 ${70 - lift / 2} L62 ${62 - lift / 2} Z" fill="${c.dark}"/>`
      : "";
  const tail = (y: number) =>
    kind === "hamster"
      ? `<circle cx="4" cy="${y}" r="7" fill="${c.dark}"/><rect x="-2" y="${y - 3}" width="10" height="6" fill="${c.dark}"/>`
      : `<path d="M-2 ${y - 6} Q12 ${y - 26} 24 ${y - 4} L26 ${y + 8} Q10 ${y - 8} -2 ${y + 4} Z" fill="${kind === "dragon" ? c.ear : c.dark}"/>`;
  const feetRow = (xs: number[]) =>
    xs.map((x) => `<rect x="${x - 6}" y="80" width="12" height="22" rx="5" fill="${c.dark}"/>`).join("");

  if (pose === "sit") {
    return (
      wings(0, 0) +
      tail(88) +
      `<ellipse cx="55" cy="70" rx="34" ry="32" fill="${c.body}"/><ellipse cx="55" cy="76" rx="20" ry="22" fill="${c.belly}"/>` +
      ears(55, 6, 18) +
      `<ellipse cx="55" cy="32" rx="30" ry="26" fill="${c.body}"/>` +
      eye(44, 32, false) +
      eye(66, 32, false) +
      `<ellipse cx="55" cy="41" rx="4" ry="3" fill="#6B3B30"/>` +
      `<rect x="40" y="92" width="12" height="10" rx="4" fill="${c.dark}"/><rect x="58" y="92" width="12" height="10" rx="4" fill="${c.dark}"/>` +
      `<rect x="86" y="60" width="16" height="16" rx="8" fill="${c.body}"/>`
    );
  }
  if (pose === "sleep") {
    return (
      tail(70) +
      `<ellipse cx="52" cy="62" rx="46" ry="40" fill="${c.body}"/><ellipse cx="50" cy="74" rx="30" ry="20" fill="${c.belly}"/>` +
      `<path d="M70 2 L76 -2 L84 14 Z" fill="${c.dark}"/>` +
      `<ellipse cx="78" cy="50" rx="24" ry="22" fill="${c.body}"/>` +
      eye(72, 50, true) +
      eye(88, 50, true) +
      `<rect x="88" y="60" width="14" height="20" rx="7" fill="${c.body}"/><rect x="20" y="90" width="70" height="12" rx="6" fill="${c.dark}"/>`
    );
  }
  if (pose === "stretch") {
    return (
      tail(20) +
      `<path d="M10 30 Q40 20 60 60 L96 70 L96 90 L20 70 Z" fill="${c.body}"/>` +
      ears(84, 50, 10) +
      `<ellipse cx="84" cy="70" rx="18" ry="16" fill="${c.body}"/>` +
      eye(80, 70, true) +
      eye(92, 70, true) +
      `<rect x="88" y="86" width="14" height="16" rx="5" fill="${c.dark}"/><rect x="18" y="50" width="12" height="52" rx="5" fill="${c.dark}"/>` +
      `<rect x="60" y="88" width="36" height="14" rx="6" fill="${c.dark}"/>`
    );
  }
  const walk = /^walk(\d)$/.exec(pose);
  if (walk) {
    const step = Number(walk[1]);
    const swing = [0, 6, 0, -6][step - 1] ?? 0;
    return (
      tail(40) +
      `<ellipse cx="46" cy="56" rx="34" ry="26" fill="${c.body}"/><ellipse cx="46" cy="64" rx="22" ry="14" fill="${c.belly}"/>` +
      feetRow([24 + swing, 36 - swing, 58 + swing, 70 - swing]) +
      ears(80, 4, 10) +
      `<ellipse cx="80" cy="38" rx="22" ry="22" fill="${c.body}"/>` +
      eye(84, 34, false) +
      `<ellipse cx="98" cy="44" rx="5" ry="4" fill="#6B3B30"/><rect x="94" y="40" width="8" height="8" rx="3" fill="${c.body}"/>`
    );
  }
  const fly = /^fly(\d)$/.exec(pose);
  if (fly || pose === "hover") {
    const beat = fly ? ([0, 14, 28, 14][Number(fly[1]) - 1] ?? 0) : 8;
    return (
      wings(-beat, beat / 2) +
      tail(60) +
      `<ellipse cx="50" cy="58" rx="26" ry="30" fill="${c.body}"/><ellipse cx="50" cy="64" rx="16" ry="20" fill="${c.belly}"/>` +
      ears(52, 6, 12) +
      `<ellipse cx="52" cy="30" rx="24" ry="22" fill="${c.body}"/>` +
      eye(44, 28, false) +
      eye(60, 28, false) +
      `<rect x="38" y="84" width="10" height="18" rx="4" fill="${c.dark}"/><rect x="54" y="84" width="10" height="18" rx="4" fill="${c.dark}"/>`
    );
  }
  throw new Error(`no drawing for the ${kind}'s ${pose} pose`);
}

/** The frame's drawing at the size of its visible box. */
export function petBoxSvg(kind: PetKind, pose: string): { svg: string; box: PetBox } {
  const box = PET_FRAMES[kind].frames[pose];
  if (!box) throw new Error(`the ${kind} has no ${pose} frame`);
  const [l, t, r, b] = box;
  const w = r - l;
  const h = b - t;
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 100 100" preserveAspectRatio="none">` +
    `<g>${poseShapes(kind, pose, COLOURS[kind])}</g></svg>`;
  return { svg, box };
}

export function petFrameNames(): { kind: PetKind; pose: string }[] {
  return (Object.keys(PET_FRAMES) as PetKind[]).flatMap((kind) =>
    Object.keys(PET_FRAMES[kind].frames).map((pose) => ({ kind, pose })),
  );
}
