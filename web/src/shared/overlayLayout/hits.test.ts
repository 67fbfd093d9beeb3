import { describe, expect, it } from "vitest";
import { badgeLabel, badgeWidth, gripBadgeRect, senderBadgeRect } from "./badges";
import { working } from "./fixtures";
import { hitAt, hitRects } from "./hits";
import { layoutOverlay } from "./layoutOverlay";
import type { LayoutHit, Rect } from "./records";

const hit = (x: number, y: number, w: number, h: number, pad: number): LayoutHit => ({
  kind: "grip",
  rect: { x, y, w, h },
  pad,
});
const rects = (width: number, height: number, ...hits: LayoutHit[]) => hitRects({ width, height, hits });
const overlap = (a: Rect, b: Rect) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

describe("hitRects", () => {
  it("two hits 6 apart with pads 4 keep 3 each on the facing side and just touch", () => {
    const [a, b] = rects(200, 200, hit(20, 20, 10, 10, 4), hit(36, 20, 10, 10, 4));
    expect(a).toEqual({ x: 16, y: 16, w: 17, h: 18 });
    expect(b).toEqual({ x: 33, y: 16, w: 17, h: 18 });
  });

  it("limits stacked hits on their facing edges", () => {
    const [upper, lower] = rects(200, 200, hit(20, 20, 10, 10, 5), hit(20, 32, 10, 10, 5));
    expect(upper!.y + upper!.h).toBe(31);
    expect(lower!.y).toBe(31);
  });

  it("gives no pad towards an edge the hit touches and trims one that pokes out", () => {
    const [atLeft, pastRight, pastTop] = rects(
      100,
      100,
      hit(0, 40, 10, 10, 6),
      hit(95, 40, 10, 10, 6),
      hit(40, -4, 10, 10, 2),
    );
    expect(atLeft).toEqual({ x: 0, y: 34, w: 16, h: 22 });
    expect(pastRight).toEqual({ x: 89, y: 34, w: 11, h: 22 });
    expect(pastTop).toEqual({ x: 38, y: 0, w: 14, h: 8 });
  });

  it("leaves pads alone where the hits themselves overlap", () => {
    const [a, b] = rects(100, 100, hit(10, 10, 20, 20, 4), hit(20, 20, 20, 20, 4));
    expect(a).toEqual({ x: 6, y: 6, w: 28, h: 28 });
    expect(b).toEqual({ x: 16, y: 16, w: 28, h: 28 });
  });

  it("keeps every padded target of a crowded real layout inside the window and apart", () => {
    const l = layoutOverlay({
      buddies: working(11, true),
      size: "small",
      quiet: false,
      notice: { buddyIndex: 11, text: "on my way" },
    });
    const out = hitRects(l);
    expect(out).toHaveLength(l.hits.length);
    out.forEach((r) => {
      expect(r.x).toBeGreaterThanOrEqual(0);
      expect(r.y).toBeGreaterThanOrEqual(0);
      expect(r.x + r.w).toBeLessThanOrEqual(l.width);
      expect(r.y + r.h).toBeLessThanOrEqual(l.height);
    });
    for (let i = 0; i < out.length; i++) {
      for (let j = i + 1; j < out.length; j++) {
        if (overlap(out[i]!, out[j]!)) expect(overlap(l.hits[i]!.rect, l.hits[j]!.rect)).toBe(true);
      }
    }
  });
});

describe("hit list order and pads", () => {
  it.each([
    [
      "small",
      "desk",
      [
        ["item", 6],
        ["grip", 7],
        ["chevron", 5],
      ],
    ],
    [
      "medium",
      "desk",
      [
        ["item", 4],
        ["grip", 7],
        ["chevron", 5],
      ],
    ],
    [
      "small",
      "bar",
      [
        ["item", 4],
        ["grip", 0],
        ["pill", 0],
      ],
    ],
    [
      "small",
      "stack",
      [
        ["item", 4],
        ["grip", 0],
        ["pill", 0],
      ],
    ],
  ] as const)("%s %s", (size, style, expected) => {
    const l = layoutOverlay({ buddies: working(1), size, quiet: false, style });
    expect(l.hits.map((h) => [h.kind, h.pad])).toEqual(expected);
  });

  it("heads carry pad 4 and the chip hit carries the chip", () => {
    const l = layoutOverlay({ buddies: working(12), size: "small", quiet: false });
    expect(l.mode).toBe("heads");
    expect(new Set(l.hits.filter((h) => h.kind === "item").map((h) => h.pad))).toEqual(new Set([4]));
    const chipHit = l.hits.find((h) => h.kind === "chip");
    expect(chipHit).toMatchObject({ pad: 4, chip: l.chip });
  });
});

describe("hitAt", () => {
  const l = layoutOverlay({ buddies: working(2), size: "small", quiet: false });
  it.each([
    [null, null],
    [-1, null],
    [l.hits.length, null],
    [0.5, null],
    [0, l.hits[0]],
    [l.hits.length - 1, l.hits.at(-1)],
  ])("index %o", (index, expected) => {
    expect(hitAt(l, index)).toBe(expected);
  });
});

describe("badges", () => {
  it.each([
    ["1", 16],
    ["12", 20],
    ["99+", 26],
  ])("%s is %i wide", (label, width) => {
    expect(badgeWidth(label)).toBe(width);
  });

  it("labels counts above 99 as 99+", () => {
    expect([badgeLabel(7), badgeLabel(99), badgeLabel(100)]).toEqual(["7", "99", "99+"]);
  });

  it("puts the grip badge over the grip's top right", () => {
    expect(gripBadgeRect({ x: 100, y: 50, w: 14, h: 28 }, "12")).toEqual({ x: 102, y: 42, w: 20, h: 16 });
  });

  it.each([
    ["head", { x: 100 - 0.55 * 20, y: 46 }],
    ["sprite", { x: 100 - 0.7 * 20, y: 50 + 40 - 16 + 2 }],
  ] as const)("puts a sender badge on a %s", (kind, at) => {
    expect(senderBadgeRect({ kind, x: 60, y: 50, w: 40, h: 40 }, "12")).toEqual({ ...at, w: 20, h: 16 });
  });
});
