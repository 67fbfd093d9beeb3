import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeFacade, type FakeFacade } from "../../testing/fakeFacade";
import type { MadeItem } from "../backend/decorFacade";
import { builtInCatalogue } from "./builtInCatalogue";
import { DecorCatalogueSource } from "./catalogueSource";
import { DecorLayer, NOTICE_MS, type DecorLayerOptions } from "./decorLayer";
import type { PlacedDecorRow } from "./decorRows";
import { drawnLanding } from "./decorEditing";
import { readDrawnItemRow } from "./drawnItems";
import { deskAreas, referenceFloorLine } from "./referenceStage";
import { PlaceRequests, REQUEST_KEPT_MS } from "./placeRequests";

const ROOM = "room-1";
const catalogue = builtInCatalogue();
const ficus = catalogue.items.find((i) => i.key === "ficus")!;

function row(id: string, patch: Partial<PlacedDecorRow> = {}): PlacedDecorRow {
  return {
    id,
    room_id: ROOM,
    item_key: "ficus",
    custom_item_id: null,
    x: 0.2,
    y: 0.3,
    z: 1,
    scale: 1,
    placed_by: "u-starter",
    placed_at: "2026-12-27T10:00:00.000Z",
    ...patch,
  };
}

function made(id: string, name: string): MadeItem {
  return readDrawnItemRow({ id, name, width: 0.4, width_px: 240, height_px: 300 }, "https://x/room-decor")!;
}

let fake: FakeFacade;
let requests: PlaceRequests;

function layerOf(options: Partial<DecorLayerOptions> = {}): DecorLayer {
  const layer = new DecorLayer(
    { backend: fake.facade, catalogue: new DecorCatalogueSource(async () => catalogue), requests },
    { starter: true, theme: "greenhouse", ...options },
  );
  return layer;
}

/** Opens the room and answers its first load. */
async function opened(layer: DecorLayer, rows: PlacedDecorRow[] = [], items: MadeItem[] = []): Promise<DecorLayer> {
  layer.open(ROOM);
  fake.next("listRoomDecor").resolve(rows);
  fake.next("listRoomItems").resolve(items);
  await flush();
  return layer;
}

const flush = () => vi.advanceTimersByTimeAsync(0);
const shown = (layer: DecorLayer) => layer.rows().map((r) => [r.id, r.x]);

beforeEach(() => {
  vi.useFakeTimers();
  fake = fakeFacade();
  requests = new PlaceRequests();
});
afterEach(() => vi.useRealTimers());

