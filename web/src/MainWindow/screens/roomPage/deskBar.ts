// The "Your desk" toolbar under the stage: whether it shows, its entries by
// the seat rules, the time-at-desk words and the today row's streak.

import type { SeatState } from "../../../shared/snapshot";
import { dayDiff, dayStart, type DateInput } from "../../people/visitHistory";
import { PAGE_TEXTS } from "./roomPageTexts";

export type DeskEntry = "step" | "focus_end" | "focus" | "decorate" | "done_decorating" | "leave";

export interface DeskInput {
  mySeat: SeatState;
  deskTaken: boolean;
  focusing: boolean;
  focusOn: boolean;
  mayDecorate: boolean;
  decorating: boolean;
}

export const deskBarShows = (input: Pick<DeskInput, "mySeat" | "deskTaken">): boolean =>
  input.mySeat !== "out" || input.deskTaken;

export function deskEntries(input: DeskInput): DeskEntry[] {
  const { mySeat, deskTaken, focusing } = input;
  const entries: DeskEntry[] = [];
  if (mySeat === "away" && !deskTaken) entries.push("step");
  if (mySeat !== "out" && focusing && !deskTaken) entries.push("focus_end");
  if (mySeat === "seated" && !focusing && input.focusOn && !deskTaken) entries.push("focus");
  if ((mySeat === "seated" || mySeat === "away") && input.mayDecorate)
    entries.push(input.decorating ? "done_decorating" : "decorate");
  if (!deskTaken && mySeat !== "out") entries.push("leave");
  return entries;
}

const MINUTE_MS = 60_000;

export function deskDuration(ms: number): string {
  const minutes = Math.floor(ms / MINUTE_MS);
  if (minutes < 60) return `${minutes} min`;
  return `${Math.floor(minutes / 60)} h ${minutes % 60} min`;
}

export function deskTimeLine(mySeat: SeatState, seatedSince: string | null, now: number): string {
  if (mySeat === "away") return PAGE_TEXTS.awayFromDesk;
  const since = seatedSince ? Date.parse(seatedSince) : NaN;
  if (mySeat !== "seated" || !Number.isFinite(since)) return PAGE_TEXTS.notAtDesk;
  const ms = now - since;
  return ms < MINUTE_MS ? PAGE_TEXTS.justSat : PAGE_TEXTS.atDesk(deskDuration(ms));
}

/** Days in a row with a desk visit, back from today, or from yesterday when today has none yet. */
export function visitStreak(visitDays: readonly DateInput[], now: DateInput): number {
  const back = new Set(visitDays.map((day) => dayDiff(dayStart(day), now)));
  let start = back.has(0) ? 0 : 1;
  let streak = 0;
  while (back.has(start)) {
    streak += 1;
    start += 1;
  }
  return streak;
}

export function todayCountLine(done: number, total: number, streak: number): string {
  return PAGE_TEXTS.doneOf(done, total) + (streak >= 1 ? PAGE_TEXTS.streak(streak) : "");
}
