// Offering free time to a friend: the seven days from today, the part of each
// day that may be offered (6:00 to midnight, never before now + 5 minutes),
// what is sent from what was painted, and the short texts of times.

import { dayAxis, daysFrom, minuteAt, minuteOf, type DayAxis } from "./dayAxis";
import {
  ceilToGrid,
  GRID,
  normalizeRanges,
  paintRanges,
  personIntervals,
  type AvailabilityRow,
  type Range,
} from "./freeRanges";
import { dayKeyIn, localParts, weekdayOf, type DayKey } from "./timeZone";

export const OFFER_DAYS = 7;
export const OFFER_FROM = 360;
export const LEAD_MINUTES = 5;
export const SESSION_LENGTHS = [30, 60, 90] as const;
export const DEFAULT_LENGTH = 60;
export const MAX_SENT_RANGES = 14;
export const NOTE_MAX = 120;
export const MAX_SENT_LISTED = 6;

const MINUTE_MS = 60_000;
const LEAD_MS = LEAD_MINUTES * MINUTE_MS;
const GRID_MS = GRID * MINUTE_MS;

export interface OfferStrip {
  date: DayKey;
  axis: DayAxis;
  label: string;
  day: string;
  num: number;
}

export interface Instants {
  startMs: number;
  endMs: number;
}

export const offerWindow = (axis: DayAxis): Range => ({ start: OFFER_FROM, end: Math.min(1440, axis.minutes) });

export function earliestStart(axis: DayAxis, now: number): number {
  return Math.max(OFFER_FROM, ceilToGrid(Math.max(0, minuteOf(axis, now + LEAD_MS))));
}

export function offerStrips(today: DayKey, tz: string): OfferStrip[] {
  return daysFrom(today, OFFER_DAYS).map((date) => {
    const num = Number(date.slice(8, 10));
    const day = weekdayOf(date);
    return { date, axis: dayAxis(date, tz), label: `${day} ${num}`, day, num };
  });
}

/** The user's stored free hours on each offered day, kept where they can still be offered. */
export function prefillFromSchedule(
  rows: readonly AvailabilityRow[],
  userId: string,
  strips: readonly Pick<OfferStrip, "date" | "axis">[],
  now: number,
): Record<DayKey, Range[]> {
  const out: Record<DayKey, Range[]> = {};
  for (const strip of strips) {
    const window = offerWindow(strip.axis);
    const from = Math.max(window.start, earliestStart(strip.axis, now));
    const pieces = personIntervals(rows, userId, strip.axis)
      .intervals.map((r) => ({ start: Math.max(r.start, from), end: Math.min(r.end, window.end) }))
      .filter((r) => r.end - r.start >= GRID);
    if (pieces.length > 0) out[strip.date] = normalizeRanges(pieces);
  }
  return out;
}

/** A stroke on an offer strip: additions never reach before the earliest start nor past the window. */
export function paintOffer(
  ranges: readonly Range[],
  axis: DayAxis,
  now: number,
  a: number,
  b: number,
  mode: "add" | "remove",
): Range[] {
  const window = offerWindow(axis);
  const lo = Math.min(a, b);
  const hi = Math.max(a, b);
  if (mode === "remove") return paintRanges(ranges, lo, hi, "remove", window.end);
  const earliest = earliestStart(axis, now);
  if (hi < earliest || lo >= window.end) return normalizeRanges(ranges);
  return paintRanges(ranges, Math.max(lo, earliest), Math.min(hi, window.end), "add", window.end);
}

/** Painted ranges long enough for a session, as instants: sorted, merged, at most 14. */
export function offeredRanges(
  painted: Readonly<Record<DayKey, readonly Range[]>>,
  strips: readonly OfferStrip[],
  length: number,
): Instants[] {
  const all: Instants[] = [];
  for (const strip of strips) {
    for (const r of painted[strip.date] ?? []) {
      if (r.end - r.start >= length)
        all.push({ startMs: minuteAt(strip.axis, r.start), endMs: minuteAt(strip.axis, r.end) });
    }
  }
  return mergeInstants(all).slice(0, MAX_SENT_RANGES);
}

function mergeInstants(list: readonly Instants[]): Instants[] {
  const sorted = [...list].sort((a, b) => a.startMs - b.startMs || a.endMs - b.endMs);
  const out: Instants[] = [];
  for (const r of sorted) {
    const last = out[out.length - 1];
    if (last && r.startMs <= last.endMs) last.endMs = Math.max(last.endMs, r.endMs);
    else out.push({ ...r });
  }
  return out;
}

/** Ranges moved to start no earlier than now + 5 minutes (on the half hour); those left too short go. */
export function futureRanges(ranges: readonly Instants[], length: number, now: number): Instants[] {
  const first = Math.ceil((now + LEAD_MS) / GRID_MS) * GRID_MS;
  return ranges
    .map((r) => ({ startMs: Math.max(r.startMs, first), endMs: r.endMs }))
    .filter((r) => r.endMs - r.startMs >= length * MINUTE_MS);
}

export function offerCount(ranges: readonly Instants[], tz: string): string | null {
  if (ranges.length === 0) return null;
  const days = new Set(ranges.map((r) => dayKeyIn(r.startMs, tz))).size;
  return `${ranges.length} ${ranges.length === 1 ? "range" : "ranges"} over ${days} ${days === 1 ? "day" : "days"}`;
}

function clock12(minute: number, alwaysMinutes: boolean): { text: string; half: "AM" | "PM" } {
  const m = ((Math.floor(minute) % 1440) + 1440) % 1440;
  const hour = Math.floor(m / 60);
  const mins = m % 60;
  const h12 = hour % 12 === 0 ? 12 : hour % 12;
  const text = alwaysMinutes || mins !== 0 ? `${h12}:${String(mins).padStart(2, "0")}` : String(h12);
  return { text, half: hour < 12 ? "AM" : "PM" };
}

/** "9 to 11 AM", "11:30 AM to 1 PM"; with day, "Tue 9 to 11 AM". */
export function timeRangeText(
  start: number,
  end: number,
  zone: string,
  options: { day?: boolean; minutes?: boolean } = {},
): string {
  const a = localParts(start, zone);
  const b = localParts(end, zone);
  const from = clock12(a.minute, options.minutes === true);
  const to = clock12(b.minute, options.minutes === true);
  const span =
    from.half === to.half
      ? `${from.text} to ${to.text} ${to.half}`
      : `${from.text} ${from.half} to ${to.text} ${to.half}`;
  return options.day ? `${weekdayOf(a.dayKey)} ${span}` : span;
}

/** "Tue 9:00 AM". */
export function dayTimeText(ms: number, zone: string): string {
  const { dayKey, minute } = localParts(ms, zone);
  const t = clock12(minute, true);
  return `${weekdayOf(dayKey)} ${t.text} ${t.half}`;
}

/** "9a", "9:30p": a minute of day in the fewest characters. */
export function compactTime(minute: number): string {
  const t = clock12(minute, false);
  return `${t.text}${t.half === "AM" ? "a" : "p"}`;
}

export const compactRange = (start: number, end: number): string => `${compactTime(start)}–${compactTime(end)}`;

/** The full label where it fits, else the short one, else nothing. */
export function rangeLabel(full: string, short: string, pixels: number): string | null {
  const fits = (text: string) => text.length * 6.3 + 10 <= pixels;
  if (fits(full)) return full;
  if (fits(short)) return short;
  return null;
}
