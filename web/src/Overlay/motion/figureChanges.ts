// What changed between two lists of figures: who came, who went, whether the
// ones who stayed swapped places, and which changes deserve a pulse.

import type { BuddyStatus } from "../../shared/snapshot";
import type { PulseKind } from "../../shared/overlayWidget/BuddyView";

export function idChanges(before: readonly string[], after: readonly string[]): { entered: string[]; left: string[] } {
  const was = new Set(before);
  const now = new Set(after);
  return { entered: after.filter((id) => !was.has(id)), left: before.filter((id) => !now.has(id)) };
}

/** True when the ids present in both lists come in another order; arrivals and departures alone do not count. */
export function orderChanged(before: readonly string[], after: readonly string[]): boolean {
  const now = new Set(after);
  const was = new Set(before);
  const kept = before.filter((id) => now.has(id));
  const kept2 = after.filter((id) => was.has(id));
  return kept.some((id, i) => kept2[i] !== id);
}

export interface StatusEntry {
  userId: string;
  status: BuddyStatus;
}

/** The pulses a new list of statuses calls for; none for the first list seen. */
export function statusPulses(
  before: readonly StatusEntry[] | null,
  after: readonly StatusEntry[],
): Array<{ userId: string; kind: PulseKind }> {
  if (before === null) return [];
  const was = new Map(before.map((e) => [e.userId, e.status]));
  const out: Array<{ userId: string; kind: PulseKind }> = [];
  for (const { userId, status } of after) {
    const old = was.get(userId);
    if (old === undefined) out.push({ userId, kind: "sat" });
    else if (old !== status && status === "needs_hand") out.push({ userId, kind: "hand" });
    else if (old !== status && status === "celebrating") out.push({ userId, kind: "win" });
  }
  return out;
}
