// The page's one gem balance: every screen that shows gems reads it, and any
// screen that fetches the balance writes it.

import { useSyncExternalStore } from "react";
import type { SupabaseClient } from "@supabase/supabase-js";
import { callProcedure, readRow } from "../../client/contract";
import { toBackendError } from "../../shared/backendErrors";

export interface GemBalance {
  available: number;
  held: number;
  owing: number;
}

/** A whole number read with numeric conversion; 0 when that fails. */
function whole(v: unknown): number {
  const n = typeof v === "number" ? v : Number(v);
  return Number.isFinite(n) ? Math.trunc(n) : 0;
}

/** The balance from gem_balance's answer: a row, or a list of one row. */
export function readGemBalance(answer: unknown): GemBalance {
  const row = readRow<Record<string, unknown>>(answer) ?? {};
  return { available: whole(row.available), held: whole(row.held), owing: whole(row.owing) };
}

let current: GemBalance | null = null;
const listeners = new Set<() => void>();

export function gemBalance(): GemBalance | null {
  return current;
}

export function setGemBalance(next: GemBalance | null): void {
  current = next;
  for (const listener of [...listeners]) listener();
}

export function subscribeGemBalance(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useGemBalance(): GemBalance | null {
  return useSyncExternalStore(subscribeGemBalance, gemBalance, gemBalance);
}

/** Reads the balance; a backend failure leaves as a BackendError. */
export async function fetchGemBalance(client: SupabaseClient): Promise<GemBalance> {
  try {
    return readGemBalance(await callProcedure(client, "gem_balance"));
  } catch (failure) {
    throw toBackendError(failure);
  }
}

/** Fetches the balance into the page's store; a failure keeps the last one, silently. */
export async function refreshBalance(client: () => Promise<SupabaseClient>): Promise<void> {
  try {
    setGemBalance(await fetchGemBalance(await client()));
  } catch {
    // The screens go on showing the last balance.
  }
}

/**
 * Reads the balance whenever someone signs in, and forgets it when they sign
 * out, so one person's gems never show for the next.
 */
export function followSignIn(
  snapshots: { current(): { me: { userId: string } | null }; subscribe(listener: () => void): () => void },
  refresh: () => Promise<void>,
): () => void {
  let who: string | null = null;
  const check = () => {
    const next = snapshots.current().me?.userId ?? null;
    if (next === who) return;
    who = next;
    setGemBalance(null);
    if (next) void refresh();
  };
  check();
  return snapshots.subscribe(check);
}
