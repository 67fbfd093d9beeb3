// The room's entrance: the first scene shown on a calendar day walks its
// people in. The day is decided once for the page, so a second scene (after
// a room switch) never walks in again.

import type { KeyStorage } from "../../../shared/storageSlot";

export const WALK_IN_KEY = "rarederuza.room.walkInDay";
export const WALK_IN_MS = 1000;

/** The local date as YYYY-MM-DD. */
export function localDay(now: Date): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${String(now.getFullYear()).padStart(4, "0")}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

/** Grants the entrance when today is not yet written, writing it; storage that fails grants nothing. */
export function grantWalkIn(storage: KeyStorage | null, day: string, reducedMotion: boolean): boolean {
  if (reducedMotion || storage === null) return false;
  try {
    if (storage.getItem(WALK_IN_KEY) === day) return false;
    storage.setItem(WALK_IN_KEY, day);
    return true;
  } catch {
    return false;
  }
}

/** The page's one decision: the first scene asks the storage, every later one is told no. */
export class WalkInGate {
  private decided = false;

  take(storage: () => KeyStorage | null, now: Date, reducedMotion: boolean): boolean {
    if (this.decided) return false;
    this.decided = true;
    return grantWalkIn(storage(), localDay(now), reducedMotion);
  }
}

export const walkInGate = new WalkInGate();
