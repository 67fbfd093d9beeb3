// Who the overlay shows and in what order: people who need something come
// first, the user always last, and at most a fixed number of figures.

import type { OverlaySize } from "../snapshot";
import type { LayoutBuddy } from "./records";

const STATUS_RANK: Readonly<Record<string, number>> = {
  needs_hand: 0,
  celebrating: 1,
  working: 2,
  away: 3,
};
/** A status this build does not know sorts after every known one. */
const UNKNOWN_RANK = 4;

function rank(b: LayoutBuddy): number {
  return STATUS_RANK[b.status] ?? UNKNOWN_RANK;
}

/** Indexes into `buddies`: the others by status (stable), then the user's own entries. */
export function orderBuddies(buddies: readonly LayoutBuddy[]): number[] {
  const others: number[] = [];
  const own: number[] = [];
  buddies.forEach((b, i) => (b.isMe ? own : others).push(i));
  // Array.prototype.sort is stable, so equal ranks keep snapshot order.
  others.sort((a, b) => rank(buddies[a]!) - rank(buddies[b]!));
  return [...others, ...own];
}

export interface Selection {
  /** Indexes of the figures shown, in order. */
  shown: number[];
  /** Indexes of everyone else, in order. */
  rest: number[];
}

function isLoud(b: LayoutBuddy): boolean {
  return b.status === "needs_hand" || b.status === "celebrating";
}

export function selectBuddies(buddies: readonly LayoutBuddy[], quiet: boolean, max: number): Selection {
  const order = orderBuddies(buddies);
  const own = order.filter((i) => buddies[i]!.isMe);
  const candidates = order.filter((i) => !buddies[i]!.isMe && (!quiet || isLoud(buddies[i]!)));
  const taken = candidates.slice(0, Math.max(0, max - own.length));
  const shown = [...taken, ...own];
  const inShown = new Set(shown);
  return { shown, rest: order.filter((i) => !inShown.has(i)) };
}

/** Quiet mode would hide everyone in the large grid, so large ignores it. */
export function effectiveQuiet(size: OverlaySize, quiet: boolean): boolean {
  return size === "large" ? false : quiet;
}

export function chipWidth(hidden: number, minimum: number): number {
  return Math.max(minimum, 16 + 7 * `+${hidden}`.length);
}
