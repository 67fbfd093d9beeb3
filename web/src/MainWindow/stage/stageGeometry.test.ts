import { describe, expect, it } from "vitest";
import { deskRowPlan } from "./deskLayout";
import {
  coverFit,
  deskSlots,
  drawnArtGeometry,
  feetY,
  floorBottom,
  floorSpanAt,
  mySpriteBox,
  othersSlots,
  previewLayout,
  spriteWidthFor,
  stageGeometry,
  tallArtGeometry,
  themeArtGeometry,
  type DeskSlot,
  type StageGeometry,
} from "./stageGeometry";
import { DEFAULT_FLOOR } from "./stageThemes";
import { nameplateWidth } from "./nameplateWidth";

const stage = (w: number, h: number, theme = "greenhouse"): StageGeometry =>
  stageGeometry(
    w,
    h,
    theme,
    themeArtGeometry(theme, () => ""),
  );

describe("cover fit", () => {
  it.each<[string, number, number, number, number, { left: number; width: number }]>([
    // 2000 × 500 is wider than the picture: scaled to the width, flush left whatever the focus.
    ["a wide stage", 2000, 500, 0.489, 0.5, { left: 0, width: 2000 }],
    ["a wide stage, focus near the right edge", 2000, 500, 0.489, 0.95, { left: 0, width: 2000 }],
    // 600 × 800: the wall line needs s = 0.55 × 800 / (0.511 × 1024) so the floor below it fits.
    [
      "a tall stage, focus centred",
      600,
      800,
      0.489,
      0.5,
      { left: 300 - 0.5 * ((1536 * 440) / 523.264), width: (1536 * 440) / 523.264 },
    ],
    [
      "a tall stage, focus near the right edge",
      600,
      800,
      0.489,
      0.98,
      { left: 600 - (1536 * 440) / 523.264, width: (1536 * 440) / 523.264 },
    ],
    ["a tall stage, focus near the left edge", 600, 800, 0.489, 0.02, { left: 0, width: (1536 * 440) / 523.264 }],
  ])("%s", (_, W, H, wallY, focusX, want) => {
    const cover = coverFit(W, H, wallY, focusX);
    expect(cover.left).toBeCloseTo(want.left, 6);
    expect(cover.width).toBeCloseTo(want.width, 6);
    expect(cover.height).toBeCloseTo((cover.width * 1024) / 1536, 6);
    // No gap at either side, and the wall line at 45 % of the stage.
    expect(cover.left).toBeLessThanOrEqual(0);
    expect(cover.left + cover.width).toBeGreaterThanOrEqual(W - 1e-9);
    expect(cover.wallY).toBeCloseTo(0.45 * H, 9);
    expect(cover.top + 0.489 * cover.height).toBeCloseTo(cover.wallY, 9);
  });

  it("enlarges a picture whose wall line sits high so there is picture above the stage's wall line", () => {
    const cover = coverFit(1536, 1024, 0.3);
    expect(cover.width).toBeCloseTo(2304, 9);
    expect(cover.top).toBeCloseTo(0, 9);
    expect(cover.left).toBeCloseTo(-384, 9);
  });
});

describe("the floor", () => {
  it("runs from the wall line to 80 px above the bottom", () => {
    const s = stage(1280, 720);
    expect(floorBottom(720)).toBe(640);
    expect(s.cover.wallY).toBeCloseTo(324, 9);
    // A tall sprite near the wall is pushed down so it never rises above the wall line.
    expect(feetY(0, 100, s)).toBeCloseTo(424, 9);
    expect(feetY(1, 100, s)).toBeCloseTo(640, 9);
  });

  it("narrows towards the wall by the theme's spans, on the picture's own width", () => {
    expect(floorSpanAt(stage(1280, 720, "greenhouse"), 0)).toEqual([0, 1280]);
    const [l, r] = floorSpanAt(stage(1280, 720, "neon_city"), 0.5);
    expect(l).toBeCloseTo(0.03 * 1280, 9);
    expect(r).toBeCloseTo(0.97 * 1280, 9);
    const tall = stage(600, 800, "tatami");
    const [wallLeft] = floorSpanAt(tall, 0);
    expect(wallLeft).toBeCloseTo(tall.cover.left + 0.07 * tall.cover.width, 9);
  });
});

