import { describe, expect, it, vi } from "vitest";
import type { CatalogueItem } from "./builtInCatalogue";
import {
  WHEEL_COMMIT_MS,
  WheelResize,
  baseItemGroups,
  catalogueLanding,
  drawnLanding,
  dropDecision,
  groupLabel,
} from "./decorEditing";
import { REFERENCE_W, deskAreas, referenceDepthOf, referenceFloorLine, referenceSpriteWidth } from "./referenceStage";

const PLANT: CatalogueItem = {
  key: "plant",
  name: "Plant",
  category: "plants",
  width: 0.6,
  widthPx: 100,
  heightPx: 160,
  rooms: [],
  pack: "base",
  anchor: "floor",
  layer: "object",
};

describe("where a dragged thing lands", () => {
  it.each([
    ["in the open", 0.5, 0.5, { x: 0.5, y: 0.5, problem: null }],
    [
      "past the right edge: clamped, and its picture would leave the stage",
      1.2,
      0.5,
      { x: 0.97, y: 0.5, problem: "outside" },
    ],
    ["below the front: clamped to the front", 0.5, 1.4, { x: 0.5, y: 0.96, problem: null }],
  ])("a catalogue thing %s", (_name, x, y, landing) =>
    expect(catalogueLanding({ ...PLANT, width: 1.2 }, x, y, 4)).toEqual(landing),
  );

  const desks = 4;
  const slot = deskAreas(desks)[1]!;
  const w = 0.5 * referenceSpriteWidth(desks);
  const onADesk = (x: number, y: number) =>
    deskAreas(desks).some((s) => {
      const px = x * REFERENCE_W;
      const line = referenceFloorLine(y);
      return px + w / 2 > s.x0 && px - w / 2 < s.x1 && line >= s.y0 && line <= s.y1;
    });

  it("keeps a drawn item where it is dropped off the desks", () => {
    expect(drawnLanding({ width: 0.5 }, 0.5, 0.9, desks)).toEqual({ x: 0.5, y: 0.9, problem: null });
  });

  it.each([
    ["near a desk's front: just in front of it", referenceDepthOf(slot.y1 - 3), "front"],
    ["in a desk's middle: just beside it", referenceDepthOf((slot.y0 + slot.y1) / 2), "beside"],
  ])("moves a drawn item dropped %s", (_name, y, where) => {
    const x = (slot.x0 + slot.x1) / 2 / REFERENCE_W;
    const landed = drawnLanding({ width: 0.5 }, x, y, desks);
    expect(landed.problem).toBeNull();
    expect(onADesk(landed.x, landed.y)).toBe(false);
    if (where === "front") {
      expect(landed.x).toBeCloseTo(x, 9);
      expect(referenceFloorLine(landed.y)).toBeCloseTo(slot.y1 + 2, 6);
    } else {
      expect(landed.y).toBeCloseTo(y, 9);
      const px = landed.x * REFERENCE_W;
      expect([slot.x0 - w / 2 - 2, slot.x1 + w / 2 + 2].some((c) => Math.abs(c - px) < 1e-6)).toBe(true);
    }
  });

  it("keeps a drawn item's point with no desks", () => {
    expect(drawnLanding({ width: 0.5 }, 0.4, 0.3, 0)).toEqual({ x: 0.4, y: 0.3, problem: null });
  });
});

describe("what a drop does", () => {
  const moved = { kind: "move" as const, rowId: "r1", item: PLANT, from: { x: 0.4, y: 0.5 } };
  it.each([
    [
      "a new thing in the open is placed",
      { kind: "new" as const, item: PLANT },
      { x: 0.5, y: 0.5, problem: null },
      false,
      { kind: "place", itemKey: "plant", x: 0.5, y: 0.5 },
    ],
    [
      "anything over the rail does nothing",
      { kind: "new" as const, item: PLANT },
      { x: 0.5, y: 0.5, problem: null },
      true,
      { kind: "none" },
    ],
    [
      "a spot with a problem is refused",
      moved,
      { x: 0.97, y: 0.5, problem: "outside" as const },
      false,
      { kind: "refuse", problem: "outside" },
    ],
    [
      "a moved thing at a new spot moves",
      moved,
      { x: 0.6, y: 0.5, problem: null },
      false,
      { kind: "move", rowId: "r1", x: 0.6, y: 0.5 },
    ],
    [
      "a moved thing put back where it stood sends nothing",
      moved,
      { x: 0.4, y: 0.5, problem: null },
      false,
      { kind: "none" },
    ],
  ])("%s", (_name, source, landing, overRail, decision) =>
    expect(dropDecision(source, landing, overRail)).toEqual(decision),
  );
});

describe("the base items' groups", () => {
  it.each([
    ["wall-art", "Wall art"],
    ["wall__art", "Wall art"],
    ["desk_-stuff", "Desk stuff"],
    ["plants", "Plants"],
  ])("%s reads %s", (category, label) => expect(groupLabel(category)).toBe(label));

  it("sorts the groups by label and merges categories that read the same", () => {
    const item = (key: string, category: string) => ({ key, category });
    const groups = baseItemGroups([
      item("a", "wall_art"),
      item("b", "plants"),
      item("c", "wall-art"),
      item("d", "books"),
    ]);
    expect(groups.map((g) => [g.label, g.items.map((i) => i.key)])).toEqual([
      ["Books", ["d"]],
      ["Plants", ["b"]],
      ["Wall art", ["a", "c"]],
    ]);
  });
});

describe("the wheel resize", () => {
  it("saves once, a while after the last turn", () => {
    vi.useFakeTimers();
    try {
      const commit = vi.fn();
      const wheel = new WheelResize(commit);
      for (let i = 0; i < 5; i++) {
        wheel.turned("r1");
        vi.advanceTimersByTime(WHEEL_COMMIT_MS - 50);
      }
      expect(commit).not.toHaveBeenCalled();
      vi.advanceTimersByTime(50);
      expect(commit.mock.calls).toEqual([["r1"]]);
      vi.advanceTimersByTime(5 * WHEEL_COMMIT_MS);
      expect(commit).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
    }
  });

  it("saves the first item at once when another is turned, and nothing after a cancel", () => {
    vi.useFakeTimers();
    try {
      const commit = vi.fn();
      const wheel = new WheelResize(commit);
      wheel.turned("r1");
      wheel.turned("r2");
      expect(commit.mock.calls).toEqual([["r1"]]);
      wheel.cancel();
      vi.advanceTimersByTime(WHEEL_COMMIT_MS * 2);
      expect(commit.mock.calls).toEqual([["r1"]]);
    } finally {
      vi.useRealTimers();
    }
  });
});
