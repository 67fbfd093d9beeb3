// The decor catalogue's pictures: one drawing per item, at the item's own
// picture size, standing on the bottom edge so the room's floor line is
// where its feet are. Coordinates are fractions of the picture's width (x)
// and height (y), so a drawing keeps its shape at the size the catalogue
// gives it.

import type { CatalogueItem } from "../src/MainWindow/decor/builtInCatalogue.ts";

const C = {
  wood: "#A0683E",
  woodDark: "#7A4B2C",
  woodLight: "#C99A6B",
  leaf: "#4F9A4B",
  leafDark: "#3C7A3A",
  leafLight: "#7CC36E",
  pot: "#D27A4E",
  potDark: "#B0603A",
  metal: "#8A93A0",
  metalDark: "#5B6370",
  dark: "#3A3F4A",
  ink: "#2B2320",
  cream: "#F3E7D3",
  red: "#D2543F",
  blue: "#3D6FB6",
  teal: "#35B3B0",
  yellow: "#F2C14E",
  glow: "#FFE7A8",
  pink: "#F08AA8",
  purple: "#8E6CD8",
  white: "#FFFFFF",
  glass: "#BFE3F2",
  orange: "#E8893A",
  shadow: "rgba(0,0,0,0.22)",
};

/** A pen over one picture: every position and length is a fraction of the picture's width or height. */
class Pen {
  private out = "";

  constructor(
    readonly w: number,
    readonly h: number,
  ) {}

  private X = (f: number) => +(f * this.w).toFixed(2);
  private Y = (f: number) => +(f * this.h).toFixed(2);

  rect(x: number, y: number, w: number, h: number, fill: string, round = 0): this {
    const r = +(round * Math.min(this.w, this.h)).toFixed(2);
    this.out += `<rect x="${this.X(x)}" y="${this.Y(y)}" width="${this.X(w)}" height="${this.Y(h)}" rx="${r}" fill="${fill}"/>`;
    return this;
  }

  ellipse(cx: number, cy: number, rx: number, ry: number, fill: string): this {
    this.out += `<ellipse cx="${this.X(cx)}" cy="${this.Y(cy)}" rx="${this.X(rx)}" ry="${this.Y(ry)}" fill="${fill}"/>`;
    return this;
  }

  /** A circle whose radius is a fraction of the picture's smaller side. */
  circle(cx: number, cy: number, r: number, fill: string): this {
    this.out += `<circle cx="${this.X(cx)}" cy="${this.Y(cy)}" r="${+(r * Math.min(this.w, this.h)).toFixed(2)}" fill="${fill}"/>`;
    return this;
  }

  poly(points: readonly (readonly [number, number])[], fill: string): this {
    this.out += `<polygon points="${points.map(([x, y]) => `${this.X(x)},${this.Y(y)}`).join(" ")}" fill="${fill}"/>`;
    return this;
  }

  /** A stroked line; its width is a fraction of the picture's smaller side. */
  line(x1: number, y1: number, x2: number, y2: number, stroke: string, width: number): this {
    const sw = +(width * Math.min(this.w, this.h)).toFixed(2);
    this.out += `<line x1="${this.X(x1)}" y1="${this.Y(y1)}" x2="${this.X(x2)}" y2="${this.Y(y2)}" stroke="${stroke}" stroke-width="${sw}" stroke-linecap="round"/>`;
    return this;
  }

  // ---- parts several items share ----

  /** A soft shadow on the floor under a thing that does not touch it with a broad base. */
  shadow(cx = 0.5, rx = 0.42): this {
    return this.ellipse(cx, 0.975, rx, 0.025, C.shadow);
  }

  /** A pot whose rim is at `top`, standing on the floor. */
  pot(cx: number, top: number, width: number, fill = C.pot): this {
    const half = width / 2;
    this.poly(
      [
        [cx - half, top],
        [cx + half, top],
        [cx + half * 0.75, 1],
        [cx - half * 0.75, 1],
      ],
      fill,
    );
    return this.rect(cx - half * 1.06, top, width * 1.06, (1 - top) * 0.16, C.potDark, 0.02);
  }

  /** A tuft of leaves around (cx, cy). */
  leaves(
    cx: number,
    cy: number,
    rx: number,
    ry: number,
    tones: readonly string[] = [C.leafDark, C.leaf, C.leafLight],
  ): this {
    const spots: [number, number, number][] = [
      [-0.6, 0.25, 0],
      [0.6, 0.2, 0],
      [-0.3, -0.35, 1],
      [0.35, -0.3, 1],
      [0, 0.05, 2],
      [0, -0.6, 1],
    ];
    for (const [dx, dy, tone] of spots) this.ellipse(cx + dx * rx, cy + dy * ry, rx * 0.55, ry * 0.5, tones[tone]!);
    return this;
  }

  /** Four-legged furniture legs from `top` to the floor. */
  legs(x0: number, x1: number, top: number, fill = C.woodDark, thick = 0.06): this {
    this.rect(x0, top, thick, 1 - top, fill, 0.01);
    return this.rect(x1 - thick, top, thick, 1 - top, fill, 0.01);
  }

  toString(): string {
    return this.out;
  }
}

type Drawing = (p: Pen) => Pen;

