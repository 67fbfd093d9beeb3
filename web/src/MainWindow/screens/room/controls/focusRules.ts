// What the focus controls show: the live bar's name, track and time left,
// the toast when the user joins someone's session, and the length the
// "Focus for" menu preselects.

import { FOCUS_LENGTHS, activeSession, msLeft, type FocusSession } from "../../../../shared/focus";
import { pageStorage, storageSlot, type KeyStorage } from "../../../../shared/storageSlot";
import type { Buddy } from "../../../../shared/snapshot";
import { CONTROLS_TEXTS } from "./controlsTexts";

const MINUTE_MS = 60_000;
export const DEFAULT_FOCUS_LENGTH = 25;
export const LAST_LENGTH_KEY = "focus.lastLength";
export const JOIN_TOAST_MS = 4000;

/** The stored length, when it is one the menu offers; anything else means 25. */
export function lastLengthOf(stored: string | null): number {
  if (stored === null || stored.trim() === "") return DEFAULT_FOCUS_LENGTH;
  const n = Number(stored);
  return (FOCUS_LENGTHS as readonly number[]).includes(n) ? n : DEFAULT_FOCUS_LENGTH;
}

export function lastLengthSlot(storage: () => KeyStorage | null = pageStorage) {
  return storageSlot(LAST_LENGTH_KEY, storage);
}

const timeOf = (text: string) => Date.parse(text);

/** Whose session the user's was joined from: another person's with the same end that started earlier. */
export function joinedFrom(
  mine: FocusSession,
  focusing: Readonly<Record<string, FocusSession>>,
  meId: string | null,
): string | null {
  const started = timeOf(mine.started);
  let host: { userId: string; started: number } | null = null;
  for (const [userId, theirs] of Object.entries(focusing)) {
    if (userId === meId || theirs.until !== mine.until) continue;
    const theirStart = timeOf(theirs.started);
    if (!(theirStart < started)) continue;
    if (!host || theirStart < host.started) host = { userId, started: theirStart };
  }
  return host?.userId ?? null;
}

export interface FocusBarView {
  name: string;
  /** The share of the session still to run, 0 to 1 (1 without a timer). */
  share: number;
  timeText: string;
  timed: boolean;
  label: string;
}

export function focusBarView(
  mine: FocusSession,
  focusing: Readonly<Record<string, FocusSession>>,
  buddies: readonly Pick<Buddy, "userId" | "name">[],
  meId: string | null,
  now: number,
): FocusBarView {
  const hostId = joinedFrom(mine, focusing, meId);
  const hostName = hostId ? (buddies.find((b) => b.userId === hostId)?.name ?? CONTROLS_TEXTS.someone) : null;
  const name = hostName ? CONTROLS_TEXTS.focusWith(hostName) : CONTROLS_TEXTS.focus;
  const left = msLeft(mine, now);
  if (left === null) {
    return {
      name,
      share: 1,
      timeText: CONTROLS_TEXTS.noTimer,
      timed: false,
      label: CONTROLS_TEXTS.focusBarLabel(name, "no timer"),
    };
  }
  const whole = timeOf(mine.until!) - timeOf(mine.started);
  const share = whole > 0 ? Math.min(1, Math.max(0, left / whole)) : 0;
  const timeText = CONTROLS_TEXTS.minutesLeft(Math.ceil(left / MINUTE_MS));
  return { name, share, timeText, timed: true, label: CONTROLS_TEXTS.focusBarLabel(name, timeText) };
}

/** The toast for a newly joined session; an unknown name reads "someone". */
export function joinToastText(hostName: string | null, mine: FocusSession, now: number): string {
  const left = msLeft(mine, now);
  const when =
    left === null ? CONTROLS_TEXTS.toastNoTimer : CONTROLS_TEXTS.toastMinutesLeft(Math.ceil(left / MINUTE_MS));
  return CONTROLS_TEXTS.joinedToast(hostName ?? CONTROLS_TEXTS.someone, when);
}

export type FocusControl = "hidden" | "bar" | "start";

export function focusControl(
  featureOn: boolean,
  seated: boolean,
  mine: FocusSession | null,
  now: number,
): FocusControl {
  if (!featureOn) return "hidden";
  if (activeSession(mine, now)) return "bar";
  return seated ? "start" : "hidden";
}