describe("the decor layer's changes", () => {
  it("applies two quick moves in order, and drops only the first when it fails", async () => {
    const layer = await opened(layerOf(), [row("a")]);
    expect(layer.move("a", 0.4, 0.3)).toBe("a");
    layer.move("a", 0.6, 0.3);
    expect(shown(layer)).toEqual([["a", 0.6]]);
    expect(fake.calls.get("moveDecor")!.map((c) => c.args)).toEqual([
      ["a", 0.4, 0.3],
      ["a", 0.6, 0.3],
    ]);

    fake.next("moveDecor").reject(new Error("decor_blocked"));
    await flush();
    expect(shown(layer)).toEqual([["a", 0.6]]);
    expect(layer.getState().notice).toBe("That spot is taken by a desk.");

    fake.next("moveDecor").resolve(row("a", { x: 0.6 }));
    await flush();
    expect(layer.getState().log.ops).toEqual([]);
    expect(shown(layer)).toEqual([["a", 0.6]]);
  });

  it("keeps the newer move when the older one's answer comes last", async () => {
    const layer = await opened(layerOf(), [row("a")]);
    layer.move("a", 0.4, 0.3);
    layer.move("a", 0.6, 0.3);
    const [first, second] = fake.calls.get("moveDecor")!;
    second!.resolve(row("a", { x: 0.6 }));
    await flush();
    first!.resolve(row("a", { x: 0.4 }));
    await flush();
    expect(shown(layer)).toEqual([["a", 0.6]]);
  });

  it("shows a placement in flight once through a reload, whether or not the reload already has its row", async () => {
    const layer = await opened(layerOf(), [row("a")]);
    const temp = layer.place(ficus, 0.5, 0.5);
    expect(temp).toBe("tmp-op-1");
    expect(layer.rows().map((r) => r.id)).toEqual(["a", "tmp-op-1"]);
    expect(layer.rows()[1]).toMatchObject({ item_key: "ficus", z: 2, scale: 1, placed_by: null });

    // A reload from before the backend wrote it keeps the placement on top.
    fake.decorFeeds[0]!.changed();
    fake.next("listRoomDecor").resolve([row("a")]);
    fake.next("listRoomItems").resolve([]);
    await flush();
    expect(layer.rows().map((r) => r.id)).toEqual(["a", "tmp-op-1"]);

    // One from after it wrote it, before its answer arrived: its row stands in for it.
    void layer.reload();
    const written = row("b", { x: 0.5, y: 0.5, z: 2 });
    fake.next("listRoomDecor").resolve([row("a"), written]);
    fake.next("listRoomItems").resolve([]);
    await flush();
    expect(layer.rows().map((r) => r.id)).toEqual(["a", "b"]);

    fake.next("placeDecor").resolve(written);
    await flush();
    expect(layer.rows().map((r) => r.id)).toEqual(["a", "b"]);
    expect(layer.getState().log.ops).toEqual([]);
  });

  it("takes the 24th piece and refuses the 25th with its text, sending nothing", async () => {
    const rows = Array.from({ length: 23 }, (_, i) => row(`r${i}`, { z: i + 1 }));
    const layer = await opened(layerOf(), rows);
    expect(layer.place(ficus, 0.1, 0.1)).toBe("tmp-op-1");
    expect(layer.place(ficus, 0.2, 0.1)).toBe("");
    expect(fake.count("placeDecor")).toBe(1);
    expect(layer.rows()).toHaveLength(24);
    expect(layer.getState().notice).toBe("This room has 24 things. Remove one first.");
    await vi.advanceTimersByTimeAsync(NOTICE_MS);
    expect(layer.getState().notice).toBeNull();
  });

  it("drops a failed placement from the room, unselects it and says why", async () => {
    const lamp = made("item-1", "Cat lamp");
    const layer = await opened(layerOf(), [], [lamp]);
    const temp = layer.placeFromShelf("item-1");
    expect(layer.getState().selected).toBe(temp);
    expect(fake.next("placeCustomDecor").args).toEqual([ROOM, "item-1", 0.5, 0.5, 1]);
    fake.next("placeCustomDecor").reject({ message: "not_found" });
    await flush();
    expect(layer.rows()).toEqual([]);
    expect(layer.getState()).toMatchObject({ selected: null, notice: "That item is gone. It may have been removed." });
  });

  it("selects the real row of a selected placement once it is confirmed", async () => {
    const lamp = made("item-1", "Cat lamp");
    const layer = await opened(layerOf(), [], [lamp]);
    layer.place(lamp.item, 0.3, 0.6, 1.2);
    fake.next("placeCustomDecor").resolve(row("c", { item_key: null, custom_item_id: "item-1", scale: 1.2 }));
    await flush();
    expect(layer.getState().selected).toBe("c");
    expect(layer.rows()).toEqual([expect.objectContaining({ id: "c", scale: 1.2 })]);
  });

  it("sends nothing for resizing a catalogue thing or a drawn item to its own scale, and saves a new scale once", async () => {
    const lamp = made("item-1", "Cat lamp");
    const drawn = row("d", { item_key: null, custom_item_id: "item-1", scale: 1.2 });
    const layer = await opened(layerOf(), [row("a"), drawn], [lamp]);

    layer.previewScale("a", 1.4);
    layer.commitScale("a");
    layer.previewScale("d", 1.2);
    layer.commitScale("d");
    layer.commitScale("d");
    expect(fake.count("updateCustomDecor")).toBe(0);
    expect(fake.count("moveDecor")).toBe(0);

    layer.previewScale("d", 1.5);
    expect(layer.getState().scalePreview).toEqual({ rowId: "d", scale: 1.5 });
    layer.commitScale("d");
    expect(layer.getState().scalePreview).toBeNull();
    expect(fake.next("updateCustomDecor").args).toEqual(["d", 0.2, 0.3, 1.5]);
    expect(layer.rows()[1]).toMatchObject({ id: "d", scale: 1.5 });
  });

  it("moves a drawn item at its scale, and removes a row until its answer", async () => {
    const drawn = row("d", { item_key: null, custom_item_id: "item-1", scale: 1.2 });
    const layer = await opened(layerOf(), [row("a"), drawn], [made("item-1", "Cat lamp")]);
    layer.move("d", 0.7, 0.4);
    expect(fake.next("updateCustomDecor").args).toEqual(["d", 0.7, 0.4, 1.2]);
    layer.select("a");
    layer.remove("a");
    expect(layer.rows().map((r) => r.id)).toEqual(["d"]);
    fake.next("removeDecor").resolve();
    await flush();
    expect(layer.getState().log.base.map((r) => r.id)).toEqual(["d"]);
    expect(layer.getState().selected).toBeNull();
    // Rows the backend has not confirmed yet cannot be changed there.
    const temp = layer.place(ficus, 0.5, 0.5);
    expect(layer.move(temp, 0.1, 0.1)).toBe("");
    layer.remove(temp);
    expect(fake.count("removeDecor")).toBe(1);
  });
});