describe("desk rows and the user's desk", () => {
  /** The user's desk as (row, position from the left in that row), and the rows' sizes. */
  function mine(slots: DeskSlot[]) {
    const me = slots[0]!;
    const rank = slots.filter((s) => s.row === me.row && s.sprite.x < me.sprite.x).length;
    return { row: me.row, rank };
  }

  it.each<[number, [number, number][], { row: number; rank: number }]>([
    [1, [[0.55, 1]], { row: 0, rank: 0 }],
    [3, [[0.55, 3]], { row: 0, rank: 0 }],
    [4, [[0.55, 4]], { row: 0, rank: 1 }],
    [
      8,
      [
        [0.3, 4],
        [1, 4],
      ],
      { row: 1, rank: 1 },
    ],
    [
      10,
      [
        [0.3, 5],
        [1, 5],
      ],
      { row: 1, rank: 1 },
    ],
  ])("%i desks", (n, rows, me) => {
    expect(deskRowPlan(n).map((r) => [r.depth, r.count])).toEqual(rows);
    const slots = deskSlots(n, stage(1280, 720));
    expect(slots).toHaveLength(n);
    expect(slots.map((s) => s.isMe)).toEqual([true, ...Array(n - 1).fill(false)]);
    expect(mine(slots)).toEqual(me);
    // The others follow back row first, left to right.
    const others = slots.slice(1);
    const sorted = [...others].sort((a, b) => a.row - b.row || a.sprite.x - b.sprite.x);
    expect(others).toEqual(sorted);
  });

  it("spaces a row evenly with the plates, bubbles and depth order of each desk", () => {
    const [me, ...rest] = deskSlots(3, stage(1280, 720));
    const all = [me!, ...rest].sort((a, b) => a.sprite.x - b.sprite.x);
    const w = 150;
    const gap = (1248 - 3 * w) / 4;
    expect(all.map((s) => s.sprite.x)).toEqual(
      [16 + gap, 16 + 2 * gap + w, 16 + 3 * gap + 2 * w].map((x) => expect.closeTo(x, 9)),
    );
    const s = all[1]!;
    const h = (w * 344) / 260;
    // The floor line at depth 0.55 (324 + 0.55 × 316 = 497.8) would lift the head above the wall line.
    const feet = 324 + h;
    expect(s.sprite.y + h).toBeCloseTo(feet, 9);
    expect(s.plate).toEqual({
      x: expect.closeTo(640 - 88.5, 9),
      y: expect.closeTo(feet + 4, 9),
      width: expect.closeTo(177, 9),
      height: 36,
    });
    expect(s.bubble).toEqual({
      x: expect.closeTo(640 - 88.5, 9),
      y: expect.closeTo(feet - h - 28, 9),
      width: expect.closeTo(177, 9),
      height: 24,
    });
    expect(s.z).toBe(56);
  });
});

describe("sprite width", () => {
  const s = stage(1280, 720);
  it.each<[string, StageGeometry, number, number]>([
    ["one desk", s, 1, 150],
    ["3 people are laid out as 4 desks", s, 3, spriteWidthFor(4, s)],
    ["6 people are laid out as 8 desks", s, 6, spriteWidthFor(8, s)],
    ["5 people too", s, 5, spriteWidthFor(8, s)],
    ["9 people as 10", s, 9, spriteWidthFor(10, s)],
    // Two rows on 1280 × 720: the back row sits low enough that the front row's bubbles clear its plates at 79.36.
    ["8 desks", s, 8, 79.36],
    // On 1600 × 900 the plate snaps to 150 px even though the front row's bubbles then reach into the back row's gap.
    ["a snapped width is kept", stage(1600, 900), 8, 127.13],
    ["counts above 10 as 10", s, 14, spriteWidthFor(10, s)],
    ["counts below 1 as 1", s, -2, 150],
  ])("%s", (_, on, n, want) => {
    expect(spriteWidthFor(n, on)).toBe(want);
  });

  it("never goes below 56 on a very short stage", () => {
    const short = stage(900, 120);
    for (const n of [1, 4, 8, 10]) expect(spriteWidthFor(n, short)).toBe(56);
  });

  it("keeps every bubble inside the stage and clear of the row behind", () => {
    for (const [w, h] of [
      [1280, 720],
      [1920, 1080],
      [1024, 640],
    ] as const) {
      const slots = deskSlots(10, stage(w, h));
      const back = slots.filter((x) => x.row === 0);
      const front = slots.filter((x) => x.row === 1);
      const backPlateBottom = Math.max(...back.map((x) => x.plate.y + x.plate.height));
      for (const x of back) expect(x.bubble.y).toBeGreaterThanOrEqual(0);
      for (const x of front) expect(x.bubble.y).toBeGreaterThanOrEqual(backPlateBottom + 26 + 12 - 1e-6);
      for (const x of slots) expect(x.sprite.y + x.sprite.height).toBeLessThanOrEqual(floorBottom(h) + 0.5);
    }
  });
});

