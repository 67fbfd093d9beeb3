// The gem figures and lines the makers, the store and the wallet show.

import type { GemBalance } from "./gemBalance";
import { BUILT_IN_PRODUCTS, type Product } from "./gemProducts";

/** "180 → 80" when the balance covers the cost, else "40 · 60 more needed". */
export function spendPreview(balance: number, cost: number): string {
  return balance >= cost ? `${balance} → ${balance - cost}` : `${balance} · ${cost - balance} more needed`;
}

export const shortfall = (balance: number, cost: number): number => Math.max(0, cost - balance);

/** "+5", "−5" (a minus sign) or "0". */
export function gemAmount(delta: number): string {
  if (delta > 0) return `+${delta}`;
  if (delta < 0) return `\u2212${-delta}`;
  return "0";
}

export interface LedgerRowLike {
  kind: string;
  product: string | null;
  note: string | null;
  delta: number;
}

const KEPT: Readonly<Record<Product, string>> = {
  character: "Character kept",
  pet: "Pet kept",
  room: "Room kept",
  item: "Item kept",
};

const productOf = (p: string | null): Product | null => (p && p in BUILT_IN_PRODUCTS ? (p as Product) : null);

/** The title and amount of a gem history row. */
export function historyRow(row: LedgerRowLike): { title: string; amount: string } {
  const product = productOf(row.product);
  const amount = gemAmount(row.delta);
  switch (row.kind) {
    case "hold": {
      const noun = product ? BUILT_IN_PRODUCTS[product].label.toLowerCase() : null;
      const title = noun
        ? `Held for ${noun === "item" ? "an" : "a"} ${noun} · comes back if you leave the preview`
        : "Held · comes back if you leave the preview";
      return { title, amount: `${amount} held` };
    }
    case "release":
      return { title: "Came back", amount };
    case "settle":
      return { title: product ? KEPT[product] : "Kept", amount };
    case "redraw_spend":
      return { title: "Redraw", amount };
    case "adjustment":
      return { title: row.note && row.note !== "" ? row.note : "Adjustment", amount };
    default:
      return { title: "Gems", amount };
  }
}

export function owingLine(balance: GemBalance | null): string | null {
  return balance && balance.owing > 0 ? `Owing ${balance.owing}: your next gems cover this first` : null;
}

/** The gem badge's number and its description. */
export function gemBadgeText(
  balance: number | null,
  held?: number,
): { number: string; held: string | null; label: string } {
  if (balance === null) return { number: "…", held: null, label: "Gems" };
  if (held !== undefined && held > 0)
    return { number: String(balance), held: `· ${held} held`, label: `${balance} gems, ${held} held` };
  return { number: String(balance), held: null, label: `${balance} gems` };
}