const DRAWINGS: Record<string, Drawing> = {
  // ---- core ----
  ficus: (p) =>
    p
      .pot(0.5, 0.78, 0.5)
      .rect(0.47, 0.3, 0.06, 0.5, C.woodDark)
      .leaves(0.5, 0.32, 0.46, 0.22)
      .leaves(0.5, 0.58, 0.36, 0.1),
  bonsai: (p) =>
    p
      .rect(0.12, 0.72, 0.76, 0.28, C.potDark, 0.06)
      .rect(0.08, 0.68, 0.84, 0.08, C.pot, 0.04)
      .line(0.5, 0.7, 0.42, 0.42, C.woodDark, 0.08)
      .line(0.42, 0.45, 0.62, 0.3, C.woodDark, 0.06)
      .ellipse(0.32, 0.34, 0.22, 0.16, C.leafDark)
      .ellipse(0.66, 0.24, 0.26, 0.18, C.leaf)
      .ellipse(0.5, 0.14, 0.2, 0.13, C.leafLight),
  monstera: (p) =>
    p
      .poly(
        [
          [0.15, 0.6],
          [0.85, 0.6],
          [0.78, 1],
          [0.22, 1],
        ],
        "#C9A36B",
      )
      .line(0.2, 0.72, 0.8, 0.72, "#A8834F", 0.03)
      .line(0.2, 0.86, 0.8, 0.86, "#A8834F", 0.03)
      .ellipse(0.3, 0.34, 0.24, 0.26, C.leafDark)
      .ellipse(0.7, 0.3, 0.26, 0.28, C.leaf)
      .ellipse(0.5, 0.2, 0.22, 0.2, C.leafLight)
      .line(0.5, 0.6, 0.3, 0.34, C.leafDark, 0.03)
      .line(0.5, 0.6, 0.7, 0.3, C.leafDark, 0.03),
  plant_stand: (p) =>
    p
      .legs(0.18, 0.82, 0.55, C.woodDark, 0.08)
      .rect(0.1, 0.5, 0.8, 0.06, C.wood, 0.02)
      .rect(0.14, 0.86, 0.72, 0.04, C.wood)
      .pot(0.5, 0.3, 0.5)
      .ellipse(0.5, 0.26, 0.42, 0.1, C.leaf)
      .line(0.16, 0.28, 0.12, 0.7, C.leafDark, 0.05)
      .line(0.84, 0.28, 0.88, 0.62, C.leafDark, 0.05)
      .ellipse(0.5, 0.16, 0.3, 0.1, C.leafLight),
  beanbag: (p) =>
    p
      .shadow(0.5, 0.48)
      .ellipse(0.5, 0.62, 0.48, 0.37, C.red)
      .ellipse(0.42, 0.44, 0.3, 0.2, "#E06A55")
      .ellipse(0.5, 0.86, 0.44, 0.12, "#B4412F"),
  hammock_chair: (p) =>
    p
      .shadow()
      .line(0.5, 0, 0.5, 0.22, C.metalDark, 0.03)
      .line(0.5, 0.2, 0.12, 0.62, C.cream, 0.025)
      .line(0.5, 0.2, 0.88, 0.62, C.cream, 0.025)
      .ellipse(0.5, 0.64, 0.4, 0.2, "#E8D5B0")
      .ellipse(0.5, 0.6, 0.3, 0.12, C.teal)
      .rect(0.46, 0.8, 0.08, 0.18, C.metalDark)
      .rect(0.3, 0.96, 0.4, 0.04, C.metalDark, 0.02),
  gaming_chair: (p) =>
    p
      .shadow()
      .rect(0.25, 0.02, 0.5, 0.55, C.ink, 0.12)
      .rect(0.36, 0.08, 0.28, 0.42, C.red, 0.08)
      .rect(0.14, 0.5, 0.72, 0.14, C.dark, 0.06)
      .rect(0.45, 0.64, 0.1, 0.24, C.metalDark)
      .poly(
        [
          [0.1, 0.93],
          [0.9, 0.93],
          [0.8, 0.88],
          [0.2, 0.88],
        ],
        C.metalDark,
      )
      .circle(0.14, 0.96, 0.04, C.ink)
      .circle(0.86, 0.96, 0.04, C.ink)
      .circle(0.5, 0.96, 0.04, C.ink),
  floor_cushions: (p) =>
    p
      .rect(0.3, 0.3, 0.4, 0.14, C.wood, 0.04)
      .legs(0.33, 0.67, 0.42, C.woodDark, 0.04)
      .ellipse(0.14, 0.8, 0.14, 0.2, C.teal)
      .ellipse(0.86, 0.8, 0.14, 0.2, C.yellow)
      .ellipse(0.5, 0.86, 0.2, 0.14, C.pink),
  floor_lamp: (p) =>
    p
      .poly(
        [
          [0.15, 0.2],
          [0.85, 0.2],
          [0.7, 0],
          [0.3, 0],
        ],
        C.cream,
      )
      .rect(0.46, 0.2, 0.08, 0.74, C.metalDark)
      .ellipse(0.5, 0.96, 0.4, 0.04, C.dark)
      .ellipse(0.5, 0.22, 0.3, 0.03, C.glow),
  lava_lamp: (p) =>
    p
      .poly(
        [
          [0.3, 0.68],
          [0.7, 0.68],
          [0.9, 1],
          [0.1, 1],
        ],
        C.metalDark,
      )
      .poly(
        [
          [0.22, 0.1],
          [0.78, 0.1],
          [0.66, 0.68],
          [0.34, 0.68],
        ],
        "#F7B26A",
      )
      .ellipse(0.46, 0.5, 0.12, 0.08, C.red)
      .ellipse(0.56, 0.28, 0.1, 0.07, C.red)
      .rect(0.3, 0, 0.4, 0.12, C.metalDark, 0.1),
  neon_sign: (p) =>
    p
      .rect(0.05, 0.02, 0.9, 0.6, C.dark, 0.08)
      .line(0.25, 0.3, 0.75, 0.3, C.pink, 0.06)
      .line(0.5, 0.1, 0.5, 0.5, C.teal, 0.06)
      .rect(0.46, 0.62, 0.08, 0.34, C.metalDark)
      .rect(0.22, 0.94, 0.56, 0.06, C.metalDark, 0.02),
  fairy_lights: (p) => {
    p.poly(
      [
        [0.5, 0],
        [0.95, 0.88],
        [0.05, 0.88],
      ],
      C.leafDark,
    )
      .poly(
        [
          [0.5, 0.12],
          [0.82, 0.7],
          [0.18, 0.7],
        ],
        C.leaf,
      )
      .rect(0.44, 0.86, 0.12, 0.14, C.woodDark);
    for (const [x, y] of [
      [0.5, 0.18],
      [0.38, 0.4],
      [0.62, 0.46],
      [0.3, 0.66],
      [0.55, 0.62],
      [0.72, 0.8],
      [0.2, 0.82],
      [0.45, 0.8],
    ] as const)
      p.circle(x, y, 0.05, C.glow);
    return p;
  },
  arcade: (p) =>
    p
      .rect(0.1, 0, 0.8, 1, C.purple, 0.04)
      .rect(0.18, 0.1, 0.64, 0.3, C.ink, 0.03)
      .rect(0.22, 0.14, 0.56, 0.22, C.teal, 0.02)
      .poly(
        [
          [0.1, 0.46],
          [0.9, 0.46],
          [0.98, 0.58],
          [0.02, 0.58],
        ],
        C.dark,
      )
      .circle(0.34, 0.52, 0.04, C.red)
      .circle(0.6, 0.52, 0.035, C.yellow)
      .circle(0.7, 0.52, 0.035, C.yellow)
      .rect(0.3, 0.7, 0.4, 0.2, "#6E51B5", 0.02),
  punching_bag: (p) =>
    p
      .shadow()
      .line(0.5, 0, 0.5, 0.12, C.metalDark, 0.04)
      .rect(0.22, 0.1, 0.56, 0.62, C.red, 0.2)
      .rect(0.22, 0.18, 0.56, 0.04, "#B4412F")
      .rect(0.22, 0.6, 0.56, 0.04, "#B4412F")
      .rect(0.46, 0.72, 0.08, 0.24, C.metalDark)
      .rect(0.18, 0.94, 0.64, 0.06, C.dark, 0.02),
  basketball_hoop: (p) =>
    p
      .rect(0.46, 0.2, 0.08, 0.74, C.metalDark)
      .rect(0.1, 0.9, 0.8, 0.1, C.dark, 0.03)
      .rect(0.08, 0, 0.84, 0.3, C.white, 0.02)
      .line(0.32, 0.12, 0.68, 0.12, C.red, 0.03)
      .line(0.32, 0.24, 0.68, 0.24, C.red, 0.03)
      .ellipse(0.5, 0.32, 0.22, 0.025, C.orange)
      .poly(
        [
          [0.3, 0.33],
          [0.7, 0.33],
          [0.62, 0.44],
          [0.38, 0.44],
        ],
        "rgba(255,255,255,0.8)",
      )
      .circle(0.8, 0.82, 0.14, C.orange),
  robot_vacuum: (p) =>
    p
      .ellipse(0.5, 0.62, 0.5, 0.38, C.dark)
      .ellipse(0.5, 0.5, 0.44, 0.3, C.metal)
      .circle(0.5, 0.46, 0.16, C.teal)
      .rect(0.2, 0.86, 0.6, 0.14, C.ink, 0.04),
  vinyl_player: (p) =>
    p
      .legs(0.14, 0.86, 0.46, C.woodDark, 0.06)
      .rect(0.08, 0.4, 0.84, 0.1, C.wood, 0.02)
      .rect(0.1, 0.28, 0.8, 0.14, C.dark, 0.02)
      .ellipse(0.46, 0.28, 0.28, 0.05, C.ink)
      .ellipse(0.46, 0.28, 0.08, 0.015, C.red)
      .line(0.82, 0.24, 0.6, 0.26, C.metal, 0.03)
      .rect(0.14, 0.66, 0.72, 0.06, C.wood)
      .rect(0.2, 0.56, 0.1, 0.1, C.yellow)
      .rect(0.32, 0.57, 0.1, 0.09, C.blue),
  mini_fridge: (p) =>
    p
      .rect(0.04, 0, 0.92, 0.96, C.white, 0.06)
      .rect(0.04, 0.28, 0.92, 0.02, C.metal)
      .rect(0.8, 0.08, 0.06, 0.14, C.metalDark, 0.02)
      .rect(0.8, 0.38, 0.06, 0.2, C.metalDark, 0.02)
      .rect(0.12, 0.94, 0.16, 0.06, C.dark)
      .rect(0.72, 0.94, 0.16, 0.06, C.dark)
      .circle(0.3, 0.5, 0.08, C.red),
  coffee_cart: (p) =>
    p
      .rect(0.1, 0.4, 0.8, 0.08, C.metalDark, 0.02)
      .rect(0.1, 0.72, 0.8, 0.06, C.metalDark, 0.02)
      .legs(0.12, 0.88, 0.4, C.metalDark, 0.04)
      .rect(0.2, 0.16, 0.34, 0.24, C.red, 0.04)
      .rect(0.26, 0.04, 0.22, 0.14, C.dark, 0.03)
      .rect(0.6, 0.3, 0.1, 0.1, C.white, 0.02)
      .rect(0.74, 0.3, 0.1, 0.1, C.white, 0.02)
      .rect(0.2, 0.56, 0.6, 0.16, C.wood, 0.02)
      .circle(0.14, 0.95, 0.05, C.ink)
      .circle(0.86, 0.95, 0.05, C.ink),
  whiteboard: (p) =>
    p
      .line(0.2, 0.4, 0.06, 1, C.woodDark, 0.04)
      .line(0.8, 0.4, 0.94, 1, C.woodDark, 0.04)
      .line(0.5, 0.3, 0.5, 1, C.woodDark, 0.04)
      .rect(0.06, 0.02, 0.88, 0.58, C.metal, 0.02)
      .rect(0.09, 0.05, 0.82, 0.52, C.white, 0.01)
      .line(0.16, 0.16, 0.56, 0.16, C.blue, 0.02)
      .line(0.16, 0.26, 0.7, 0.26, C.red, 0.02)
      .line(0.16, 0.36, 0.46, 0.36, C.leaf, 0.02)
      .rect(0.1, 0.58, 0.8, 0.04, C.metalDark),
  bookshelf: (p) => {
    p.rect(0.04, 0, 0.92, 1, C.woodDark, 0.02).rect(0.1, 0.04, 0.8, 0.92, C.wood);
    const colours = [C.red, C.blue, C.yellow, C.leaf, C.purple, C.teal, C.orange];
    for (const [row, top] of [0.06, 0.32, 0.58].entries()) {
      for (let i = 0; i < 6; i++)
        p.rect(
          0.13 + i * 0.12,
          top + 0.04 + (i % 2) * 0.03,
          0.1,
          0.2 - (i % 2) * 0.03,
          colours[(i + row * 2) % colours.length]!,
          0.01,
        );
      p.rect(0.1, top + 0.24, 0.8, 0.03, C.woodDark);
    }
    return p.rect(0.04, 0.86, 0.92, 0.14, C.woodDark);
  },
  cat_tree: (p) =>
    p
      .rect(0.05, 0.9, 0.9, 0.1, C.cream, 0.03)
      .rect(0.24, 0.3, 0.12, 0.62, "#D8C3A0")
      .rect(0.62, 0.5, 0.12, 0.42, "#D8C3A0")
      .rect(0.1, 0.22, 0.42, 0.1, C.cream, 0.04)
      .rect(0.48, 0.44, 0.44, 0.1, C.cream, 0.04)
      .rect(0.16, 0.02, 0.32, 0.22, C.cream, 0.08)
      .ellipse(0.32, 0.14, 0.08, 0.05, "#B89C76")
      .circle(0.8, 0.66, 0.05, C.red)
      .line(0.8, 0.54, 0.8, 0.62, C.metalDark, 0.01),
  fish_tank: (p) =>
    p
      .legs(0.12, 0.88, 0.64, C.woodDark, 0.06)
      .rect(0.06, 0.6, 0.88, 0.08, C.wood, 0.02)
      .rect(0.06, 0.04, 0.88, 0.56, C.glass, 0.03)
      .rect(0.06, 0.14, 0.88, 0.46, "#7FC6E0", 0.02)
      .rect(0.04, 0, 0.92, 0.06, C.dark, 0.02)
      .ellipse(0.34, 0.32, 0.08, 0.04, C.orange)
      .poly(
        [
          [0.42, 0.32],
          [0.47, 0.28],
          [0.47, 0.36],
        ],
        C.orange,
      )
      .ellipse(0.64, 0.44, 0.06, 0.03, C.yellow)
      .line(0.2, 0.6, 0.18, 0.36, C.leaf, 0.03)
      .line(0.8, 0.6, 0.84, 0.4, C.leaf, 0.03)
      .rect(0.14, 0.9, 0.72, 0.04, C.wood),
  trophy_shelf: (p) => {
    p.rect(0.04, 0, 0.92, 1, C.woodDark, 0.02).rect(0.1, 0.03, 0.8, 0.94, "#8C5A34");
    for (const top of [0.04, 0.34, 0.64]) {
      p.rect(0.1, top + 0.25, 0.8, 0.03, C.woodDark);
      p.rect(0.2, top + 0.18, 0.14, 0.07, C.yellow).poly(
        [
          [0.17, top + 0.04],
          [0.37, top + 0.04],
          [0.3, top + 0.18],
          [0.24, top + 0.18],
        ],
        C.yellow,
      );
      p.rect(0.58, top + 0.2, 0.18, 0.05, C.metal).circle(0.67, top + 0.12, 0.09, "#E0B84A");
    }
    return p;
  },
  xmas_tree: (p) =>
    p
      .rect(0.42, 0.82, 0.16, 0.1, C.woodDark)
      .rect(0.3, 0.9, 0.4, 0.1, C.red, 0.02)
      .poly(
        [
          [0.5, 0.06],
          [0.92, 0.84],
          [0.08, 0.84],
        ],
        C.leafDark,
      )
      .poly(
        [
          [0.5, 0.1],
          [0.78, 0.58],
          [0.22, 0.58],
        ],
        C.leaf,
      )
      .poly(
        [
          [0.5, 0],
          [0.54, 0.06],
          [0.5, 0.1],
          [0.46, 0.06],
        ],
        C.yellow,
      )
      .circle(0.36, 0.7, 0.05, C.red)
      .circle(0.62, 0.52, 0.05, C.blue)
      .circle(0.5, 0.34, 0.05, C.yellow)
      .circle(0.7, 0.76, 0.05, C.yellow),
  pumpkins: (p) =>
    p
      .ellipse(0.3, 0.74, 0.28, 0.26, C.orange)
      .ellipse(0.72, 0.78, 0.26, 0.22, "#D97A2B")
      .ellipse(0.5, 0.38, 0.24, 0.22, "#F09A48")
      .rect(0.48, 0.06, 0.05, 0.12, C.leafDark)
      .rect(0.28, 0.44, 0.04, 0.08, C.leafDark)
      .line(0.3, 0.52, 0.3, 0.98, "#C46A24", 0.02),
  blossom_pot: (p) => {
    p.pot(0.5, 0.7, 0.56)
      .line(0.5, 0.72, 0.5, 0.3, C.woodDark, 0.04)
      .line(0.5, 0.46, 0.3, 0.24, C.woodDark, 0.03)
      .line(0.5, 0.4, 0.72, 0.2, C.woodDark, 0.03);
    for (const [x, y] of [
      [0.3, 0.2],
      [0.72, 0.16],
      [0.5, 0.08],
      [0.2, 0.36],
      [0.82, 0.32],
      [0.4, 0.3],
      [0.62, 0.28],
    ] as const)
      p.circle(x, y, 0.12, C.pink);
    return p;
  },

  // ---- snowy cabin ----
  snowy_cabin__wood_stove: (p) =>
    p
      .rect(0.42, 0, 0.16, 0.34, C.dark)
      .rect(0.1, 0.32, 0.8, 0.56, C.ink, 0.06)
      .rect(0.24, 0.44, 0.52, 0.32, "#5A2A1A", 0.04)
      .poly(
        [
          [0.36, 0.74],
          [0.44, 0.54],
          [0.5, 0.64],
          [0.56, 0.5],
          [0.64, 0.74],
        ],
        C.orange,
      )
      .rect(0.14, 0.88, 0.1, 0.12, C.dark)
      .rect(0.76, 0.88, 0.1, 0.12, C.dark),
  snowy_cabin__sled: (p) =>
    p
      .rect(0.1, 0.84, 0.8, 0.05, C.metalDark, 0.02)
      .line(0.9, 0.86, 0.98, 0.74, C.metalDark, 0.03)
      .rect(0.18, 0.74, 0.06, 0.14, C.metalDark)
      .rect(0.76, 0.74, 0.06, 0.14, C.metalDark)
      .rect(0.12, 0.68, 0.76, 0.08, C.red, 0.02)
      .poly(
        [
          [0.2, 0.68],
          [0.8, 0.68],
          [0.7, 0.2],
          [0.3, 0.24],
        ],
        "#4E7FB8",
      )
      .line(0.3, 0.3, 0.7, 0.28, C.white, 0.03)
      .line(0.26, 0.5, 0.76, 0.48, C.white, 0.03)
      .rect(0.08, 0.96, 0.84, 0.04, C.shadow, 0.02),
  snowy_cabin__fur_rug: (p) =>
    p
      .ellipse(0.5, 0.55, 0.5, 0.45, "#F4EFE4")
      .ellipse(0.5, 0.52, 0.4, 0.32, C.white)
      .ellipse(0.5, 0.98, 0.4, 0.02, "#E3DBCB"),
  snowy_cabin__snowshoe_rack: (p) =>
    p
      .rect(0.06, 0.1, 0.88, 0.08, C.woodDark, 0.02)
      .legs(0.1, 0.9, 0.16, C.woodDark, 0.07)
      .rect(0.1, 0.92, 0.8, 0.08, C.wood, 0.02)
      .ellipse(0.32, 0.5, 0.14, 0.3, "#8A5A34")
      .ellipse(0.32, 0.5, 0.1, 0.25, C.cream)
      .ellipse(0.68, 0.5, 0.14, 0.3, "#8A5A34")
      .ellipse(0.68, 0.5, 0.1, 0.25, C.cream)
      .line(0.32, 0.26, 0.32, 0.74, "#8A5A34", 0.02)
      .line(0.68, 0.26, 0.68, 0.74, "#8A5A34", 0.02),

  // ---- greenhouse ----
  greenhouse__watering_can_stand: (p) =>
    p
      .legs(0.2, 0.8, 0.5, C.metalDark, 0.06)
      .rect(0.12, 0.46, 0.76, 0.06, C.metal, 0.02)
      .rect(0.2, 0.8, 0.6, 0.04, C.metal)
      .rect(0.26, 0.22, 0.4, 0.24, C.leaf, 0.06)
      .line(0.66, 0.3, 0.9, 0.14, C.leaf, 0.06)
      .line(0.3, 0.2, 0.62, 0.2, C.leafDark, 0.04)
      .line(0.34, 0.12, 0.58, 0.12, C.leafDark, 0.04)
      .pot(0.5, 0.86, 0.3),
  greenhouse__seed_tray_bench: (p) => {
    p.legs(0.06, 0.94, 0.5, C.woodDark, 0.05).rect(0.02, 0.42, 0.96, 0.12, C.wood, 0.02);
    for (let i = 0; i < 4; i++)
      p.rect(0.06 + i * 0.23, 0.26, 0.2, 0.16, C.dark, 0.02).leaves(0.16 + i * 0.23, 0.16, 0.07, 0.14);
    return p;
  },
  greenhouse__potting_table: (p) =>
    p
      .legs(0.06, 0.94, 0.36, C.woodDark, 0.06)
      .rect(0.02, 0.3, 0.96, 0.08, C.wood, 0.02)
      .rect(0.08, 0.74, 0.84, 0.05, C.wood)
      .pot(0.24, 0.18, 0.16)
      .leaves(0.24, 0.1, 0.1, 0.08)
      .rect(0.46, 0.16, 0.2, 0.14, "#C9A36B", 0.02)
      .pot(0.78, 0.14, 0.2, C.potDark)
      .ellipse(0.78, 0.08, 0.12, 0.07, C.leafLight)
      .rect(0.2, 0.64, 0.22, 0.1, "#C9A36B", 0.02)
      .rect(0.58, 0.66, 0.16, 0.08, C.potDark, 0.02),
  greenhouse__terrarium: (p) =>
    p
      .rect(0.1, 0.86, 0.8, 0.14, C.woodDark, 0.03)
      .poly(
        [
          [0.5, 0.02],
          [0.9, 0.36],
          [0.9, 0.86],
          [0.1, 0.86],
          [0.1, 0.36],
        ],
        C.glass,
      )
      .ellipse(0.5, 0.8, 0.38, 0.08, "#8A6A4A")
      .leaves(0.36, 0.62, 0.14, 0.14)
      .leaves(0.64, 0.66, 0.1, 0.1, [C.leaf, C.leafLight, "#A8D98E"])
      .line(0.5, 0.02, 0.5, 0.86, "rgba(255,255,255,0.7)", 0.02),

  // ---- neon city ----
  neon_city__vending_machine: (p) =>
    p
      .rect(0.04, 0, 0.92, 0.96, C.red, 0.04)
      .rect(0.12, 0.06, 0.52, 0.66, C.glass, 0.02)
      .rect(0.7, 0.1, 0.18, 0.3, C.dark, 0.02)
      .rect(0.72, 0.46, 0.14, 0.06, C.yellow)
      .rect(0.16, 0.14, 0.1, 0.12, C.blue)
      .rect(0.3, 0.14, 0.1, 0.12, C.yellow)
      .rect(0.44, 0.14, 0.1, 0.12, C.leaf)
      .rect(0.16, 0.36, 0.1, 0.12, C.orange)
      .rect(0.3, 0.36, 0.1, 0.12, C.purple)
      .rect(0.44, 0.36, 0.1, 0.12, C.teal)
      .rect(0.12, 0.78, 0.52, 0.1, C.ink, 0.02)
      .rect(0.08, 0.94, 0.84, 0.06, C.dark),
  neon_city__holo_sign: (p) =>
    p
      .ellipse(0.5, 0.92, 0.44, 0.08, C.dark)
      .rect(0.3, 0.82, 0.4, 0.1, C.metalDark, 0.02)
      .poly(
        [
          [0.34, 0.82],
          [0.66, 0.82],
          [0.98, 0.06],
          [0.02, 0.06],
        ],
        "rgba(53,224,230,0.35)",
      )
      .rect(0.28, 0.24, 0.44, 0.22, "rgba(255,95,162,0.75)", 0.04)
      .line(0.36, 0.35, 0.64, 0.35, C.white, 0.03),
  neon_city__crane_game: (p) =>
    p
      .rect(0.06, 0.54, 0.88, 0.46, C.pink, 0.03)
      .rect(0.06, 0.06, 0.88, 0.5, C.glass, 0.02)
      .rect(0.04, 0, 0.92, 0.08, C.purple, 0.02)
      .line(0.5, 0.08, 0.5, 0.22, C.metalDark, 0.02)
      .poly(
        [
          [0.44, 0.22],
          [0.56, 0.22],
          [0.6, 0.3],
          [0.4, 0.3],
        ],
        C.metalDark,
      )
      .circle(0.3, 0.48, 0.12, C.yellow)
      .circle(0.54, 0.5, 0.1, C.teal)
      .circle(0.74, 0.48, 0.12, C.white)
      .rect(0.14, 0.64, 0.3, 0.12, C.dark, 0.02)
      .circle(0.66, 0.7, 0.06, C.red)
      .rect(0.14, 0.84, 0.2, 0.06, C.ink),
  neon_city__scooter: (p) =>
    p
      .circle(0.16, 0.82, 0.18, C.ink)
      .circle(0.84, 0.82, 0.18, C.ink)
      .circle(0.16, 0.82, 0.08, C.metal)
      .circle(0.84, 0.82, 0.08, C.metal)
      .rect(0.16, 0.7, 0.66, 0.08, C.teal, 0.03)
      .line(0.82, 0.72, 0.72, 0.06, C.metalDark, 0.05)
      .line(0.6, 0.06, 0.84, 0.06, C.ink, 0.05)
      .ellipse(0.5, 0.985, 0.46, 0.015, C.shadow),

  // ---- tatami ----
  tatami__paper_lantern: (p) =>
    p
      .shadow(0.5, 0.4)
      .rect(0.3, 0.88, 0.4, 0.12, C.woodDark, 0.02)
      .rect(0.46, 0.7, 0.08, 0.2, C.woodDark)
      .rect(0.22, 0, 0.56, 0.06, C.woodDark, 0.02)
      .ellipse(0.5, 0.38, 0.46, 0.34, "#F5D6A3")
      .line(0.06, 0.3, 0.94, 0.3, "#D8B478", 0.02)
      .line(0.06, 0.46, 0.94, 0.46, "#D8B478", 0.02)
      .rect(0.26, 0.66, 0.48, 0.06, C.woodDark, 0.02)
      .circle(0.5, 0.38, 0.12, C.red),
  tatami__koi_bowl: (p) =>
    p
      .ellipse(0.5, 0.5, 0.48, 0.22, C.dark)
      .ellipse(0.5, 0.46, 0.42, 0.16, "#4E9DB5")
      .poly(
        [
          [0.08, 0.5],
          [0.92, 0.5],
          [0.76, 0.96],
          [0.24, 0.96],
        ],
        C.dark,
      )
      .rect(0.3, 0.94, 0.4, 0.06, C.ink, 0.02)
      .ellipse(0.38, 0.44, 0.1, 0.04, C.orange)
      .ellipse(0.62, 0.48, 0.08, 0.035, C.white)
      .ellipse(0.64, 0.48, 0.03, 0.03, C.red),
  tatami__folding_screen: (p) => {
    for (let i = 0; i < 4; i++) {
      const x = 0.02 + i * 0.24;
      p.rect(x, 0, 0.24, 0.98, C.woodDark, 0.01).rect(x + 0.02, 0.04, 0.2, 0.88, "#F5ECD8");
      p.line(x + 0.02, 0.34, x + 0.22, 0.34, "#D8C8A8", 0.01).line(x + 0.02, 0.64, x + 0.22, 0.64, "#D8C8A8", 0.01);
    }
    return p
      .circle(0.7, 0.26, 0.12, C.red)
      .line(0.1, 0.8, 0.4, 0.5, C.leafDark, 0.02)
      .rect(0.02, 0.96, 0.96, 0.04, C.ink);
  },
  tatami__tea_tray: (p) =>
    p
      .rect(0.04, 0.62, 0.92, 0.12, C.woodDark, 0.03)
      .legs(0.08, 0.92, 0.72, C.woodDark, 0.08)
      .rect(0.1, 0.9, 0.8, 0.1, C.shadow, 0.03)
      .ellipse(0.36, 0.44, 0.2, 0.2, "#6E8B5A")
      .rect(0.46, 0.3, 0.14, 0.06, "#6E8B5A", 0.02)
      .rect(0.3, 0.16, 0.12, 0.06, C.ink, 0.02)
      .rect(0.66, 0.42, 0.12, 0.2, C.cream, 0.03)
      .rect(0.8, 0.46, 0.1, 0.16, C.cream, 0.03),

  // ---- seaside hut ----
  seaside_hut__surfboard_rack: (p) =>
    p
      .legs(0.08, 0.92, 0.14, C.woodDark, 0.07)
      .rect(0.06, 0.88, 0.88, 0.06, C.wood, 0.02)
      .rect(0.06, 0.3, 0.88, 0.05, C.wood, 0.02)
      .ellipse(0.3, 0.48, 0.11, 0.46, C.teal)
      .line(0.3, 0.06, 0.3, 0.9, C.white, 0.02)
      .ellipse(0.52, 0.5, 0.1, 0.44, C.yellow)
      .ellipse(0.72, 0.52, 0.1, 0.42, C.orange)
      .line(0.72, 0.14, 0.72, 0.9, C.red, 0.02),
  seaside_hut__beach_chair: (p) =>
    p
      .line(0.1, 1, 0.7, 0.06, C.wood, 0.06)
      .line(0.9, 1, 0.36, 0.5, C.wood, 0.06)
      .line(0.3, 0.64, 0.9, 0.64, C.wood, 0.05)
      .poly(
        [
          [0.62, 0.1],
          [0.76, 0.1],
          [0.38, 0.74],
          [0.22, 0.74],
        ],
        "#F2A65A",
      )
      .poly(
        [
          [0.66, 0.16],
          [0.72, 0.16],
          [0.34, 0.7],
          [0.28, 0.7],
        ],
        C.white,
      ),
  seaside_hut__shell_lamp: (p) =>
    p
      .ellipse(0.5, 0.95, 0.42, 0.05, C.woodLight)
      .rect(0.44, 0.34, 0.12, 0.6, C.woodLight)
      .poly(
        [
          [0.5, 0.02],
          [0.98, 0.34],
          [0.02, 0.34],
        ],
        "#F7DCC6",
      )
      .line(0.5, 0.04, 0.2, 0.32, "#E6B89A", 0.03)
      .line(0.5, 0.04, 0.5, 0.32, "#E6B89A", 0.03)
      .line(0.5, 0.04, 0.8, 0.32, "#E6B89A", 0.03)
      .ellipse(0.5, 0.36, 0.4, 0.03, C.glow),
  seaside_hut__net_basket: (p) => {
    p.poly(
      [
        [0.06, 0.3],
        [0.94, 0.3],
        [0.84, 1],
        [0.16, 1],
      ],
      "#C9A36B",
    );
    for (let i = 1; i < 6; i++) p.line(0.06 + i * 0.15, 0.3, 0.16 + i * 0.12, 1, "#A8834F", 0.03);
    return p
      .line(0.1, 0.55, 0.9, 0.55, "#A8834F", 0.03)
      .line(0.13, 0.8, 0.87, 0.8, "#A8834F", 0.03)
      .ellipse(0.5, 0.3, 0.46, 0.08, "#A8834F")
      .circle(0.34, 0.22, 0.12, "#F28D6A")
      .circle(0.62, 0.2, 0.12, C.teal);
  },

  // ---- space deck ----
  space_deck__hover_lamp: (p) =>
    p
      .shadow(0.5, 0.3)
      .ellipse(0.5, 0.95, 0.22, 0.05, C.metalDark)
      .poly(
        [
          [0.36, 0.9],
          [0.64, 0.9],
          [0.58, 0.62],
          [0.42, 0.62],
        ],
        "rgba(242,181,68,0.35)",
      )
      .ellipse(0.5, 0.36, 0.44, 0.28, C.metal)
      .ellipse(0.5, 0.32, 0.34, 0.18, C.glow)
      .ellipse(0.5, 0.6, 0.3, 0.06, C.yellow),
  space_deck__plant_pod: (p) =>
    p
      .rect(0.14, 0.74, 0.72, 0.26, C.metalDark, 0.06)
      .ellipse(0.5, 0.42, 0.4, 0.36, C.glass)
      .leaves(0.5, 0.5, 0.26, 0.2)
      .rect(0.12, 0.7, 0.76, 0.06, C.teal, 0.02)
      .circle(0.3, 0.86, 0.04, C.yellow),
  space_deck__mini_robot: (p) =>
    p
      .rect(0.2, 0.36, 0.6, 0.42, C.metal, 0.1)
      .rect(0.26, 0.06, 0.48, 0.32, C.white, 0.1)
      .circle(0.4, 0.2, 0.06, C.teal)
      .circle(0.6, 0.2, 0.06, C.teal)
      .line(0.5, 0.06, 0.5, 0, C.metalDark, 0.03)
      .rect(0.24, 0.78, 0.16, 0.22, C.metalDark, 0.04)
      .rect(0.6, 0.78, 0.16, 0.22, C.metalDark, 0.04)
      .line(0.2, 0.46, 0.06, 0.66, C.metalDark, 0.06)
      .line(0.8, 0.46, 0.94, 0.66, C.metalDark, 0.06)
      .circle(0.5, 0.54, 0.07, C.yellow),
  space_deck__star_globe: (p) => {
    p.ellipse(0.5, 0.94, 0.34, 0.06, C.metalDark)
      .rect(0.44, 0.7, 0.12, 0.24, C.metalDark)
      .circle(0.5, 0.38, 0.44, "#22305A")
      .line(0.1, 0.38, 0.9, 0.38, C.yellow, 0.02);
    for (const [x, y] of [
      [0.36, 0.22],
      [0.6, 0.3],
      [0.42, 0.5],
      [0.66, 0.54],
      [0.3, 0.38],
    ] as const)
      p.circle(x, y, 0.03, C.glow);
    return p;
  },

  // ---- sky cafe ----
  sky_cafe__pastry_display: (p) => {
    p.rect(0.02, 0.5, 0.96, 0.5, C.wood, 0.03)
      .rect(0.02, 0.06, 0.96, 0.46, C.glass, 0.03)
      .rect(0, 0, 1, 0.08, C.woodDark, 0.02)
      .rect(0.02, 0.28, 0.96, 0.02, C.metal);
    for (let i = 0; i < 4; i++)
      p.ellipse(0.14 + i * 0.24, 0.22, 0.08, 0.05, C.orange).ellipse(
        0.14 + i * 0.24,
        0.44,
        0.08,
        0.05,
        i % 2 ? C.pink : C.woodLight,
      );
    return p.rect(0.1, 0.62, 0.8, 0.28, "#8C5A34", 0.02);
  },
  sky_cafe__bistro_set: (p) =>
    p
      .ellipse(0.5, 0.32, 0.2, 0.05, C.white)
      .rect(0.48, 0.34, 0.04, 0.6, C.metalDark)
      .ellipse(0.5, 0.96, 0.14, 0.04, C.metalDark)
      .rect(0.04, 0.1, 0.18, 0.36, "#4E9DB5", 0.04)
      .rect(0.04, 0.44, 0.22, 0.06, "#4E9DB5", 0.02)
      .legs(0.05, 0.25, 0.5, C.metalDark, 0.025)
      .rect(0.78, 0.1, 0.18, 0.36, "#4E9DB5", 0.04)
      .rect(0.74, 0.44, 0.22, 0.06, "#4E9DB5", 0.02)
      .legs(0.75, 0.95, 0.5, C.metalDark, 0.025)
      .rect(0.42, 0.2, 0.08, 0.1, C.white, 0.02)
      .rect(0.54, 0.24, 0.06, 0.06, C.pink, 0.02),
  sky_cafe__balloon_lamp: (p) =>
    p
      .ellipse(0.5, 0.96, 0.36, 0.04, C.metalDark)
      .line(0.5, 0.94, 0.5, 0.44, C.metalDark, 0.03)
      .ellipse(0.5, 0.24, 0.46, 0.22, "#F7C9A8")
      .ellipse(0.42, 0.18, 0.14, 0.06, C.glow)
      .poly(
        [
          [0.44, 0.44],
          [0.56, 0.44],
          [0.52, 0.48],
          [0.48, 0.48],
        ],
        C.potDark,
      ),
  sky_cafe__flower_cart: (p) => {
    p.shadow()
      .rect(0.06, 0.42, 0.84, 0.34, "#4E9DB5", 0.03)
      .line(0.9, 0.46, 1, 0.3, C.metalDark, 0.03)
      .circle(0.22, 0.86, 0.12, C.woodDark)
      .circle(0.74, 0.86, 0.12, C.woodDark)
      .circle(0.22, 0.86, 0.05, C.cream)
      .circle(0.74, 0.86, 0.05, C.cream);
    for (let i = 0; i < 5; i++)
      p.leaves(0.14 + i * 0.17, 0.34, 0.08, 0.1).circle(
        0.14 + i * 0.17,
        0.22,
        0.08,
        [C.pink, C.yellow, C.red, C.purple, C.white][i]!,
      );
    return p;
  },

  // ---- nyc highrise ----
  nyc_highrise__espresso_bar: (p) =>
    p
      .rect(0.02, 0.4, 0.96, 0.6, C.ink, 0.02)
      .rect(0, 0.36, 1, 0.06, C.wood, 0.02)
      .rect(0.06, 0.5, 0.88, 0.42, "#3A3A44", 0.02)
      .rect(0.16, 0.06, 0.32, 0.3, C.metal, 0.03)
      .rect(0.22, 0.14, 0.2, 0.1, C.dark, 0.02)
      .rect(0.24, 0.26, 0.06, 0.06, C.metalDark)
      .rect(0.34, 0.26, 0.06, 0.06, C.metalDark)
      .rect(0.6, 0.24, 0.08, 0.12, C.white, 0.02)
      .rect(0.72, 0.26, 0.08, 0.1, C.white, 0.02)
      .rect(0.06, 0.96, 0.88, 0.04, C.yellow),
  nyc_highrise__telescope: (p) =>
    p
      .line(0.5, 0.52, 0.12, 1, C.metalDark, 0.05)
      .line(0.5, 0.52, 0.88, 1, C.metalDark, 0.05)
      .line(0.5, 0.52, 0.5, 1, C.metalDark, 0.05)
      .poly(
        [
          [0.1, 0.42],
          [0.86, 0.04],
          [0.96, 0.22],
          [0.18, 0.58],
        ],
        C.dark,
      )
      .poly(
        [
          [0.8, 0.06],
          [0.9, 0.02],
          [1, 0.2],
          [0.9, 0.26],
        ],
        C.metal,
      )
      .circle(0.5, 0.4, 0.08, C.yellow),
  nyc_highrise__lounge_chair: (p) =>
    p
      .rect(0.06, 0.04, 0.5, 0.6, "#7A4B2C", 0.1)
      .rect(0.1, 0.5, 0.84, 0.22, "#8C5A34", 0.08)
      .rect(0.02, 0.38, 0.14, 0.36, "#6B3E22", 0.06)
      .rect(0.84, 0.38, 0.14, 0.36, "#6B3E22", 0.06)
      .line(0.16, 0.72, 0.1, 1, C.ink, 0.05)
      .line(0.84, 0.72, 0.9, 1, C.ink, 0.05)
      .ellipse(0.3, 0.24, 0.12, 0.06, "#9A6A44"),
  nyc_highrise__record_crate: (p) => {
    for (let i = 0; i < 6; i++)
      p.rect(
        0.1 + i * 0.13,
        0.02 + (i % 2) * 0.06,
        0.14,
        0.5,
        [C.red, C.ink, C.yellow, C.blue, C.ink, C.purple][i]!,
        0.02,
      );
    return p
      .rect(0.04, 0.3, 0.92, 0.7, C.woodLight, 0.03)
      .rect(0.1, 0.42, 0.8, 0.06, C.wood)
      .rect(0.1, 0.62, 0.8, 0.06, C.wood)
      .rect(0.1, 0.82, 0.8, 0.06, C.wood);
  },

  // ---- spell hall ----
  spell_hall__cauldron: (p) =>
    p
      .ellipse(0.5, 0.2, 0.3, 0.14, "rgba(124,195,110,0.6)")
      .circle(0.36, 0.1, 0.05, "#A8D98E")
      .circle(0.6, 0.04, 0.04, "#A8D98E")
      .ellipse(0.5, 0.62, 0.44, 0.32, C.ink)
      .ellipse(0.5, 0.34, 0.42, 0.08, C.dark)
      .ellipse(0.5, 0.34, 0.36, 0.05, C.leafLight)
      .rect(0.2, 0.88, 0.1, 0.12, C.ink)
      .rect(0.7, 0.88, 0.1, 0.12, C.ink)
      .poly(
        [
          [0.38, 1],
          [0.44, 0.88],
          [0.5, 0.94],
          [0.56, 0.86],
          [0.62, 1],
        ],
        C.orange,
      ),
  spell_hall__floating_books: (p) =>
    p
      .shadow(0.5, 0.36)
      .poly(
        [
          [0.1, 0.18],
          [0.5, 0.26],
          [0.5, 0.36],
          [0.1, 0.28],
        ],
        C.red,
      )
      .poly(
        [
          [0.5, 0.26],
          [0.9, 0.14],
          [0.9, 0.24],
          [0.5, 0.36],
        ],
        "#B4412F",
      )
      .rect(0.2, 0.48, 0.62, 0.12, C.blue, 0.02)
      .rect(0.2, 0.5, 0.62, 0.03, C.cream)
      .rect(0.3, 0.68, 0.5, 0.1, C.purple, 0.02)
      .rect(0.3, 0.7, 0.5, 0.025, C.cream)
      .circle(0.16, 0.06, 0.05, C.glow)
      .circle(0.84, 0.42, 0.04, C.glow),
  spell_hall__crystal_stand: (p) =>
    p
      .poly(
        [
          [0.2, 0.84],
          [0.8, 0.84],
          [0.9, 1],
          [0.1, 1],
        ],
        C.woodDark,
      )
      .rect(0.3, 0.7, 0.4, 0.16, C.wood, 0.02)
      .poly(
        [
          [0.5, 0],
          [0.78, 0.26],
          [0.66, 0.7],
          [0.34, 0.7],
          [0.22, 0.26],
        ],
        C.purple,
      )
      .poly(
        [
          [0.5, 0],
          [0.6, 0.26],
          [0.5, 0.7],
          [0.4, 0.26],
        ],
        "#B9A3E8",
      ),
  spell_hall__owl_perch: (p) =>
    p
      .rect(0.44, 0.4, 0.12, 0.54, C.woodDark)
      .ellipse(0.5, 0.96, 0.4, 0.04, C.woodDark)
      .rect(0.1, 0.38, 0.8, 0.05, C.wood, 0.02)
      .ellipse(0.5, 0.22, 0.26, 0.18, "#8C6A4A")
      .ellipse(0.5, 0.26, 0.16, 0.12, C.cream)
      .circle(0.42, 0.16, 0.08, C.white)
      .circle(0.58, 0.16, 0.08, C.white)
      .circle(0.42, 0.16, 0.035, C.ink)
      .circle(0.58, 0.16, 0.035, C.ink)
      .poly(
        [
          [0.47, 0.22],
          [0.53, 0.22],
          [0.5, 0.27],
        ],
        C.orange,
      )
      .poly(
        [
          [0.28, 0.1],
          [0.34, 0.02],
          [0.38, 0.1],
        ],
        "#8C6A4A",
      )
      .poly(
        [
          [0.62, 0.1],
          [0.66, 0.02],
          [0.72, 0.1],
        ],
        "#8C6A4A",
      ),

  // ---- fleet deck ----
  fleet_deck__holo_table: (p) =>
    p
      .poly(
        [
          [0.2, 0.6],
          [0.8, 0.6],
          [0.7, 1],
          [0.3, 1],
        ],
        C.metalDark,
      )
      .ellipse(0.5, 0.6, 0.48, 0.08, C.metal)
      .ellipse(0.5, 0.58, 0.4, 0.05, C.teal)
      .poly(
        [
          [0.18, 0.58],
          [0.82, 0.58],
          [0.7, 0.06],
          [0.3, 0.06],
        ],
        "rgba(53,179,176,0.3)",
      )
      .circle(0.5, 0.3, 0.16, "rgba(143,179,217,0.8)")
      .line(0.34, 0.3, 0.66, 0.3, C.white, 0.015),
  fleet_deck__cargo_crates: (p) =>
    p
      .rect(0.02, 0.46, 0.56, 0.54, "#7E8C5A", 0.02)
      .rect(0.56, 0.56, 0.42, 0.44, C.metal, 0.02)
      .rect(0.18, 0.02, 0.5, 0.46, "#9A8A5A", 0.02)
      .line(0.02, 0.46, 0.58, 1, "#5E6A42", 0.02)
      .line(0.58, 0.46, 0.02, 1, "#5E6A42", 0.02)
      .rect(0.62, 0.66, 0.3, 0.08, C.yellow)
      .rect(0.28, 0.16, 0.3, 0.06, C.red),
  fleet_deck__comms_console: (p) =>
    p
      .rect(0.04, 0.3, 0.92, 0.7, C.metalDark, 0.03)
      .rect(0.1, 0, 0.8, 0.34, C.dark, 0.03)
      .rect(0.14, 0.04, 0.72, 0.24, "#2E4E73", 0.02)
      .line(0.2, 0.16, 0.8, 0.16, C.teal, 0.02)
      .poly(
        [
          [0.04, 0.34],
          [0.96, 0.34],
          [0.98, 0.46],
          [0.02, 0.46],
        ],
        C.metal,
      )
      .circle(0.2, 0.4, 0.04, C.red)
      .circle(0.34, 0.4, 0.04, C.yellow)
      .circle(0.48, 0.4, 0.04, C.leafLight)
      .rect(0.6, 0.37, 0.26, 0.06, C.ink, 0.01)
      .rect(0.1, 0.56, 0.8, 0.36, "#4A525E", 0.02),
  fleet_deck__plant_tank: (p) =>
    p
      .rect(0.1, 0.86, 0.8, 0.14, C.metalDark, 0.03)
      .rect(0.14, 0.06, 0.72, 0.8, C.glass, 0.04)
      .rect(0.1, 0, 0.8, 0.08, C.metalDark, 0.03)
      .rect(0.14, 0.56, 0.72, 0.3, "#7FC6E0")
      .leaves(0.5, 0.38, 0.28, 0.16)
      .line(0.5, 0.3, 0.5, 0.86, C.leafDark, 0.03)
      .circle(0.3, 0.7, 0.03, C.white)
      .circle(0.66, 0.64, 0.025, C.white),
};

/** The item's drawing at its picture size, transparent around it. */
export function decorSvg(item: Pick<CatalogueItem, "key" | "widthPx" | "heightPx">): string {
  const draw = DRAWINGS[item.key];
  if (!draw) throw new Error(`no drawing for the decor item ${item.key}`);
  const { widthPx: w, heightPx: h } = item;
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">${draw(new Pen(w, h))}</svg>`;
}
