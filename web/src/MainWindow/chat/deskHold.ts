// Whether the user's desk is still held while they are away, and for how
// long, or was given up after the hold ran out.

import { DESK_HOLD_MS } from "../../shared/seatModel";
import type { SeatState } from "../../shared/snapshot";

const MINUTE_MS = 60_000;

export type DeskHold = { kind: "none" } | { kind: "away"; minutesLeft: number } | { kind: "released" };

export function deskHold({
  mySeat,
  deskTaken,
  awaySince,
  now,
}: {
  mySeat: SeatState;
  deskTaken: boolean;
  awaySince: string | null;
  now: number;
}): DeskHold {
  if (deskTaken || mySeat === "seated" || !awaySince) return { kind: "none" };
  const since = Date.parse(awaySince);
  if (!Number.isFinite(since)) return { kind: "none" };
  const elapsed = now - since;
  // Past the hold the desk is gone, whatever the seat says by now.
  if (elapsed >= DESK_HOLD_MS) return { kind: "released" };
  if (mySeat !== "away") return { kind: "none" };
  return { kind: "away", minutesLeft: Math.max(1, Math.ceil((DESK_HOLD_MS - elapsed) / MINUTE_MS)) };
}

// The page remembers when the user stepped away in one room: once the hold
// runs out the engine gives the desk up and the user's own row, with its
// away time, leaves the room's members, yet the chat still says why.
let remembered: { roomId: string; awaySince: string } | null = null;

/** The away time to judge the hold by: the member row's, else the one remembered for this room while out. */
export function awaySinceFor({
  roomId,
  mySeat,
  awaySince,
}: {
  roomId: string | null;
  mySeat: SeatState;
  awaySince: string | null;
}): string | null {
  if (mySeat === "seated") remembered = null;
  else if (mySeat === "away" && roomId && awaySince) remembered = { roomId, awaySince };
  if (awaySince) return awaySince;
  if (mySeat === "out" && remembered && remembered.roomId === roomId) return remembered.awaySince;
  return null;
}

/** Forgets the remembered away time (a new page starts without one). */
export function forgetAwaySince(): void {
  remembered = null;
}

/** When the shown minutes next change: the next whole minute since the user went away. */
export function nextHoldMinute(awaySince: string | null, now: number): number | null {
  const since = awaySince ? Date.parse(awaySince) : NaN;
  if (!Number.isFinite(since)) return null;
  const into = (((now - since) % MINUTE_MS) + MINUTE_MS) % MINUTE_MS;
  return now + (MINUTE_MS - into);
}
