// The backend reads behind the wallet: the product costs and the ledger of
// gem movements. Both fall back quietly: the built-in costs, or no rows.

import type { SupabaseClient } from "@supabase/supabase-js";
import { columnsOf } from "../../client/contract";
import { BUILT_IN_PRODUCTS, mergeGemProducts, type GemProduct, type Product } from "./gemProducts";

export interface LedgerRow {
  id: string;
  delta: number;
  kind: string;
  product: string | null;
  holdId: string | null;
  note: string | null;
  createdAt: string;
}

/** The kinds the history's "Spent" filter asks for. */
export const SPENT_KINDS = ["hold", "settle", "release", "redraw_spend"] as const;

export async function fetchGemProducts(client: SupabaseClient): Promise<Record<Product, GemProduct>> {
  try {
    const { data, error } = await client.from("gem_products").select(columnsOf("gem_products"));
    if (error || !Array.isArray(data)) return { ...BUILT_IN_PRODUCTS };
    return mergeGemProducts(data as unknown as Record<string, unknown>[]);
  } catch {
    return { ...BUILT_IN_PRODUCTS };
  }
}

const text = (v: unknown) => (typeof v === "string" ? v : null);

export function readLedgerRow(row: Record<string, unknown>): LedgerRow | null {
  const id = row.id === null || row.id === undefined ? "" : String(row.id);
  if (id === "") return null;
  const delta = Number(row.delta);
  return {
    id,
    delta: Number.isFinite(delta) ? Math.trunc(delta) : 0,
    kind: text(row.kind) ?? "",
    product: text(row.product),
    holdId: text(row.hold_id),
    note: text(row.note),
    createdAt: text(row.created_at) ?? "",
  };
}

/** The newest `limit` rows, of the given kinds when given; no rows when the read fails. */
export async function fetchGemLedger(
  client: SupabaseClient,
  kinds: readonly string[] | null,
  limit: number,
): Promise<LedgerRow[]> {
  try {
    let query = client.from("gem_ledger").select(columnsOf("gem_ledger"));
    if (kinds) query = query.in("kind", [...kinds]);
    const { data, error } = await query.order("created_at", { ascending: false }).limit(limit);
    if (error || !Array.isArray(data)) return [];
    return (data as unknown as Record<string, unknown>[]).flatMap((r) => readLedgerRow(r) ?? []);
  } catch {
    return [];
  }
}
