import { describe, expect, it } from "vitest";
import { layoutGrid, layoutHeads, layoutRow } from "./deskModes";
import { working } from "./fixtures";
import { layoutOverlay } from "./layoutOverlay";
import type { OverlayLayout } from "./records";

const range = (n: number) => Array.from({ length: n }, (_, i) => i);
const byPlacement = (l: OverlayLayout) => [...l.items].sort((a, b) => a.z - b.z);
const xs = (l: OverlayLayout) => byPlacement(l).map((i) => i.x);
const ys = (l: OverlayLayout) => byPlacement(l).map((i) => i.y);

describe("row mode", () => {
  it.each([
    // size, shown, align, quiet: width, height, first x, grip, chevron
    ["small", 0, "right", false, 300, 118, null, { x: 278, y: 74 }, { x: 264, y: 34 }],
    ["small", 0, "left", false, 300, 118, null, { x: 22, y: 74 }, { x: 18, y: 34 }],
    ["small", 3, "left", false, 300, 118, 8, { x: 145, y: 74 }, { x: 141, y: 34 }],
    ["small", 3, "left", true, 167, 118, 8, { x: 145, y: 74 }, { x: 141, y: 34 }],
    ["medium", 2, "right", false, 300, 242, 84, { x: 278, y: 148 }, { x: 84, y: 76 }],
    ["medium", 5, "left", false, 500, 242, 8, { x: 478, y: 148 }, { x: 474, y: 76 }],
  ] as const)("%s, %i shown, aligned %s, quiet %s", (size, n, align, quiet, width, height, firstX, grip, chevron) => {
    const l = layoutRow(size, range(n), [], quiet, align);
    expect(l).toMatchObject({ mode: "row", width, height, chip: null, showNames: n > 0 && size !== "small" });
    expect(l.grip).toEqual({ ...grip, w: 14, h: 28 });
    expect(l.chevron).toEqual({ ...chevron, w: 18, h: 18 });
    if (firstX !== null) expect(xs(l)[0]).toBe(firstX);
    expect(l.box).toEqual({ x: 0, y: 0, w: width, h: height });
  });

  it("spaces sprites by width plus gap and numbers z from the first", () => {
    const l = layoutRow("small", [4, 2, 7], [], false, "left");
    expect(xs(l)).toEqual([8, 50, 92]);
    expect(byPlacement(l).map((i) => [i.buddyIndex, i.z, i.kind, i.w, i.h, i.y])).toEqual([
      [4, 1, "sprite", 39, 52, 62],
      [2, 2, "sprite", 39, 52, 62],
      [7, 3, "sprite", 39, 52, 62],
    ]);
    expect(l.items.map((i) => i.z)).toEqual([3, 2, 1]);
  });

  it("puts the chip after the last sprite, bottom-aligned, and sizes the window around it", () => {
    // quiet at small with three working others and the user: only the user shows
    const l = layoutOverlay({ buddies: working(3, true), size: "small", quiet: true, align: "right" });
    expect(l.mode).toBe("row");
    expect(l.items.map((i) => i.buddyIndex)).toEqual([3]);
    expect(l.chip).toEqual({ x: 53, y: 94, w: 36, h: 20, count: 3, buddyIndexes: [0, 1, 2] });
    expect(l.width).toBe(125);
    expect(l.grip.x).toBe(8 + 81 + 14);
  });

  it("places the chip at the content's left when nobody is shown", () => {
    const l = layoutRow("small", [], [0, 1], true, "left");
    expect(l.chip).toMatchObject({ x: 8, y: 62 + 32, w: 36 });
    expect(l.width).toBe(Math.ceil(36 + 28 + 16));
  });
});

