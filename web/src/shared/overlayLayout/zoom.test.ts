import { describe, expect, it } from "vitest";
import { layoutBar } from "./barStack";
import { layoutRow } from "./deskModes";
import { applyZoom, clampZoom, zoomByDrag, zoomByWheel, zoomFromStorage } from "./zoom";

describe("clampZoom", () => {
  it.each([
    ["a 600-high layout cannot zoom above 1", 1.5, 300, 600, 1],
    ["a 100 × 100 layout stops at 2", 5, 100, 100, 2],
    ["a layout too large for 900 × 600 still gets 0.7", 1, 2000, 2000, 0.7],
    ["the window limit caps between the bounds", 1, 1000, 700, 0.86],
    ["below the floor", 0.2, 100, 100, 0.7],
    ["not a number", Number.NaN, 100, 100, 1],
    ["infinite", Number.POSITIVE_INFINITY, 100, 100, 1],
    ["rounded to two decimals", 1.234, 100, 100, 1.23],
    ["an empty layout counts as 1 × 1", 1.5, 0, 0, 1.5],
  ])("%s", (_name, zoom, width, height, expected) => {
    expect(clampZoom(zoom, { width, height })).toBe(expected);
  });
});

describe("zoomFromStorage", () => {
  it.each([
    ["2.5", 1],
    ["abc", 1],
    [null, 1],
    [undefined, 1],
    ["", 1],
    ["0.69", 1],
    ["0.7", 0.7],
    ["1.25", 1.25],
    ["2", 2],
  ])("%o reads as %o", (text, zoom) => {
    expect(zoomFromStorage(text)).toBe(zoom);
  });
});

describe("zoomByWheel and zoomByDrag", () => {
  const base = { width: 300, height: 118 };

  it("a wheel step of 100 divides by e and clamps; a step back enlarges", () => {
    expect(zoomByWheel(1, 100, base)).toBe(0.7);
    expect(zoomByWheel(1.5, 20, base)).toBe(Math.round(1.5 * Math.exp(-0.2) * 100) / 100);
    expect(zoomByWheel(1, -50, base)).toBe(1.65);
  });

  it.each([
    ["away from a top-left anchor", "left", "down", 100, 0, 1.29],
    ["away from a top-right anchor", "right", "down", -100, 0, 1.29],
    ["towards a top-right anchor", "right", "down", 100, 0, 0.71],
    ["up, away from a bottom anchor", "left", "up", 0, -50, 1.06],
    ["down, towards a bottom anchor", "left", "up", 0, 50, 0.94],
  ] as const)("dragging %s", (_name, align, dock, dx, dy, zoom) => {
    expect(zoomByDrag({ zoom0: 1, dx, dy, base, align, dock })).toBe(zoom);
  });
});

describe("applyZoom", () => {
  it("returns the layout itself at 1", () => {
    const l = layoutRow("small", [0], [], false, "right");
    expect(applyZoom(l, 1)).toBe(l);
  });

  it("scales a bar whole, keeping the label's font", () => {
    const l = layoutBar("medium", [0, 1], [2], false, "down", "Studio", { focus: true, help: false });
    const z = applyZoom(l, 1.5);
    expect([z.width, z.height]).toEqual([Math.ceil(l.width * 1.5), Math.ceil(l.height * 1.5)]);
    expect(z.grip).toEqual({ x: l.grip.x * 1.5, y: l.grip.y * 1.5, w: 21, h: l.grip.h * 1.5 });
    expect(z.label).toEqual({ ...l.label!, x: l.label!.x * 1.5, y: 30, w: 75, h: 57 });
    expect(z.actions[0]!.w).toBe(78 * 1.5);
    expect(z.hits.map((h) => h.rect)).toEqual(
      [...z.items, z.chip!, z.actions[0]!, z.grip, z.pill!].map(({ x, y, w, h }) => ({ x, y, w, h })),
    );
  });

  it.each([
    // align, zoom: grip x, grip y, chevron x, chevron y, width, height
    ["right", 2, 542, 162, 528, 94, 600, 236],
    ["left", 2, 30, 162, 26, 94, 600, 236],
    ["left", 0.7, 19.6, 47.6, 15.6, 13.4, 210, 83],
  ] as const)(
    "a desk aligned %s at %s keeps grip and chevron at their own size",
    (align, zoom, gx, gy, cx, cy, width, height) => {
      const l = layoutRow("small", [], [], false, align); // grip 278|22,74; chevron 264|18,34; 300 × 118
      const z = applyZoom(l, zoom);
      expect(z.grip.x).toBeCloseTo(gx);
      expect(z.grip.y).toBeCloseTo(gy);
      expect([z.grip.w, z.grip.h]).toEqual([14, 28]);
      expect(z.chevron!.x).toBeCloseTo(cx);
      expect(z.chevron!.y).toBeCloseTo(cy);
      expect([z.chevron!.w, z.chevron!.h]).toEqual([18, 18]);
      expect([z.width, z.height]).toEqual([width, height]);
    },
  );

  it("keeps the chevron at least 5 from the top and left when shrinking", () => {
    const l = layoutRow("small", [], [], false, "right");
    const z = applyZoom({ ...l, chevron: { ...l.chevron!, x: 4, y: 2 } }, 0.7);
    expect(z.chevron).toMatchObject({ x: 5, y: 5 });
  });

  it("scales desk figures and bubbles and rebuilds the hits from them", () => {
    const l = layoutRow("medium", [0, 1], [], false, "left");
    const withBubble = { ...l, bubbles: [{ buddyIndex: 0, x: 10, y: 10, w: 128, h: 90 }] };
    const z = applyZoom(withBubble, 1.5);
    expect(z.items[0]).toMatchObject({ x: l.items[0]!.x * 1.5, w: 132, h: 174 });
    expect(z.bubbles[0]).toEqual({ buddyIndex: 0, x: 15, y: 15, w: 192, h: 135 });
    expect(z.hits.find((h) => h.kind === "bubble")!.rect).toEqual({ x: 15, y: 15, w: 192, h: 135 });
    expect(z.label).toBeNull();
  });
});
