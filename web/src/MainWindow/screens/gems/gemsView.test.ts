import { describe, expect, it } from "vitest";
import { BUILT_IN_PRODUCTS, mergeGemProducts } from "../../gems/gemProducts";
import type { DrawnPetEntry, MyCustomLook } from "../../makers/madeThings";
import type { LedgerRow } from "../../gems/gemLedger";
import { collectionSlots, gemsTileNeed, historyLine, madeOn, storeTiles } from "./gemsView";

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

describe("the Gems page's tile line", () => {
  it.each([
    [null, 100, null],
    [50, 100, { text: "50 more gems needed", short: true }],
    [180, 100, { text: "You'd have 80 left", short: false }],
    [100, 100, { text: "You'd have 0 left", short: false }],
  ])("%s gems for a cost of %s", (available, cost, line) => expect(gemsTileNeed(available, cost)).toEqual(line));
});

describe("the history rows", () => {
  const NOW = new Date("2026-11-20T15:00:00Z");
  const row = (fields: Partial<LedgerRow>): LedgerRow => ({
    id: "r",
    delta: 0,
    kind: "adjustment",
    product: null,
    holdId: null,
    note: null,
    createdAt: "2026-11-20T09:00:00Z",
    ...fields,
  });
  it.each([
    [
      "a hold is never a gain, and its title splits after the first part",
      row({ kind: "hold", product: "pet", delta: -80 }),
      {
        lead: "Held for a pet",
        detail: "comes back if you leave the preview · Today",
        amount: "\u221280 held",
        gain: false,
      },
    ],
    [
      "a hold of nothing is still not a gain",
      row({ kind: "hold", product: "item", delta: 0 }),
      {
        lead: "Held for an item",
        detail: "comes back if you leave the preview · Today",
        amount: "0 held",
        gain: false,
      },
    ],
    [
      "gems coming back are a gain, dated by month and day",
      row({ kind: "release", product: "pet", delta: 80, createdAt: "2026-11-03T09:00:00Z" }),
      { lead: "Came back", detail: "Nov 3", amount: "+80", gain: true },
    ],
    [
      "a settlement of nothing reads as a gain (it is not negative)",
      row({ kind: "settle", product: "room", delta: 0 }),
      { lead: "Room kept", detail: "Today", amount: "0", gain: true },
    ],
    [
      "a redraw spends",
      row({ kind: "redraw_spend", delta: -25 }),
      { lead: "Redraw", detail: "Today", amount: "\u221225", gain: false },
    ],
    [
      "an unreadable date leaves only the title",
      row({ note: "Welcome gems", delta: 180, createdAt: "soon" }),
      { lead: "Welcome gems", detail: "", amount: "+180", gain: true },
    ],
  ])("%s", (_name, ledger, expected) => expect(historyLine(ledger, NOW, "UTC")).toEqual({ id: "r", ...expected }));
});
