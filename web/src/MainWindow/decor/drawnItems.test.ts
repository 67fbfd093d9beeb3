import { describe, expect, it } from "vitest";
import {
  DRAWN_ITEM_TEXTS,
  drawnItemName,
  drawnItemRefusal,
  drawnScaleRange,
  ideaText,
  placedScale,
  readDrawnItemRow,
  scaleFromSlider,
  shelfTiles,
  sliderFromScale,
  wheelScale,
} from "./drawnItems";
import { decorCount } from "./limits";

const BASE = "http://127.0.0.1:54321/storage/v1/object/public/room-decor";

describe("a drawn item's record", () => {
  it("reads a row into a catalogue item and a shelf entry", () => {
    const read = readDrawnItemRow(
      { id: "i1", name: "  Tiny   lamp ", width: 0.4, width_px: 300, height_px: 420, created_by: "u1" },
      BASE,
    )!;
    expect(read.item).toEqual({
      key: "custom:i1",
      name: "Tiny lamp",
      category: "custom",
      width: 0.4,
      widthPx: 300,
      heightPx: 420,
      rooms: [],
      pack: "custom",
      anchor: "floor",
      layer: "object",
      customId: "i1",
      spriteUrl: `${BASE}/i1/v1/sprite.png`,
      iconUrl: `${BASE}/i1/v1/icon.png`,
    });
    expect(read.shelf).toEqual({
      id: "i1",
      name: "Tiny lamp",
      width: 0.4,
      iconUrl: `${BASE}/i1/v1/icon.png`,
      spriteUrl: `${BASE}/i1/v1/sprite.png`,
      createdBy: "u1",
    });
  });

  it.each<
    [
      string,
      Record<string, unknown>,
      Partial<{ width: number; widthPx: number; heightPx: number; spriteUrl: string; iconUrl: string; name: string }>,
    ]
  >([
    ["defaults for missing sizes", {}, { width: 0.5, widthPx: 240, heightPx: 240, name: "My item" }],
    ["a width below the range", { width: 0.05 }, { width: 0.2 }],
    ["a width above the range", { width: 3 }, { width: 0.95 }],
    [
      "absolute addresses kept",
      { sprite_path: "https://cdn.example/s.png", icon_path: "/local/i.png" },
      { spriteUrl: "https://cdn.example/s.png", iconUrl: "/local/i.png" },
    ],
    [
      "data and blob addresses kept",
      { sprite_path: "data:image/png;base64,AA", icon_path: "blob:x" },
      { spriteUrl: "data:image/png;base64,AA", iconUrl: "blob:x" },
    ],
    [
      "a relative path is in the bucket",
      { sprite_path: "i1/v2/sprite.png" },
      { spriteUrl: `${BASE}/i1/v1/sprite.png` },
    ],
  ])("%s", (_, over, want) => {
    expect(readDrawnItemRow({ id: "i1", ...over }, BASE)!.item).toMatchObject(want);
  });

  it("needs an id", () => {
    expect(readDrawnItemRow({ name: "Lamp" }, BASE)).toBeNull();
    expect(readDrawnItemRow(null, BASE)).toBeNull();
  });
});

describe("scaling a placed drawn item", () => {
  it.each<[number, { min: number; max: number }]>([
    [0.95, { min: 0.5, max: 1 }],
    [0.4, { min: 0.5, max: 1.6 }],
    [0.2, { min: 1, max: 1.6 }],
    // Narrower than any drawn item can be: the low end only.
    [0.1, { min: 2, max: 2 }],
  ])("width %d", (width, range) => {
    const got = drawnScaleRange(width);
    expect(got.min).toBeCloseTo(range.min, 9);
    expect(got.max).toBeCloseTo(range.max, 9);
  });

  it("defaults a missing scale to 1", () => {
    expect([placedScale(undefined), placedScale(null), placedScale(0), placedScale(1.3)]).toEqual([1, 1, 1, 1.3]);
  });

  const range = drawnScaleRange(0.4);
  it.each<[string, number, number, number]>([
    ["a small turn", 1, 100, Math.exp(-0.15)],
    ["a long turn counts as 300", 1, 1000, Math.exp(-0.45)],
    ["turning back grows it", 1, -300, Math.exp(0.45)],
    ["kept within the range", 1.5, -300, 1.6],
    ["and at its low end", 0.6, 300, 0.5],
  ])("by the wheel: %s", (_, scale, delta, want) => {
    expect(wheelScale(scale, delta, range)).toBeCloseTo(want, 9);
  });

  it("maps a slider linearly onto the range and back", () => {
    expect(scaleFromSlider(0.5, range)).toBeCloseTo(1.05, 9);
    expect(sliderFromScale(1.05, range)).toBeCloseTo(0.5, 9);
    expect([scaleFromSlider(0, range), scaleFromSlider(1, range)]).toEqual([0.5, 1.6]);
    expect(sliderFromScale(2, { min: 2, max: 2 })).toBe(0);
  });
});

describe("naming a drawn item", () => {
  it.each<[string, unknown, unknown, string]>([
    ["a given name, tidied", "  A   red\tlamp  ", "", "A red lamp"],
    ["cut to 30 characters", "x".repeat(40), "", "x".repeat(30)],
    ["from the idea without its article", "", "the cosy reading nook", "Cosy reading nook"],
    ["from the idea, an 'an'", null, "an owl lamp", "Owl lamp"],
    ["a word that only starts like an article", null, "another lamp", "Another lamp"],
    ["from a long idea, cut first", "   ", "a " + "b".repeat(40), "B".padEnd(28, "b")],
    ["nothing to go on", undefined, "   ", "My item"],
  ])("%s", (_, name, idea, want) => {
    expect(drawnItemName(name, idea)).toBe(want);
  });

  it("collapses an idea and cuts it to 60 characters", () => {
    expect(ideaText("  a  lamp\n shaped   like a cat ")).toBe("a lamp shaped like a cat");
    expect([...ideaText("🐱".repeat(70))]).toHaveLength(60);
  });
});

describe("making another drawn item", () => {
  it.each<[string, string | null, boolean, number, string | null]>([
    ["no room", null, true, 0, "no_room"],
    ["not allowed to decorate", "r1", false, 0, "no_access"],
    ["12 items already", "r1", true, 12, "capped"],
    ["11 items", "r1", true, 11, null],
  ])("%s", (_, room, can, count, refusal) => {
    expect(drawnItemRefusal(room, can, count)).toBe(refusal);
  });

  it("says how to make room at the cap", () => {
    expect(DRAWN_ITEM_TEXTS.capped).toBe("This room has 12 items. Delete one to make room.");
  });

  it("offers the make tile first only when making is allowed", () => {
    const entry = readDrawnItemRow({ id: "i1" }, BASE)!.shelf;
    expect(shelfTiles([entry], true)).toEqual([{ kind: "create" }, { kind: "item", entry }]);
    expect(shelfTiles([entry], false)).toEqual([{ kind: "item", entry }]);
  });
});

describe("counting placed decor", () => {
  it.each<[number, { full: boolean; remaining: number }]>([
    [0, { full: false, remaining: 24 }],
    [23, { full: false, remaining: 1 }],
    [24, { full: true, remaining: 0 }],
    [30, { full: true, remaining: 0 }],
  ])("%i pieces", (count, want) => {
    expect(decorCount(count)).toEqual({ count, max: 24, ...want });
  });
});
