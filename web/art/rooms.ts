// The rooms: one scene per theme, drawn so the back wall meets the floor at
// the height the stage geometry expects for each picture. The stage's wide
// pictures take their wall lines from the stage's own theme table.

export const ROOM_W = 1536;
export const ROOM_H = 1024;

export const THEMES = [
  "greenhouse",
  "neon_city",
  "tatami",
  "snowy_cabin",
  "seaside_hut",
  "space_deck",
  "sky_cafe",
  "nyc_highrise",
  "spell_hall",
  "fleet_deck",
] as const;
export type Theme = (typeof THEMES)[number];

/** Wall lines of the room backgrounds ("room-<theme>.jpg", the greenhouse's workroom picture). */
export const BACKGROUND_WALL_LINE: Record<Theme, number> = {
  greenhouse: 0.421,
  neon_city: 0.437,
  tatami: 0.45,
  snowy_cabin: 0.454,
  seaside_hut: 0.371,
  space_deck: 0.433,
  sky_cafe: 0.47,
  nyc_highrise: 0.39,
  spell_hall: 0.49,
  fleet_deck: 0.354,
};

interface Palette {
  wall: string;
  wallLow: string;
  floor: string;
  floorFront: string;
  trim: string;
  window: string;
  accent: string;
}

const PALETTES: Record<Theme, Palette> = {
  greenhouse: {
    wall: "#DCEBD2",
    wallLow: "#C9DFBD",
    floor: "#B88C5E",
    floorFront: "#9E7248",
    trim: "#7FA66A",
    window: "#EAF6F0",
    accent: "#4F8A4B",
  },
  neon_city: {
    wall: "#2B2544",
    wallLow: "#3A2F5C",
    floor: "#3B3650",
    floorFront: "#2A263A",
    trim: "#FF5FA2",
    window: "#1B1A3A",
    accent: "#35E0E6",
  },
  tatami: {
    wall: "#F1E6CF",
    wallLow: "#E6D6B6",
    floor: "#CDBE86",
    floorFront: "#B6A66E",
    trim: "#6E4E33",
    window: "#FBF5E8",
    accent: "#C0463A",
  },
  snowy_cabin: {
    wall: "#A8714A",
    wallLow: "#93603C",
    floor: "#C79A6B",
    floorFront: "#AD8154",
    trim: "#6B4429",
    window: "#E6F0FA",
    accent: "#D2543F",
  },
  seaside_hut: {
    wall: "#E9F1F2",
    wallLow: "#D5E6E8",
    floor: "#D8C19A",
    floorFront: "#C4AA80",
    trim: "#4E9DB5",
    window: "#BFE6F2",
    accent: "#F2A65A",
  },
  space_deck: {
    wall: "#2E3A4E",
    wallLow: "#37465E",
    floor: "#5A6578",
    floorFront: "#474F60",
    trim: "#8FA3BF",
    window: "#0B1024",
    accent: "#F2B544",
  },
  sky_cafe: {
    wall: "#F6E3D2",
    wallLow: "#EDD2BC",
    floor: "#A8734E",
    floorFront: "#8F5F3E",
    trim: "#C9845E",
    window: "#CFE8F7",
    accent: "#E07A5F",
  },
  nyc_highrise: {
    wall: "#D9D4CC",
    wallLow: "#C9C2B7",
    floor: "#7D6A58",
    floorFront: "#665645",
    trim: "#4A4A52",
    window: "#9FB8CF",
    accent: "#E8A33D",
  },
  spell_hall: {
    wall: "#4B3A63",
    wallLow: "#594571",
    floor: "#6E5A47",
    floorFront: "#5A4838",
    trim: "#C9A44A",
    window: "#27224A",
    accent: "#9B7BE0",
  },
  fleet_deck: {
    wall: "#C7CDD3",
    wallLow: "#B5BDC5",
    floor: "#6F7A83",
    floorFront: "#5C666E",
    trim: "#3F5872",
    window: "#2E4E73",
    accent: "#D9483D",
  },
};

