import { describe, expect, it } from "vitest";
import { builtInCatalogue } from "./builtInCatalogue";
import { drawingOrder, floorPointAt, sceneRect, stageFloor, type DrawingEntry } from "./scene";

const item = (key: string) => builtInCatalogue().items.find((i) => i.key === key)!;

describe("a stage's floor", () => {
  const open = stageFloor(1280, 720, 150);
  const narrowing = stageFloor(1280, 720, 150, { wall: [89.6, 1190.4], front: [0, 1280] });

  it("lies between the wall line at 45 % and 80 px above the bottom", () => {
    expect(open).toEqual({ wallY: 324, frontY: 640, wallEdges: [0, 1280], frontEdges: [0, 1280], deskWidth: 150 });
  });

  it.each<[string, ReturnType<typeof stageFloor>, [number, number], { x: number; y: number }]>([
    ["the middle", open, [640, 482], { x: 0.5, y: 0.5 }],
    ["above the wall line counts as the wall", narrowing, [89.6, 100], { x: 0, y: 0 }],
    ["below the front counts as the front", narrowing, [320, 700], { x: 0.25, y: 1 }],
    ["halfway back, where the floor is narrower", narrowing, [44.8, 482], { x: 0, y: 0.5 }],
    [
      "edges that meet give the middle",
      stageFloor(1280, 720, 150, { wall: [600, 600], front: [600, 600] }),
      [10, 482],
      { x: 0.5, y: 0.5 },
    ],
  ])("under the pointer: %s", (_, floor, [px, py], want) => {
    const got = floorPointAt(floor, px, py);
    expect(got.x).toBeCloseTo(want.x, 9);
    expect(got.y).toBeCloseTo(want.y, 9);
  });

  it("stands an item with its feet at its floor point, sized by the desks", () => {
    expect(sceneRect(item("ficus"), 0.5, 0.5, open)).toEqual({
      left: 640 - 41.25,
      top: 482 - 189.375,
      width: 82.5,
      height: 189.375,
      feetX: 640,
      feetY: 482,
      depth: 0.5,
      layer: "object",
    });
    const shelf = sceneRect(item("bookshelf"), 0, 0.8, narrowing, 1);
    expect([shelf.depth, shelf.feetY]).toEqual([0.03, expect.closeTo(324 + 0.03 * 316, 9)]);
    expect(shelf.feetX).toBeCloseTo(89.6 * 0.97, 9);
    expect(sceneRect(item("ficus"), 0.5, 0.5, open, 1.5).width).toBeCloseTo(123.75, 9);
  });
});

describe("drawing order", () => {
  const e = (
    key: string,
    kind: DrawingEntry["kind"],
    feetY: number,
    z?: number,
    layer?: DrawingEntry["layer"],
  ): DrawingEntry => ({ key, kind, feetY, z, layer });

  it("draws rugs first, then by feet, decor behind people at equal feet, then by stored order and key", () => {
    const entries = [
      e("p:me", "person", 500),
      e("d:lamp", "decor", 500, 3),
      e("d:rug-b", "decor", 600, 1, "under"),
      e("d:plant", "decor", 500, 1),
      e("p:ana", "person", 420),
      e("d:rug-a", "decor", 300, 1, "under"),
      e("d:fern", "decor", 500, 1),
      e("d:cat", "decor", 450),
    ];
    expect(drawingOrder(entries).map((x) => x.key)).toEqual([
      "d:rug-a",
      "d:rug-b",
      "p:ana",
      "d:cat",
      "d:fern",
      "d:plant",
      "d:lamp",
      "p:me",
    ]);
    expect(entries[0]!.key).toBe("p:me");
  });
});