describe("loading the room", () => {
  it("loads rows and drawn items together, reloads on the room's feed, and drops another room's answers", async () => {
    const layer = layerOf();
    layer.open(ROOM);
    expect(layer.getState().load).toBe("loading");
    expect(fake.decorFeeds.map((f) => f.roomId)).toEqual([ROOM]);

    layer.open("room-2");
    expect(fake.decorFeeds[0]!.closed).toBe(true);
    fake.next("listRoomDecor").resolve([row("old")]);
    fake.next("listRoomItems").resolve([]);
    await flush();
    expect(layer.rows()).toEqual([]);
    expect(layer.getState().load).toBe("loading");

    fake.next("listRoomDecor").resolve([row("new", { room_id: "room-2" })]);
    fake.next("listRoomItems").resolve([made("item-1", "Cat lamp")]);
    await flush();
    expect(layer.getState()).toMatchObject({ roomId: "room-2", load: "ready" });
    expect(layer.rows().map((r) => r.id)).toEqual(["new"]);
    expect(layer.getState().made.map((m) => m.shelf.name)).toEqual(["Cat lamp"]);

    fake.decorFeeds[1]!.changed();
    expect(fake.calls.get("listRoomDecor")!.map((c) => c.args)).toEqual([[ROOM], ["room-2"], ["room-2"]]);
    layer.close();
    expect(fake.decorFeeds[1]!.closed).toBe(true);
  });

  it("shows a first load's failure until a retry succeeds, and says why", async () => {
    const layer = layerOf();
    layer.open(ROOM);
    fake.next("listRoomDecor").reject(new Error("not_in_room"));
    fake.next("listRoomItems").resolve([]);
    await flush();
    expect(layer.getState()).toMatchObject({ load: "error", loadError: "You're not in this room." });
    expect(layer.getState().notice).toBe("You're not in this room.");
    void layer.reload();
    fake.next("listRoomDecor").resolve([row("a")]);
    fake.next("listRoomItems").resolve([]);
    await flush();
    expect(layer.getState()).toMatchObject({ load: "ready", loadError: null });
  });
});

