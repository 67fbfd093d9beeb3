// What the Store, the Gems page, the collection and "Your characters" draw,
// from the balance, the costs, the ledger and the user's made things.

import { PRODUCTS, type GemProduct, type Product } from "../../gems/gemProducts";
import type { LedgerRow } from "../../gems/gemLedger";
import { historyRow, spendPreview } from "../../gems/gemTexts";
import type { JobKind } from "../../makers/genJobs";
import type { DrawnPetEntry, MyCustomLook } from "../../makers/madeThings";
import { PET_TEXTS } from "../../onboarding/petChoices";
import { PET_KINDS, type PetKind } from "../../../shared/pets";
import { COLLECTION_TEXTS, GEMS_TEXTS } from "./gemsTexts";

export interface StoreTile {
  product: Product;
  cost: number;
  /** "70 → 10" or "70 · 30 more needed"; none until the balance is known. */
  spendLine: string | null;
  short: boolean;
}

/** One tile per product, in the Store's order. */
export function storeTiles(products: Readonly<Record<Product, GemProduct>>, available: number | null): StoreTile[] {
  return PRODUCTS.map((product) => {
    const cost = products[product].cost;
    return {
      product,
      cost,
      spendLine: available === null ? null : spendPreview(available, cost),
      short: available !== null && available < cost,
    };
  });
}

export type SlotPicture =
  | { kind: "photo"; id: string }
  | { kind: "look" }
  | { kind: "drawnPet"; id: string }
  | { kind: "builtInPet"; pet: PetKind }
  | null;

export interface CollectionSlot {
  key: string;
  label: string;
  picture: SlotPicture;
  inUse: boolean;
  /** The kept pet a "Use" switches to; none for the other slots. */
  useId: string | null;
}

export const isPetKind = (v: string | null | undefined): v is PetKind =>
  typeof v === "string" && (PET_KINDS as readonly string[]).includes(v);

/**
 * The strip's slots: "You", the pets, then the empty room and item slots.
 * With kept pets, the built-in pet shows first (as the one in use) only when
 * none of the kept ones is; without any, one pet slot shows what there is.
 */
export function collectionSlots(
  mine: MyCustomLook,
  kept: readonly DrawnPetEntry[],
  builtInPet: string | null,
): CollectionSlot[] {
  const own = isPetKind(builtInPet) ? builtInPet : null;
  const you: CollectionSlot = {
    key: "you",
    label: COLLECTION_TEXTS.you,
    picture: mine.photo ? { kind: "photo", id: mine.photo.id } : { kind: "look" },
    inUse: false,
    useId: null,
  };
  const pets: CollectionSlot[] = [];
  if (kept.length > 0) {
    if (own && !kept.some((p) => p.inUse))
      pets.push({
        key: "built-in-pet",
        label: PET_TEXTS[own].name,
        picture: { kind: "builtInPet", pet: own },
        inUse: true,
        useId: null,
      });
    for (const pet of kept)
      pets.push({
        key: `pet-${pet.id}`,
        label: pet.name || COLLECTION_TEXTS.yourPet,
        picture: { kind: "drawnPet", id: pet.id },
        inUse: pet.inUse,
        useId: pet.inUse ? null : pet.id,
      });
  } else {
    pets.push({
      key: "pet",
      label: mine.pet?.name || COLLECTION_TEXTS.pet,
      picture: mine.pet ? { kind: "drawnPet", id: mine.pet.id } : own ? { kind: "builtInPet", pet: own } : null,
      inUse: false,
      useId: null,
    });
  }
  const empty = (key: string, label: string): CollectionSlot => ({
    key,
    label,
    picture: null,
    inUse: false,
    useId: null,
  });
  return [you, ...pets, empty("room", COLLECTION_TEXTS.room), empty("item", COLLECTION_TEXTS.item)];
}

const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];

/** "Mar 4" in the reader's own time zone; empty when the date cannot be read. */
export function madeOn(iso: string | null | undefined, zone?: string): string {
  if (!iso) return "";
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return "";
  if (zone) {
    const parts = new Intl.DateTimeFormat("en-US", { timeZone: zone, month: "short", day: "numeric" }).formatToParts(
      at,
    );
    const month = parts.find((p) => p.type === "month")?.value ?? "";
    const day = parts.find((p) => p.type === "day")?.value ?? "";
    return `${month} ${day}`;
  }
  return `${MONTHS[at.getMonth()]} ${at.getDate()}`;
}

/** The Gems page's line under a tile, once the balance is known. */
export function gemsTileNeed(available: number | null, cost: number): { text: string; short: boolean } | null {
  if (available === null) return null;
  return available < cost
    ? { text: GEMS_TEXTS.short(cost - available), short: true }
    : { text: GEMS_TEXTS.left(available - cost), short: false };
}

/** The maker a drawing job belongs to. */
export function flowOfJobKind(kind: JobKind): Product {
  switch (kind) {
    case "photo_character":
      return "character";
    case "pet":
      return "pet";
    case "room_art":
      return "room";
    case "decor_item":
      return "item";
  }
}

export interface HistoryLine {
  id: string;
  /** The title's first part, drawn bold. */
  lead: string;
  /** The rest of the title and the date, underneath. */
  detail: string;
  amount: string;
  gain: boolean;
}

const dayKey = (at: Date, zone?: string) =>
  new Intl.DateTimeFormat("en-CA", { timeZone: zone, year: "numeric", month: "2-digit", day: "2-digit" }).format(at);

/** A ledger row as the history shows it: a hold is never a gain, whatever its sign. */
export function historyLine(row: LedgerRow, now: Date, zone?: string): HistoryLine {
  const { title, amount } = historyRow(row);
  const [lead = "", ...rest] = title.split(" · ");
  const at = new Date(row.createdAt);
  const readable = !Number.isNaN(at.getTime());
  const date = !readable ? "" : dayKey(at, zone) === dayKey(now, zone) ? GEMS_TEXTS.today : madeOn(row.createdAt, zone);
  return {
    id: row.id,
    lead,
    detail: [...rest, date].filter((part) => part !== "").join(" · "),
    amount,
    gain: row.delta >= 0 && row.kind !== "hold",
  };
}
