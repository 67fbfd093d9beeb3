// One calendar day in a time zone, counted in minutes from its midnight. On
// clock-change days the axis is 1380 or 1500 minutes long, so a minute of the
// axis is always a real instant: startMs + minute × 60 000.

import { addDays, clockTimeIn, instantOfWallTime, type DayKey } from "./timeZone";

const MINUTE_MS = 60_000;

export interface DayAxis {
  date: DayKey;
  tz: string;
  startMs: number;
  endMs: number;
  minutes: number;
}

export function dayAxis(date: DayKey, tz: string): DayAxis {
  const startMs = instantOfWallTime(date, 0, tz);
  const endMs = instantOfWallTime(addDays(date, 1), 0, tz);
  return { date, tz, startMs, endMs, minutes: Math.round((endMs - startMs) / MINUTE_MS) };
}

export const minuteAt = (axis: DayAxis, minute: number): number => axis.startMs + minute * MINUTE_MS;
export const minuteOf = (axis: DayAxis, ms: number): number => (ms - axis.startMs) / MINUTE_MS;

/** The zone's clock at a minute of the axis: "9 AM", "1:30 PM". */
export const clockAt = (axis: DayAxis, minute: number): string => clockTimeIn(minuteAt(axis, minute), axis.tz);

export function daysFrom(date: DayKey, n: number): DayKey[] {
  return Array.from({ length: Math.max(0, n) }, (_, i) => addDays(date, i));
}