describe("grid mode", () => {
  it.each([
    // shown, rest, columns expected from x positions, width, height
    [0, 0, 244, 106 + 159 + 12],
    [3, 0, 436, 305],
    [8, 0, 564, 106 + 289 + 159 + 12 + 28],
    [9, 0, 692, 106 + 289 + 159 + 12 + 28],
  ])("%i shown", (n, _rest, width, height) => {
    const l = layoutGrid(range(n), [], "right");
    expect(l).toMatchObject({ mode: "grid", width, height, quiet: false, showNames: n > 0 });
  });

  it("fills 4 columns up to 8 figures and 5 above, rows one pitch apart", () => {
    const eight = layoutGrid(range(8), [], "left");
    expect(xs(eight)).toEqual([16, 144, 272, 400, 16, 144, 272, 400]);
    expect(ys(eight)).toEqual([106, 106, 106, 106, 395, 395, 395, 395]);
    const ten = layoutGrid(range(10), [], "left");
    expect(new Set(xs(ten)).size).toBe(5);
  });

  it("puts the chip after the last figure in its row", () => {
    const l = layoutOverlay({ buddies: working(11, true), size: "large", quiet: false, align: "left" });
    expect(l.items).toHaveLength(10);
    // last figure: column 4 of row 1 at x 12 + 516
    expect(l.chip).toEqual({ x: 12 + 642, y: 106 + 289 + 159 - 24, w: 36, h: 24, count: 2, buddyIndexes: [9, 10] });
    expect(l.width).toBe(Math.max(244, Math.ceil(678 + 28 + 24)));
    expect(l.grip).toEqual({ x: 12 + 678 + 14, y: 106 + (159 - 28) / 2, w: 14, h: 28 });
  });

  it("ignores quiet", () => {
    const l = layoutOverlay({ buddies: working(3, true), size: "large", quiet: true });
    expect(l.items).toHaveLength(4);
    expect(l.quiet).toBe(false);
  });
});

describe("heads mode", () => {
  it("six buddies at medium switch from row to one row of heads", () => {
    expect(layoutOverlay({ buddies: working(5), size: "medium", quiet: false }).mode).toBe("row");
    const l = layoutOverlay({ buddies: working(6), size: "medium", quiet: false, align: "right" });
    expect(l.mode).toBe("heads");
    expect(xs(l)).toEqual([14, 62, 110, 158, 206, 254]);
    expect(new Set(ys(l))).toEqual(new Set([110]));
    expect(l.pill).toEqual({ x: 8, y: 104, w: 324, h: 58 });
    expect(l.width).toBe(340);
    expect(l.height).toBe(104 + 58 + 6 + 16);
    expect(l.grip).toEqual({ x: 8 + 304, y: 104 + 6 + 8, w: 14, h: 28 });
    expect(l.chevron).toEqual({ x: 8, y: 76, w: 18, h: 18 });
  });

  it("seven heads at medium take two rows, four over three", () => {
    const l = layoutHeads("medium", range(7), [], false, "left");
    expect(xs(l)).toEqual([14, 62, 110, 158, 14, 62, 110]);
    expect(ys(l)).toEqual([110, 110, 110, 110, 162, 162, 162]);
    expect(l.pill).toEqual({ x: 8, y: 104, w: 6 + 188 + 14 + 14 + 6, h: 110 });
  });

  it("at small stays in one row without names, whatever the count", () => {
    const l = layoutHeads("small", range(8), [], false, "left");
    expect(new Set(ys(l))).toEqual(new Set([68]));
    expect(l.showNames).toBe(false);
    expect(l.pill!.h).toBe(48);
    expect(l.height).toBe(62 + 48 + 4);
    expect(byPlacement(l).every((i) => i.kind === "head" && i.w === 36)).toBe(true);
  });

  it("twelve buddies: ten heads and a head-sized chip after the last row", () => {
    const l = layoutOverlay({ buddies: working(11, true), size: "medium", quiet: false, align: "left" });
    expect(l.items).toHaveLength(10);
    expect(l.items.some((i) => i.buddyIndex === 11)).toBe(true);
    expect(l.chip).toEqual({ x: 8 + 248, y: 104 + 58, w: 44, h: 44, count: 2, buddyIndexes: [9, 10] });
    expect(l.pill!.w).toBe(292 + 14 + 14 + 6);
  });

  it("sizes the chip at least a head for ten or more hidden", () => {
    const l = layoutHeads(
      "small",
      range(6),
      range(12).map((i) => i + 6),
      false,
      "left",
    );
    expect(l.chip!.w).toBe(37);
    const m = layoutHeads(
      "medium",
      range(6),
      range(12).map((i) => i + 6),
      false,
      "left",
    );
    expect(m.chip!.w).toBe(44);
  });
});
