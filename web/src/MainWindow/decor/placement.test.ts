import { describe, expect, it } from "vitest";
import { spriteWidthFor, stageGeometry } from "../stage/stageGeometry";
import { builtInCatalogue, type CatalogueItem } from "./builtInCatalogue";
import { clampPlacement, placementProblem, type PlacementProblem } from "./placement";
import { decorBox, deskAreas, referenceFloorLine, referenceSpriteWidth } from "./referenceStage";

const item = (key: string): CatalogueItem => builtInCatalogue().items.find((i) => i.key === key)!;

describe("the reference stage", () => {
  it("runs its floor from the wall line at 324 to 54 px above the bottom", () => {
    expect([referenceFloorLine(0), referenceFloorLine(0.5), referenceFloorLine(1)]).toEqual([324, 495, 666]);
  });

  it("fits sprites without the room stage's space below the plates", () => {
    expect(referenceSpriteWidth(3)).toBe(150);
    // Two rows need 26 px less between them here than on a 1280 × 720 room stage.
    expect(referenceSpriteWidth(8)).toBe(99.01);
    expect(referenceSpriteWidth(6)).toBe(99.01);
    expect(spriteWidthFor(8, stageGeometry(1280, 720, "greenhouse"))).toBe(79.36);
  });

  it("marks the area of each desk from its bubble to its plate", () => {
    // One desk of 150 in the middle; standing at depth 0.55 would lift its head above the wall line.
    expect(deskAreas(1)).toEqual([{ x0: 551.5, y0: 296, x1: 728.5, y1: 562.46 }]);
    expect(deskAreas(0)).toEqual([]);
    expect(deskAreas(10)).toHaveLength(10);
    expect(deskAreas(12)).toEqual(deskAreas(10));
  });

  it.each<[string, string, number, number, number, { left: number; top: number; width: number; height: number }]>([
    ["a plant in the middle", "ficus", 0.5, 0.5, 4, { left: 598.75, top: 495 - 189.375, width: 82.5, height: 189.375 }],
    [
      "a wall-standing cabinet stays at the wall",
      "arcade",
      0.25,
      0.9,
      4,
      { left: 320 - 41.25, top: 334.26 - 165, width: 82.5, height: 165 },
    ],
  ])("boxes %s", (_, key, x, y, desks, box) => {
    const got = decorBox(item(key), x, y, desks);
    for (const [k, v] of Object.entries(box)) expect(got[k as keyof typeof got]).toBeCloseTo(v, 9);
  });
});

describe("placement", () => {
  it.each<[string, string, number, number, PlacementProblem | null]>([
    ["in the middle", "ficus", 0.5, 0.5, null],
    ["at the limits", "floor_lamp", 0.03, 0.96, null],
    ["too far left", "ficus", 0.02, 0.5, "x"],
    ["too far right", "ficus", 0.98, 0.5, "x"],
    ["no x", "ficus", Number.NaN, 0.5, "x"],
    ["behind the wall", "ficus", 0.5, -0.01, "y"],
    ["off the front", "ficus", 0.5, 0.97, "y"],
    ["no depth", "ficus", 0.5, Number.NaN, "y"],
    // 150 px wide: its left edge would be at 38.4 − 75.
    ["a wide screen at the left edge", "tatami__folding_screen", 0.03, 0.5, "outside"],
    ["a wide screen near the right edge", "tatami__folding_screen", 0.95, 0.5, "outside"],
    ["a wide screen a little further in", "tatami__folding_screen", 0.9, 0.5, null],
  ])("%s", (_, key, x, y, problem) => {
    expect(placementProblem(item(key), x, y, 4)).toBe(problem);
  });

  it.each<[string, string, [number, number], [number, number]]>([
    ["inside stays", "ficus", [0.4, 0.5], [0.4, 0.5]],
    ["off the sides and the front", "ficus", [1.2, 1.5], [0.97, 0.96]],
    ["behind the wall", "ficus", [-1, -0.5], [0.03, 0]],
    ["a wall-standing item dropped at depth 0.5 stands at 0.03", "bookshelf", [0.5, 0.5], [0.5, 0.03]],
  ])("clamps: %s", (_, key, [x, y], want) => {
    const got = clampPlacement(item(key), x, y);
    expect([got.x, got.y]).toEqual(want);
  });
});
