import { describe, expect, it } from "vitest";
import type { MadeItem } from "../../backend/decorFacade";
import { builtInCatalogue } from "../../decor/builtInCatalogue";
import { OFF_FLOOR_TEXT, catalogueLanding } from "../../decor/decorEditing";
import type { PlacedDecorRow } from "../../decor/decorRows";
import { makePlacedDecorRow } from "../../../testing/factories";
import { readDrawnItemRow, type ShelfEntry } from "../../decor/drawnItems";
import { placedThings } from "../../decor/placedDecor";
import { decorKey, stageFloor } from "../../decor/scene";
import {
  GHOST_TEXT_LIFT_PX,
  HIT_MIN_PX,
  dragLanding,
  editableThings,
  floorOutline,
  ghostView,
  railView,
} from "./decorateView";

const catalogue = builtInCatalogue();
const item = (key: string) => catalogue.items.find((i) => i.key === key)!;
const floor = stageFloor(1000, 600, 100, { wall: [100, 900], front: [0, 1000] });
const lamp: MadeItem = readDrawnItemRow(
  { id: "lamp", name: "Cat lamp", width: 0.4, width_px: 240, height_px: 300, created_by: "maya" },
  "https://x/room-decor",
)!;

const row = (id: string, patch: Partial<PlacedDecorRow>) => makePlacedDecorRow({ id, ...patch });

describe("the things decorate mode draws", () => {
  const placed = placedThings(
    [
      row("bot", { item_key: "robot_vacuum", x: 0.2, y: 0.9 }),
      row("ficus", { item_key: "ficus", x: 0.5, y: 0.2 }),
      row("lamp-row", { custom_item_id: "lamp", x: 0.7, y: 0.6, scale: 1.2 }),
      row("tmp-op-3", { item_key: "beanbag", x: 0.8, y: 0.4 }),
    ],
    [lamp],
    catalogue,
    floor,
  );
  const order = new Map([
    [decorKey("ficus"), 1],
    [decorKey("tmp-op-3"), 2],
    [decorKey("lamp-row"), 3],
    [decorKey("bot"), 4],
  ]);
  const things = editableThings({ placed, order, selected: "lamp-row", moving: "ficus", dropped: "bot" });
  const byId = (id: string) => things.find((t) => t.id === id)!;

  it("stacks them by the scene's order and marks each one's state", () => {
    expect(things.map((t) => [t.id, t.className])).toEqual([
      ["ficus", "decor-thing is-editable is-moving"],
      ["tmp-op-3", "decor-thing is-pending is-editable"],
      ["lamp-row", "decor-thing is-custom is-editable is-selected"],
      ["bot", "decor-thing is-editable is-dropped"],
    ]);
    expect(things.map((t) => [t.confirmed, t.resizable])).toEqual([
      [true, false],
      [false, false],
      [true, true],
      [true, false],
    ]);
  });

  it("gives a small thing a hit area of the smallest target, centred on it", () => {
    const bot = byId("bot");
    expect(bot.box.height).toBeLessThan(HIT_MIN_PX);
    expect(bot.hit.height).toBe(HIT_MIN_PX);
    expect(bot.hit.width).toBe(Math.max(HIT_MIN_PX, bot.box.width));
    expect(bot.hit.top + bot.hit.height / 2).toBeCloseTo(bot.box.top + bot.box.height / 2);
    expect(bot.hit.left + bot.hit.width / 2).toBeCloseTo(bot.box.left + bot.box.width / 2);
    const ficus = byId("ficus");
    const { left, top, width, height } = ficus.box;
    for (const [got, want] of [
      [ficus.hit.left, left],
      [ficus.hit.top, top],
      [ficus.hit.width, width],
      [ficus.hit.height, height],
    ])
      expect(got).toBeCloseTo(want!);
  });

  it("outlines the floor from its smaller left edge to its larger right edge, wall line to front", () => {
    expect(floorOutline(floor)).toEqual({ left: 0, top: 270, width: 1000, height: 250 });
    expect(floorOutline(stageFloor(800, 400, 90, { wall: [0, 820], front: [40, 760] }))).toEqual({
      left: 0,
      top: 180,
      width: 820,
      height: 140,
    });
  });
});