function windowsRow(p: Palette, wallY: number, count: number, theme: Theme): string {
  const top = Math.round(wallY * 0.22);
  const height = Math.round(wallY * 0.52);
  const width = 220;
  const gap = (ROOM_W - count * width) / (count + 1);
  let out = "";
  for (let i = 0; i < count; i++) {
    const x = Math.round(gap + i * (width + gap));
    out += `<rect x="${x - 10}" y="${top - 10}" width="${width + 20}" height="${height + 20}" rx="14" fill="${p.trim}"/>`;
    out += `<rect x="${x}" y="${top}" width="${width}" height="${height}" rx="8" fill="${p.window}"/>`;
    out += windowView(theme, p, x, top, width, height, i);
    out += `<path d="M${x + width / 2} ${top} V${top + height} M${x} ${top + height / 2} H${x + width}" stroke="${p.trim}" stroke-width="8"/>`;
  }
  return out;
}

function windowView(theme: Theme, p: Palette, x: number, y: number, w: number, h: number, i: number): string {
  switch (theme) {
    case "neon_city":
    case "nyc_highrise":
      return (
        [0, 1, 2, 3]
          .map(
            (k) =>
              `<rect x="${x + 16 + k * 50}" y="${y + h * (0.35 + ((k + i) % 3) * 0.12)}" width="38" height="${h}" fill="${theme === "neon_city" ? "#4A3F7A" : "#7E97AF"}"/>`,
          )
          .join("") + `<rect x="${x + 30}" y="${y + h * 0.5}" width="10" height="10" fill="${p.accent}"/>`
      );
    case "space_deck":
    case "spell_hall":
      return [0.2, 0.55, 0.8]
        .map((f, k) => `<circle cx="${x + w * f}" cy="${y + h * (0.25 + k * 0.22)}" r="${4 + k}" fill="#FFF6D8"/>`)
        .join("");
    case "snowy_cabin":
      return `<path d="M${x} ${y + h * 0.7} Q${x + w / 2} ${y + h * 0.55} ${x + w} ${y + h * 0.72} V${y + h} H${x} Z" fill="#FFFFFF"/>`;
    case "seaside_hut":
      return `<rect x="${x}" y="${y + h * 0.6}" width="${w}" height="${h * 0.4}" fill="#5AB3CC"/>`;
    case "fleet_deck":
      return `<circle cx="${x + w * 0.7}" cy="${y + h * 0.4}" r="${h * 0.18}" fill="#8FB3D9"/>`;
    default:
      return `<circle cx="${x + w * 0.3}" cy="${y + h * 0.75}" r="${h * 0.2}" fill="${p.accent}" opacity="0.6"/>`;
  }
}

