// The author's own clock under a message's time stamp, for people who write
// from another zone: "Tue 9:05 PM for Ana".

import { validZone } from "../../shared/nameTags";
import { deviceTimeZone, localParts, weekdayOf, zoneOffsetMinutes } from "../../shared/time/timeZone";

function clock12(minuteOfDay: number): string {
  const hour = Math.floor(minuteOfDay / 60);
  const minutes = String(minuteOfDay % 60).padStart(2, "0");
  return `${hour % 12 === 0 ? 12 : hour % 12}:${minutes} ${hour < 12 ? "AM" : "PM"}`;
}

/**
 * The hint when the author's zone is a real one whose offset at that moment
 * differs from the user's; the weekday only when the two dates differ.
 */
export function timeZoneHint(
  authorZone: string | null | undefined,
  iso: string,
  name: string | null | undefined,
  myZone: string = deviceTimeZone(),
): string | null {
  const at = Date.parse(iso);
  if (!validZone(authorZone) || !Number.isFinite(at)) return null;
  const mine = myZone || "UTC";
  if (zoneOffsetMinutes(authorZone, at) === zoneOffsetMinutes(mine, at)) return null;
  const theirs = localParts(at, authorZone);
  const weekday = theirs.dayKey !== localParts(at, mine).dayKey ? `${weekdayOf(theirs.dayKey)} ` : "";
  return `${weekday}${clock12(theirs.minute)} for ${name?.trim() || "Someone"}`;
}

/** A message's tooltip: its full time stamp, then the hint on a line of its own. */
export function messageTooltip(fullTime: string, hint: string | null): string {
  return hint ? `${fullTime}\n${hint}` : fullTime;
}