describe("a drag's landing and ghost", () => {
  it("adds the pointer offset of a moved thing, and lands a drawn one off the desks without refusing it", () => {
    const ficus = item("ficus");
    const move = {
      source: { kind: "move" as const, rowId: "f", item: ficus, from: { x: 0.3, y: 0.3 } },
      offset: { x: 0.05, y: -0.1 },
      scale: 1,
    };
    const moved = dragLanding(move, { x: 0.25, y: 0.4 }, 5);
    expect([moved.x, moved.y, moved.problem]).toEqual([expect.closeTo(0.3), expect.closeTo(0.3), null]);
    const drawn = { source: { kind: "new" as const, item: lamp.item }, offset: { x: 0, y: 0 }, scale: 1 };
    // The middle of a three-desk room is on its middle desk.
    const landed = dragLanding(drawn, { x: 0.5, y: 0.5 }, 3);
    expect(landed.problem).toBeNull();
    expect([landed.x, landed.y]).not.toEqual([0.5, 0.5]);
    // Off the floor a drawn item is kept on it, never refused.
    expect(dragLanding(drawn, { x: 1.4, y: 0.5 }, 0)).toEqual({ x: 0.97, y: 0.5, problem: null });
  });

  it("marks a refused ghost and writes the one text 30 px above it at its foot", () => {
    const cushions = item("floor_cushions");
    const refused = catalogueLanding(cushions, 1.2, 0.5, 5);
    expect(refused.problem).toBe("outside");
    const ghost = ghostView(cushions, refused, floor, 1);
    expect(ghost.blocked).toBe(true);
    expect(ghost.text).toEqual({
      text: OFF_FLOOR_TEXT,
      x: ghost.box.left + ghost.box.width / 2,
      y: ghost.box.top - GHOST_TEXT_LIFT_PX,
    });
    const fine = ghostView(cushions, catalogueLanding(cushions, 0.5, 0.5, 5), floor, 1);
    expect([fine.blocked, fine.text]).toEqual([false, null]);
    // A drawn item's ghost is drawn at the scale it is dragged at.
    const small = ghostView(lamp.item, { x: 0.5, y: 0.5, problem: null }, floor, 1);
    const large = ghostView(lamp.item, { x: 0.5, y: 0.5, problem: null }, floor, 1.5);
    expect(large.box.width).toBeCloseTo(small.box.width * 1.5);
  });
});

describe("the catalogue rail", () => {
  const shelf = (id: string, createdBy: string | null): ShelfEntry => ({
    id,
    name: id,
    width: 0.5,
    iconUrl: "",
    spriteUrl: "",
    createdBy,
  });
  const base = {
    count: 3,
    full: false,
    shelf: [shelf("mine", "me"), shelf("theirs", "leo")],
    shelfSelected: "theirs",
    drawer: [item("ficus"), item("beanbag"), item("floor_lamp"), item("bonsai")],
    makeCost: 20 as number | null,
    meId: "me",
    isHost: false,
  };
  const tiles = (input: typeof base) =>
    railView(input).tiles.map((t) =>
      t.kind === "create"
        ? `create ${t.cost}`
        : `${t.entry.id}${t.chosen ? " chosen" : ""}${t.unavailable ? " off" : ""}${t.deletable ? " del" : ""}`,
    );

  it.each([
    { name: "a maker who is not the host", input: base, tiles: ["create 20", "mine del", "theirs chosen"] },
    { name: "the host", input: { ...base, isHost: true }, tiles: ["create 20", "mine del", "theirs chosen del"] },
    {
      name: "a full room where making is not offered",
      input: { ...base, full: true, makeCost: null, count: 24 },
      tiles: ["mine off del", "theirs chosen off"],
    },
  ])("tiles for $name", ({ input, tiles: expected }) => {
    expect(tiles(input)).toEqual(expected);
  });

  it("counts out of 24 with its hint, says when there are no drawn items, and groups the base items", () => {
    const open = railView(base);
    expect([open.count, open.hint, open.empty]).toEqual(["3/24", "Drag an item onto the floor.", null]);
    const full = railView({ ...base, count: 24, full: true, shelf: [] });
    expect([full.count, full.hint, full.empty]).toEqual([
      "24/24",
      "Remove one to add more.",
      "Items you make in this room show up here.",
    ]);
    expect(open.groups.map((g) => [g.label, g.items.map((i) => i.key)])).toEqual([
      ["Lighting", ["floor_lamp"]],
      ["Plant", ["ficus", "bonsai"]],
      ["Seating", ["beanbag"]],
    ]);
  });
});
