import { describe, expect, it } from "vitest";
import { crew } from "./fixtures";
import { layoutOverlay } from "./layoutOverlay";
import type { OverlayLayout } from "./records";

const bubbleXs = (l: OverlayLayout) => l.bubbles.map((b) => b.x);

function expectSpreadInside(l: OverlayLayout) {
  const rows = new Map<number, number[][]>();
  for (const b of l.bubbles) rows.set(b.y, [...(rows.get(b.y) ?? []), [b.x, b.x + b.w]]);
  for (const row of rows.values()) {
    row.sort((a, b) => a[0]! - b[0]!);
    row.forEach(([x, r], i) => {
      expect(x).toBeGreaterThanOrEqual(0);
      expect(r).toBeLessThanOrEqual(l.width);
      if (i > 0) expect(x! - row[i - 1]![1]!).toBeGreaterThanOrEqual(6);
    });
  }
}

describe("status bubbles", () => {
  it("pushes two stuck neighbours at medium apart and back inside the window", () => {
    const l = layoutOverlay({
      buddies: crew(["needs_hand", "needs_hand"]),
      size: "medium",
      quiet: false,
      align: "right",
    });
    // sprites at 84 and 176: centred bubbles would start at 64 and 156
    expect(l.bubbles).toEqual([
      { buddyIndex: 0, x: 38, y: 10, w: 128, h: 90 },
      { buddyIndex: 1, x: 172, y: 10, w: 128, h: 90 },
    ]);
  });

  it("centres a lone bubble over its figure, 4 above it", () => {
    const l = layoutOverlay({
      buddies: crew(["working", "celebrating"]),
      size: "medium",
      quiet: false,
      align: "right",
    });
    const figure = l.items.find((i) => i.buddyIndex === 1)!;
    expect(l.bubbles).toEqual([{ buddyIndex: 1, x: figure.x + 44 - 64, y: figure.y - 94, w: 128, h: 90 }]);
  });

  it("never appears at size small", () => {
    const l = layoutOverlay({
      buddies: crew(["needs_hand", "celebrating", "needs_hand"]),
      size: "small",
      quiet: false,
    });
    expect(l.showNames).toBe(false);
    expect(l.bubbles).toEqual([]);
  });

  it("in the grid, covers every known status except away, 112 wide", () => {
    const l = layoutOverlay({
      buddies: crew(["working", "away", "celebrating"]),
      size: "large",
      quiet: false,
      align: "left",
    });
    expect(l.bubbles.map((b) => [b.buddyIndex, b.w])).toEqual([
      [2, 112],
      [0, 112],
    ]);
    expectSpreadInside(l);
  });

  it("keeps a row too crowded to spread inside the window, the last ones stacked at the edge", () => {
    const l = layoutOverlay({
      buddies: crew(["needs_hand", "celebrating", "needs_hand", "celebrating", "working", "working"]),
      size: "medium",
      quiet: false,
      align: "left",
    });
    expect(l.mode).toBe("heads");
    expect(l.width).toBe(340);
    // heads of 0, 2, 1, 3 centred at 36, 84, 132, 180: four 128-wide bubbles cannot fit in 340
    expect(l.bubbles.map((b) => b.buddyIndex)).toEqual([0, 2, 1, 3]);
    expect(bubbleXs(l)).toEqual([0, 134, 212, 212]);
  });

  it("adds a bubble hit after the figures for each bubble", () => {
    const l = layoutOverlay({ buddies: crew(["working", "needs_hand"]), size: "medium", quiet: false });
    expect(l.hits.map((h) => h.kind)).toEqual(["item", "item", "bubble", "grip", "chevron"]);
    expect(l.hits[2]).toMatchObject({ buddyIndex: 1, pad: 2 });
  });
});
