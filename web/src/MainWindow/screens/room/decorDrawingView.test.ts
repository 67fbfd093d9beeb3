import { describe, expect, it } from "vitest";
import { builtInCatalogue } from "../../decor/builtInCatalogue";
import type { PlacedDecorRow } from "../../decor/decorRows";
import { readDrawnItemRow } from "../../decor/drawnItems";
import { placedThings } from "../../decor/placedDecor";
import { depthOrder, stageFloor } from "../../decor/scene";
import { decorDrawingView } from "./decorDrawingView";

const row = (id: string, patch: Partial<PlacedDecorRow>): PlacedDecorRow => ({
  id,
  room_id: "r",
  item_key: null,
  custom_item_id: null,
  x: 0.5,
  y: 0.5,
  z: 1,
  scale: 1,
  placed_by: null,
  placed_at: "",
  ...patch,
});

const floor = stageFloor(1280, 720, 100);
const lamp = readDrawnItemRow(
  { id: "i1", name: "Cat lamp", width: 0.4, width_px: 240, height_px: 300 },
  "https://x/rd",
)!;
const rows = [
  row("plant", { item_key: "ficus", y: 0.8 }),
  row("rug", { item_key: "snowy_cabin__fur_rug", y: 0.9 }),
  row("tmp-op-1", { custom_item_id: "i1", y: 0.2, scale: 1.5 }),
  row("gone", { item_key: "no_such_thing" }),
];
const placed = placedThings(rows, [lamp], builtInCatalogue(), floor);
const order = depthOrder([
  ...placed.map((p) => ({ key: `d:${p.id}`, kind: "decor" as const, layer: p.layer, feetY: p.rect.feetY, z: p.row.z })),
  { key: "u-me", kind: "person", feetY: 500 },
]);

describe("the decor drawing", () => {
  it("draws each known thing at its rectangle, stacked by the stage's order, with its kind in its classes", () => {
    const view = decorDrawingView({ placed, order, load: "ready", loadError: null, notice: null });
    expect(view.status).toBe("shown");
    expect(view.things.map((t) => [t.id, t.className, t.box.zIndex])).toEqual([
      ["rug", "decor-thing is-under", 1],
      ["tmp-op-1", "decor-thing is-custom is-pending", 2],
      ["plant", "decor-thing", 4],
    ]);
    const drawnLamp = view.things[1]!;
    // 0.4 desks of 100 px at 1.5 times, by its picture's shape.
    expect(drawnLamp.box.width).toBeCloseTo(60, 9);
    expect(drawnLamp.box.height).toBeCloseTo(75, 9);
    expect(drawnLamp.picture).toBe("https://x/rd/i1/v1/sprite.png");
    expect(view.things[2]!.picture).toMatch(/\/decor\/v1\/items\/ficus\.webp$/);
  });

  it.each([
    ["loading", "loading", null, null, "loading", null, null],
    ["empty", "ready", null, null, "empty", null, null],
    [
      "an error with its text, not repeated as a notice",
      "error",
      "You're not in this room.",
      "You're not in this room.",
      "error",
      "You're not in this room.",
      null,
    ],
    ["a notice", "ready", null, "That spot is taken by a desk.", "empty", null, "That spot is taken by a desk."],
  ] as const)("%s", (_, load, loadError, notice, status, error, shownNotice) => {
    const view = decorDrawingView({ placed: [], order: new Map(), load, loadError, notice });
    expect([view.status, view.error, view.notice]).toEqual([status, error, shownNotice]);
  });

  it("places nothing while the stage has no floor", () => {
    expect(placedThings(rows, [lamp], builtInCatalogue(), null)).toEqual([]);
  });
});
