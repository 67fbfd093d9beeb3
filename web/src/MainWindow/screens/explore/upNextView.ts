// The "Up next" rows: when each house session starts, on the viewer's clock.

import { dayKeyIn, SHORT_WEEKDAYS, toMs } from "../../../shared/time/timeZone";
import { addDays } from "../../../shared/time/timeZone";
import type { HouseSession } from "../../backend/plansRecords";

export const UP_NEXT_TEXTS = {
  title: "Up next",
  failed: "Could not load sessions.",
  remind: "Remind me",
  reminderOn: "Reminder on",
  remindLabel: (title: string) => `Remind me about ${title}`,
  removeLabel: (title: string) => `Remove reminder for ${title}`,
  failedCall: "That did not work. Try again.",
} as const;

const MINUTE_MS = 60_000;

/** "Today", "Tomorrow" or the short weekday. */
function dayWord(startsAt: number, now: number, zone: string): string {
  const day = dayKeyIn(startsAt, zone);
  const today = dayKeyIn(now, zone);
  if (day === today) return "Today";
  if (day === addDays(today, 1)) return "Tomorrow";
  return SHORT_WEEKDAYS[new Date(`${day}T12:00:00Z`).getUTCDay()]!;
}

/** "in 2 min" (at least 1, rounded up), then "in 1h" from an hour on. */
export function startsIn(startsAt: number, now: number): string {
  const minutes = Math.max(1, Math.ceil((startsAt - now) / MINUTE_MS));
  return minutes >= 60 ? `in ${Math.round(minutes / 60)}h` : `in ${minutes} min`;
}

export function upNextLine(
  session: HouseSession,
  place: string,
  now: number,
  zone: string,
  clock: (at: number) => string = (at) =>
    new Date(at).toLocaleTimeString([], { hour: "numeric", minute: "2-digit", timeZone: zone }),
): string {
  const at = toMs(session.startsAt);
  const when = `${dayWord(at, now, zone)} ${clock(at)}`;
  return `${place} · ${when} · ${session.inProgress ? "in progress" : startsIn(at, now)}`;
}