describe("count clamps", () => {
  const s = stage(1280, 720);
  it.each<[string, number, boolean, number]>([
    ["nobody else", 0, false, 0],
    ["no desks with the user", 0, true, 0],
    ["a negative count", -3, false, 0],
    ["a fraction is floored", 2.7, false, 2],
    ["more than 9 others", 12, false, 9],
    ["more than 10 desks with the user", 15, true, 10],
  ])("%s", (_, count, includeMe, slots) => {
    const got = othersSlots(count, s, includeMe);
    expect(got).toHaveLength(slots);
    expect(got.map((x) => x.isMe)).toEqual(Array.from({ length: slots }, (_, i) => includeMe && i === 0));
  });

  it("gives the others the slots of the room with the user's left out", () => {
    expect(othersSlots(3, s)).toEqual(deskSlots(4, s).slice(1));
    expect(mySpriteBox(3, s)).toEqual(deskSlots(4, s)[0]!.sprite);
    expect(mySpriteBox(40, s)).toEqual(deskSlots(10, s)[0]!.sprite);
  });
});

describe("room art geometry", () => {
  it("takes a built-in theme's table values", () => {
    expect(themeArtGeometry("tatami", (file) => `/assets/${file}`)).toEqual({
      wideUrl: "/assets/room-tatami-wide.jpg",
      wallY: 0.451,
      focusX: 0.5,
      floor: DEFAULT_FLOOR,
    });
    expect(themeArtGeometry("moon_base", (file) => `/assets/${file}`)).toEqual({
      wideUrl: "",
      wallY: 0.45,
      focusX: 0.5,
      floor: DEFAULT_FLOOR,
    });
  });

  const good = {
    wide: { wallY: 0.5, focusX: 0.3, floor: { wall: [0.1, 0.9], front: [0, 1] } },
    tall: { wallY: 0.6, focusX: 0.4 },
  };
  it.each<[string, unknown, { wallY: number; focusX: number; floor: unknown }, { wallY: number; focusX: number }]>([
    [
      "stored geometry",
      good,
      { wallY: 0.5, focusX: 0.3, floor: { wall: [0.1, 0.9], front: [0, 1] } },
      { wallY: 0.6, focusX: 0.4 },
    ],
    ["no geometry", null, { wallY: 0.45, focusX: 0.5, floor: DEFAULT_FLOOR }, { wallY: 0.43, focusX: 0.5 }],
    [
      "a wall line of 0",
      { wide: { ...good.wide, wallY: 0 }, tall: { wallY: 1 } },
      { wallY: 0.45, focusX: 0.3, floor: good.wide.floor },
      { wallY: 0.43, focusX: 0.5 },
    ],
    [
      "a wall line of 1",
      { wide: { ...good.wide, wallY: 1 } },
      { wallY: 0.45, focusX: 0.3, floor: good.wide.floor },
      { wallY: 0.43, focusX: 0.5 },
    ],
    [
      "a broken floor and focus",
      { wide: { wallY: 0.4, focusX: "mid", floor: { wall: [0.1], front: [0, 1] } } },
      { wallY: 0.4, focusX: 0.5, floor: DEFAULT_FLOOR },
      { wallY: 0.43, focusX: 0.5 },
    ],
  ])("%s", (_, meta, wide, tall) => {
    expect(drawnArtGeometry("/wide.png", meta)).toEqual({ wideUrl: "/wide.png", ...wide });
    expect(tallArtGeometry(meta)).toEqual(tall);
  });
});

describe("room preview layout", () => {
  it("places the art and the desks as percentages of a stage of the picture's size", () => {
    const art = drawnArtGeometry("/wide.png", { wide: { wallY: 0.3, focusX: 0.5 } });
    const layout = previewLayout(5, art);
    expect(layout.art).toEqual({ left: -25, top: expect.closeTo(0, 9), width: 150, height: 150 });
    expect(layout.desks).toHaveLength(5);
    const mine = deskSlots(5, stageGeometry(1536, 1024, "", art))[0]!.sprite;
    expect(layout.desks[0]).toEqual({
      left: expect.closeTo((mine.x / 1536) * 100, 9),
      top: expect.closeTo((mine.y / 1024) * 100, 9),
      width: expect.closeTo((mine.width / 1536) * 100, 9),
      height: expect.closeTo((mine.height / 1024) * 100, 9),
    });
    expect(previewLayout(0, art).desks).toEqual([]);
  });
});

describe("name plate width", () => {
  it.each<[string, [string, string | null, string | null, number, number], number]>([
    ["a name alone", ["Ana", null, null, 10, 200], 42], // ceil(18.6 + 23)
    ["with a time", ["Ana", "9:05a", null, 10, 200], 88], // 18.6 + 29 + 4 + 12.5
    ["a long profession wins", ["Ana", "9:05a", "Product designer", 10, 200], 99], // 16 × 4.73
    ["capped at the largest width", ["Ana", "9:05a", null, 10, 80], 80],
    ["an empty time counts as none", ["Ana", "", "", 10, 200], 42],
    ["characters, not code units", ["🐱🐱", null, null, 10, 200], 36], // ceil(12.4 + 23)
  ])("%s", (_, args, want) => {
    expect(nameplateWidth(...args)).toBe(want);
  });
});
