import { describe, expect, it } from "vitest";
import { clampBubbleCentre, fanAims, stackRanks, tailOffset } from "./barBubbles";

describe("bar bubble placement", () => {
  it.each([
    [[100], [100]],
    [
      [100, 150],
      [52, 198],
    ],
    [
      [100, 150, 200],
      [4, 150, 296],
    ],
  ])("fans %j out to %j", (centres, aims) => {
    expect(fanAims(centres)).toEqual(aims);
  });

  it.each([
    // aim, width, window → centre
    [4, 100, 400, 56],
    [396, 100, 400, 344],
    [200, 100, 400, 200],
    // Wider than the window: the left edge stays in.
    [200, 500, 400, 256],
  ])("clamps a bubble aimed at %d (width %d) into a %d window at %d", (aim, width, win, centre) => {
    expect(clampBubbleCentre(aim, width, win)).toBe(centre);
  });

  it("keeps the tail 12 inside the bubble while pointing at the head", () => {
    expect(tailOffset(103, 66, 120)).toBe(37);
    expect(tailOffset(103, 246, 120)).toBe(-48);
    expect(tailOffset(300, 246, 120)).toBe(48);
    expect(tailOffset(100, 90, 20)).toBe(0);
  });

  it("ranks unknown change times first and later changes on top", () => {
    const times: Record<string, number | null> = { a: 3000, b: null, c: 1000, d: null };
    const ranks = stackRanks(["a", "b", "c", "d"], (id) => times[id] ?? null);
    expect([...ranks.entries()].sort((x, y) => x[1] - y[1]).map(([id]) => id)).toEqual(["b", "d", "c", "a"]);
  });
});
