import { describe, expect, it, vi } from "vitest";
import { ROOM_THEMES } from "../../shared/roomPictures";
import { DECOR_THEMES, builtInCatalogue, type CatalogueItem } from "./builtInCatalogue";
import { catalogueUrl, fetchCatalogue, itemByKey, itemPictureUrl, itemsOfTheme, parseCatalogue } from "./catalogue";
import { readDrawnItemRow } from "./drawnItems";

const BASE = "http://127.0.0.1:54321/storage/v1/object/public/decor";

describe("the built-in catalogue", () => {
  const { version, unitPx, items } = builtInCatalogue();

  it("holds 27 core items and four pack items for each theme", () => {
    expect([version, unitPx, items.length]).toEqual(["v1", 240, 67]);
    expect(items.filter((i) => i.pack === "core")).toHaveLength(27);
    expect([...DECOR_THEMES].sort()).toEqual([...ROOM_THEMES].sort());
    for (const theme of DECOR_THEMES) {
      const pack = items.filter((i) => i.pack === `pack:${theme}`);
      expect(pack.map((i) => i.key.startsWith(`${theme}__`) && i.rooms.join() === theme)).toEqual([
        true,
        true,
        true,
        true,
      ]);
    }
    expect(new Set(items.map((i) => i.key)).size).toBe(67);
  });

  it("sizes every picture at 240 px per desk width, with only the rug under everything", () => {
    for (const i of items) expect(i.widthPx).toBe(i.width * 240);
    expect(items.filter((i) => i.layer === "under").map((i) => i.key)).toEqual(["snowy_cabin__fur_rug"]);
    expect(items.find((i) => i.key === "tatami__folding_screen")).toMatchObject({
      widthPx: 240,
      heightPx: 163,
      anchor: "wall-floor",
    });
  });

  it.each<[string, number, string[], string[]]>([
    // 27 core items less the 10 kept off the ships, then its pack.
    ["space_deck", 21, ["ficus", "arcade", "space_deck__star_globe"], ["bonsai", "bookshelf", "tatami__koi_bowl"]],
    // Less the 9 kept out of the traditional rooms.
    ["tatami", 22, ["bonsai", "bookshelf", "tatami__koi_bowl"], ["arcade", "gaming_chair", "lava_lamp"]],
    ["greenhouse", 31, ["arcade", "bonsai", "greenhouse__terrarium"], ["tatami__tea_tray"]],
    ["moon_base", 0, [], ["ficus"]],
  ])("offers %s its core items and its own pack", (theme, count, offered, withheld) => {
    const keys = itemsOfTheme(builtInCatalogue(), theme).map((i) => i.key);
    expect(keys).toHaveLength(count);
    for (const key of offered) expect(keys).toContain(key);
    for (const key of withheld) expect(keys).not.toContain(key);
    // Core first, then the pack.
    if (count > 0) expect(keys.slice(-4).every((k) => k.startsWith(`${theme}__`))).toBe(true);
  });
});

describe("finding items", () => {
  it("looks a key up in the catalogue, then among the room's drawn items", () => {
    const drawn = readDrawnItemRow({ id: "abc", name: "Lamp" }, BASE)!.item;
    const catalogue = builtInCatalogue();
    expect(itemByKey("ficus", catalogue, [drawn])?.name).toBe("Ficus");
    expect(itemByKey("custom:abc", catalogue, [drawn])).toBe(drawn);
    expect(itemByKey("custom:zzz", catalogue, [drawn])).toBeNull();
  });

  it("addresses pictures in the public decor storage", () => {
    expect(catalogueUrl(BASE)).toBe(`${BASE}/v1/catalog.json`);
    expect(itemPictureUrl("sky_cafe__bistro_set", BASE)).toBe(`${BASE}/v1/items/sky_cafe__bistro_set.webp`);
    expect([catalogueUrl(null), itemPictureUrl("ficus", null)]).toEqual([null, null]);
  });
});

describe("reading a published catalogue", () => {
  const good: CatalogueItem = {
    key: "lamp",
    name: "Lamp",
    category: "lighting",
    width: 0.3,
    widthPx: 72,
    heightPx: 90,
    rooms: ["tatami"],
    pack: "core",
    anchor: "floor",
    layer: "object",
  };
  const lamp: CatalogueItem = { ...good };

  it.each<[string, unknown, CatalogueItem[] | null]>([
    ["a valid item", { version: "v2", unitPx: 200, items: [good] }, [lamp]],
    [
      "snake-case sizes",
      { items: [{ ...good, widthPx: undefined, width_px: 72, heightPx: undefined, height_px: 90 }] },
      [lamp],
    ],
    ["no width", { items: [{ ...good, width: 0 }] }, null],
    ["no picture height", { items: [{ ...good, heightPx: -1 }] }, null],
    ["a room that is not a text", { items: [{ ...good, rooms: ["tatami", 3] }] }, null],
    ["an unknown anchor", { items: [{ ...good, anchor: "ceiling" }] }, null],
    ["an unknown layer", { items: [{ ...good, layer: "over" }] }, null],
    ["no name", { items: [{ ...good, name: "" }] }, null],
    ["no items", { items: [] }, null],
    ["not a catalogue", "v1", null],
    ["invalid items dropped, valid ones kept", { items: [{ ...good, key: 7 }, good, null] }, [lamp]],
  ])("%s", (_, json, items) => {
    expect(parseCatalogue(json)?.items ?? null).toEqual(items);
  });

  it("defaults the version and the unit", () => {
    expect(parseCatalogue({ items: [good] })).toMatchObject({ version: "v1", unitPx: 240 });
    expect(parseCatalogue({ version: "", unit_px: 300, items: [good] })).toMatchObject({ version: "v1", unitPx: 300 });
    expect(parseCatalogue({ version: "v3", unitPx: Number.NaN, items: [good] })).toMatchObject({
      version: "v3",
      unitPx: 240,
    });
  });
});

describe("fetching the catalogue", () => {
  const answer = (body: unknown, ok = true) =>
    vi.fn(async () => ({ ok, json: async () => body }) as unknown as Response);
  const published = {
    items: [
      {
        key: "lamp",
        name: "Lamp",
        category: "lighting",
        width: 0.3,
        widthPx: 72,
        heightPx: 90,
        rooms: [],
        pack: "core",
        anchor: "floor",
        layer: "object",
      },
    ],
  };

  it("reads the published file", async () => {
    const fetcher = answer(published);
    expect((await fetchCatalogue(fetcher, BASE)).items.map((i) => i.key)).toEqual(["lamp"]);
    expect(fetcher).toHaveBeenCalledWith(`${BASE}/v1/catalog.json`);
  });

  it.each<[string, typeof fetch]>([
    ["an unsuccessful answer", answer(published, false)],
    ["no valid item", answer({ items: [{ key: "lamp" }] })],
    ["an unreadable body", vi.fn(async () => ({ ok: true, json: async () => JSON.parse("{") }) as unknown as Response)],
    ["no connection", vi.fn(async () => Promise.reject(new TypeError("Failed to fetch")))],
  ])("falls back to the built-in catalogue on %s", async (_, fetcher) => {
    expect(await fetchCatalogue(fetcher, BASE)).toEqual(builtInCatalogue());
  });

  it("does not fetch without a backend", async () => {
    const fetcher = answer(published);
    expect((await fetchCatalogue(fetcher, null)).items).toHaveLength(67);
    expect(fetcher).not.toHaveBeenCalled();
  });
});