describe("decorate mode and place requests", () => {
  it("lets a non-starter never edit, even on a request", async () => {
    const layer = await opened(layerOf({ starter: false }), [], [made("item-1", "Cat lamp")]);
    layer.setEditing(true);
    expect(layer.getState()).toMatchObject({ canEdit: false, editing: false });
    requests.request("item-1", { place: true });
    await flush();
    expect(layer.getState().editing).toBe(false);
    expect(fake.count("placeCustomDecor")).toBe(0);
  });

  it("places a made item beside the desk standing mid-floor, where the backend takes it", async () => {
    // Three desks put one in the middle: the middle of the floor is on it.
    const line = referenceFloorLine(0.5);
    expect(deskAreas(3).some((d) => d.x0 < 640 && d.x1 > 640 && d.y0 <= line && d.y1 >= line)).toBe(true);
    const layer = await opened(layerOf({ desks: 3 }), [], [made("item-1", "Cat lamp")]);
    layer.placeFromShelf("item-1");
    const [, , x, y, scale] = fake.next("placeCustomDecor").args as [string, string, number, number, number];
    const clear = drawnLanding({ width: 0.4 }, 0.5, 0.5, 3);
    expect({ x, y, scale }).toEqual({ x: clear.x, y: clear.y, scale: 1 });
    expect([x, y]).not.toEqual([0.5, 0.5]);
  });

  it("places a requested item in the middle of the floor when the room opens within 3 s", async () => {
    requests.request("item-1", { place: true });
    await vi.advanceTimersByTimeAsync(REQUEST_KEPT_MS - 100);
    const layer = await opened(layerOf(), [], [made("item-1", "Cat lamp")]);
    expect(layer.getState()).toMatchObject({ editing: true });
    expect(fake.next("placeCustomDecor").args).toEqual([ROOM, "item-1", 0.5, 0.5, 1]);
    expect(layer.getState().notice).toBe("Cat lamp is in Our items");
    expect(requests.waiting()?.placed).toBe(true);

    // A second layer of the same window does not place it again.
    await opened(layerOf(), [], [made("item-1", "Cat lamp")]);
    expect(fake.count("placeCustomDecor")).toBe(1);
  });

  it("forgets a request no layer took within 3 s", async () => {
    requests.request("item-1", { place: true });
    await vi.advanceTimersByTimeAsync(REQUEST_KEPT_MS);
    const layer = await opened(layerOf(), [], [made("item-1", "Cat lamp")]);
    expect(layer.getState().editing).toBe(false);
    expect(fake.count("placeCustomDecor")).toBe(0);
  });

  it("hands a request to an open layer, which reloads and places the item once it is among the made items", async () => {
    const layer = await opened(layerOf());
    expect(requests.hasLayer()).toBe(true);
    requests.request("item-9", { place: true });
    expect(layer.getState()).toMatchObject({ editing: true, shelfSelected: "item-9", pendingPlace: "item-9" });
    fake.next("listRoomDecor").resolve([]);
    fake.next("listRoomItems").resolve([made("item-9", "Sofa")]);
    await flush();
    expect(fake.next("placeCustomDecor").args).toEqual([ROOM, "item-9", 0.5, 0.5, 1]);
    expect(layer.getState().pendingPlace).toBeNull();

    layer.setEditing(false);
    expect(layer.getState()).toMatchObject({ editing: false, selected: null, shelfSelected: null });
    layer.close();
    expect(requests.hasLayer()).toBe(false);
  });

  it("asks the caller to change decorate mode when the caller holds it", async () => {
    const onEditing = vi.fn();
    const layer = await opened(layerOf({ editing: false, onEditing }));
    layer.setEditing(true);
    expect(onEditing).toHaveBeenCalledWith(true);
    expect(layer.getState().editing).toBe(false);
    layer.configure({ starter: true, theme: "greenhouse", editing: true, onEditing });
    expect(layer.getState().editing).toBe(true);
  });
});
