// The short times the inbox rows and the desktop notifications about them
// share: all in the device's zone, as the person reading them lives it.

import { timeRangeText } from "../time/offerRanges";
import { planTimeLabel } from "../time/planLabels";
import { localParts, monthOf, toMs, weekdayClockIn, weekdayOf, type InstantLike } from "../time/timeZone";

/** "9am", "9:30pm": the 12-hour clock, minutes only when not on the hour. */
export function shortClock(instant: InstantLike, zone: string): string {
  const { minute } = localParts(instant, zone);
  const hour = Math.floor(minute / 60);
  const mins = minute % 60;
  const h12 = hour % 12 === 0 ? 12 : hour % 12;
  return `${h12}${mins === 0 ? "" : `:${String(mins).padStart(2, "0")}`}${hour < 12 ? "am" : "pm"}`;
}

/** "Tue 4 Mar": the short weekday, the day and the month of a date. */
export function shortDate(dayKey: string): string {
  return `${weekdayOf(dayKey)} ${Number(dayKey.slice(8, 10))} ${monthOf(dayKey)}`;
}

/** "Tue 4 Mar at 9am". */
export function dayAndClock(instant: InstantLike, zone: string): string {
  return `${shortDate(localParts(instant, zone).dayKey)} at ${shortClock(instant, zone)}`;
}

/** "Tue 9 AM". */
export const weekdayTime = (instant: InstantLike, zone: string): string => weekdayClockIn(instant, zone);

/** The local date of an instant, for opening the schedule on it. */
export const localDate = (instant: InstantLike, zone: string): string => localParts(instant, zone).dayKey;

/** A once plan's "when" ("Today 9–10am"); the server's label when the length is unknown. */
export function onceWhen(
  startsAt: string,
  minutes: number | null,
  fallback: string,
  now: number,
  zone: string,
): string {
  if (minutes === null || minutes <= 0) return fallback;
  return planTimeLabel({ startsAt, minutes, repeats: "once", weekdays: null }, now, zone);
}

/** "Kim is free Tue 9 to 11 AM" for the free range holding the picked start, else null. */
export function freeLine(
  name: string | null,
  startsAt: string,
  free: readonly { startsAt: string; endsAt: string }[],
  zone: string,
): string | null {
  const at = toMs(startsAt);
  const range = free.find((f) => toMs(f.startsAt) <= at && at < toMs(f.endsAt));
  if (!range) return null;
  const who = name ? `${name} is` : "They are";
  return `${who} free ${timeRangeText(toMs(range.startsAt), toMs(range.endsAt), zone, { day: true })}`;
}

/** The room is full for a friend's invite: no desk, or the inviter's crew limit. */
export const roomWasFull = (roomStatus: string): boolean => roomStatus === "room_full" || roomStatus === "crew_limit";
