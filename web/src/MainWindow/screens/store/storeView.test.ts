import { describe, expect, it } from "vitest";
import { BUILT_IN_PRODUCTS, mergeGemProducts } from "../../gems/gemProducts";
import type { DrawnPetEntry, MyCustomLook } from "../../makers/madeThings";
import { collectionSlots, madeOn, storeTiles } from "./storeView";

describe("the product table from the backend's rows", () => {
  it.each([
    ["no rows", [], BUILT_IN_PRODUCTS],
    [
      "an unknown product is ignored",
      [{ product: "boat", cost: 5, redraw_cost: 1, max_redraws: 1 }],
      BUILT_IN_PRODUCTS,
    ],
    [
      "a known row replaces the costs, keeping the label; missing rows keep theirs",
      [{ product: "room", cost: "75", redraw_cost: 30, max_redraws: 2 }],
      { ...BUILT_IN_PRODUCTS, room: { product: "room", label: "Room", cost: 75, redrawCost: 30, maxRedraws: 2 } },
    ],
    [
      "a figure that is not a number keeps the built-in one",
      [{ product: "item", cost: null, redraw_cost: "x", max_redraws: 5 }],
      { ...BUILT_IN_PRODUCTS, item: { ...BUILT_IN_PRODUCTS.item, maxRedraws: 5 } },
    ],
  ])("%s", (_name, rows, expected) => expect(mergeGemProducts(rows)).toEqual(expected));
});

describe("the Store's tiles", () => {
  it.each([
    [null, [null, null, null, null]],
    [70, ["70 · 30 more needed", "70 · 10 more needed", "70 → 10", "70 → 50"]],
    [180, ["180 → 80", "180 → 100", "180 → 120", "180 → 160"]],
  ])("with %s gems the spend lines read %j", (available, lines) => {
    const tiles = storeTiles(BUILT_IN_PRODUCTS, available);
    expect(tiles.map((t) => t.product)).toEqual(["character", "pet", "room", "item"]);
    expect(tiles.map((t) => t.spendLine)).toEqual(lines);
    expect(tiles.map((t) => t.short)).toEqual(lines.map((l) => l !== null && l.includes("more needed")));
  });
});

const NOTHING: MyCustomLook = { characterKind: "look", photo: null, pet: null };
const kept = (id: string, inUse: boolean, name = ""): DrawnPetEntry => ({ id, name, createdAt: "", inUse });
const brief = (slots: ReturnType<typeof collectionSlots>) =>
  slots.map((s) => [s.label, s.picture?.kind ?? "none", s.inUse, s.useId]);

describe("the collection slots", () => {
  it.each([
    [
      "nothing drawn and no pet",
      NOTHING,
      [],
      null,
      [
        ["You", "look", false, null],
        ["Pet", "none", false, null],
        ["Room", "none", false, null],
        ["Item", "none", false, null],
      ],
    ],
    [
      "no kept pet with the dog set: the dog's sit picture",
      NOTHING,
      [],
      "dog",
      [
        ["You", "look", false, null],
        ["Pet", "builtInPet", false, null],
        ["Room", "none", false, null],
        ["Item", "none", false, null],
      ],
    ],
    [
      "a photo character and a drawn pet, none kept in the list",
      {
        characterKind: "photo" as const,
        photo: { id: "ph", poses: [], createdAt: "" },
        pet: { id: "p1", name: "Biscuit", createdAt: "" },
      },
      [],
      "cat",
      [
        ["You", "photo", false, null],
        ["Biscuit", "drawnPet", false, null],
        ["Room", "none", false, null],
        ["Item", "none", false, null],
      ],
    ],
    [
      "kept pets, none in use, with a cat: the cat first, in use, then each with Use",
      NOTHING,
      [kept("a", false, "Miso"), kept("b", false)],
      "cat",
      [
        ["You", "look", false, null],
        ["Cat", "builtInPet", true, null],
        ["Miso", "drawnPet", false, "a"],
        ["Your pet", "drawnPet", false, "b"],
        ["Room", "none", false, null],
        ["Item", "none", false, null],
      ],
    ],
    [
      "a kept pet in use hides the built-in one",
      NOTHING,
      [kept("a", true, "Miso"), kept("b", false, "Tofu")],
      "cat",
      [
        ["You", "look", false, null],
        ["Miso", "drawnPet", true, null],
        ["Tofu", "drawnPet", false, "b"],
        ["Room", "none", false, null],
        ["Item", "none", false, null],
      ],
    ],
    [
      "an unknown pet kind counts as none",
      NOTHING,
      [kept("a", false, "Miso")],
      "unicorn",
      [
        ["You", "look", false, null],
        ["Miso", "drawnPet", false, "a"],
        ["Room", "none", false, null],
        ["Item", "none", false, null],
      ],
    ],
  ])("%s", (_name, mine, pets, builtIn, expected) =>
    expect(brief(collectionSlots(mine, pets, builtIn))).toEqual(expected),
  );
});

describe("the made date", () => {
  it.each([
    ["2026-03-04T10:00:00Z", "UTC", "Mar 4"],
    ["2026-12-31T23:30:00Z", "Asia/Tokyo", "Jan 1"],
    ["not a date", "UTC", ""],
    ["", "UTC", ""],
  ])("%s in %s reads %j", (iso, zone, text) => expect(madeOn(iso, zone)).toBe(text));
});