function props(theme: Theme, p: Palette, wallY: number): string {
  const base = wallY;
  const plant = (x: number, s: number) =>
    `<g transform="translate(${x} ${base}) scale(${s})"><rect x="-40" y="-70" width="80" height="70" rx="10" fill="${p.trim}"/>` +
    `<ellipse cx="-26" cy="-110" rx="26" ry="52" fill="${p.accent}" transform="rotate(-20 -26 -110)"/>` +
    `<ellipse cx="26" cy="-116" rx="26" ry="56" fill="${p.accent}" transform="rotate(18 26 -116)"/>` +
    `<ellipse cx="0" cy="-140" rx="22" ry="60" fill="${p.accent}"/></g>`;
  const shelf = (x: number) =>
    `<g transform="translate(${x} ${Math.round(base * 0.82)})"><rect x="0" y="0" width="180" height="12" rx="4" fill="${p.trim}"/>` +
    [0, 1, 2, 3, 4]
      .map(
        (k) =>
          `<rect x="${12 + k * 30}" y="${-52 + (k % 2) * 10}" width="22" height="${52 - (k % 2) * 10}" rx="3" fill="${["#E07A5F", "#3D5A80", "#F2CC8F", "#81B29A", "#9B7BE0"][k]}"/>`,
      )
      .join("") +
    `</g>`;
  switch (theme) {
    case "greenhouse":
    case "tatami":
    case "sky_cafe":
      return plant(110, 1.1) + plant(1426, 1.0) + shelf(40);
    case "neon_city":
      return (
        `<text x="1240" y="${Math.round(base * 0.16)}" font-family="sans-serif" font-size="64" font-weight="700" fill="${p.accent}">OPEN</text>` +
        plant(1440, 0.9)
      );
    case "snowy_cabin":
      return (
        `<g transform="translate(1300 ${base})"><rect x="-120" y="-200" width="240" height="200" rx="12" fill="#7A4B2C"/><rect x="-80" y="-120" width="160" height="120" fill="#2A1A12"/><path d="M-40 0 Q-20 -80 0 -40 Q20 -90 40 0 Z" fill="#F2A24A"/></g>` +
        shelf(60)
      );
    case "seaside_hut":
      return (
        plant(120, 1) +
        `<g transform="translate(1400 ${Math.round(base * 0.6)})"><circle r="60" fill="none" stroke="${p.accent}" stroke-width="16"/><circle r="60" fill="none" stroke="#FFFFFF" stroke-width="16" stroke-dasharray="47 47"/></g>`
      );
    case "space_deck":
    case "fleet_deck":
      return (
        `<rect x="40" y="${Math.round(base * 0.7)}" width="260" height="${Math.round(base * 0.3)}" rx="10" fill="${p.trim}"/>` +
        [0, 1, 2, 3]
          .map(
            (k) =>
              `<circle cx="${80 + k * 60}" cy="${Math.round(base * 0.85)}" r="12" fill="${[p.accent, "#35E0E6", "#81B29A", "#F2665C"][k]}"/>`,
          )
          .join("")
      );
    case "nyc_highrise":
      return plant(1420, 1.05) + shelf(50);
    case "spell_hall":
      return (
        `<g fill="${p.accent}">${[200, 640, 1080].map((x) => `<path d="M${x} ${Math.round(base * 0.1)} l12 30 l32 2 l-26 20 l10 32 l-28 -18 l-28 18 l10 -32 l-26 -20 l32 -2 Z"/>`).join("")}</g>` +
        shelf(1300)
      );
  }
}

/** A room picture whose wall meets the floor at `wallLine` of its height. */
export function roomSvg(theme: Theme, wallLine: number): string {
  const p = PALETTES[theme];
  const wallY = Math.round(wallLine * ROOM_H);
  const floorH = ROOM_H - wallY;
  const boards = Array.from({ length: 7 }, (_, k) => {
    const y = wallY + Math.round(floorH * ((k + 1) / 8) ** 1.4);
    return `<path d="M0 ${y} H${ROOM_W}" stroke="${p.floorFront}" stroke-width="${2 + k}" opacity="0.35"/>`;
  }).join("");
  const rays = Array.from({ length: 9 }, (_, k) => {
    const xTop = 192 * (k + 0.5);
    const xBottom = (xTop - ROOM_W / 2) * 2.2 + ROOM_W / 2;
    return `<path d="M${xTop} ${wallY} L${xBottom} ${ROOM_H}" stroke="${p.floorFront}" stroke-width="3" opacity="0.25"/>`;
  }).join("");
  const body =
    `<defs><linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="${p.wall}"/><stop offset="1" stop-color="${p.wallLow}"/></linearGradient>` +
    `<linearGradient id="floor" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="${p.floor}"/><stop offset="1" stop-color="${p.floorFront}"/></linearGradient></defs>` +
    `<rect width="${ROOM_W}" height="${wallY}" fill="url(#wall)"/>` +
    windowsRow(p, wallY, 3, theme) +
    props(theme, p, wallY) +
    `<rect y="${wallY}" width="${ROOM_W}" height="${floorH}" fill="url(#floor)"/>` +
    boards +
    rays +
    `<rect y="${wallY - 14}" width="${ROOM_W}" height="14" fill="${p.trim}"/>`;
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${ROOM_W}" height="${ROOM_H}" viewBox="0 0 ${ROOM_W} ${ROOM_H}">${body}</svg>`;
}
