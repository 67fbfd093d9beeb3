// Free time as lists of ranges on a day axis, on a 30-minute grid: painting
// and erasing with strokes, dragging edges, and reading people's stored free
// hours onto an axis. Lists are always kept normalised: empty ranges
// dropped, sorted, and overlapping or touching ranges merged.

import { dayAxis, minuteAt, minuteOf, type DayAxis } from "./dayAxis";
import { dayKeyIn, isNightMinute, localParts, type DayKey } from "./timeZone";

export const GRID = 30;
export const PAINT_MAX = 1500;

export interface Range {
  start: number;
  end: number;
}

export const floorToGrid = (m: number): number => Math.floor(m / GRID) * GRID;
export const ceilToGrid = (m: number): number => Math.ceil(m / GRID) * GRID;
const clamp = (n: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, n));

export function normalizeRanges(ranges: readonly Range[]): Range[] {
  const sorted = ranges
    .filter((r) => r.end > r.start)
    .map((r) => ({ start: r.start, end: r.end }))
    .sort((a, b) => a.start - b.start || a.end - b.end);
  const out: Range[] = [];
  for (const r of sorted) {
    const last = out[out.length - 1];
    if (last && r.start <= last.end) last.end = Math.max(last.end, r.end);
    else out.push(r);
  }
  return out;
}

/** Adds or cuts out the grid cells a stroke from a to b covers (at least one cell). */
export function paintRanges(
  ranges: readonly Range[],
  a: number,
  b: number,
  mode: "add" | "remove",
  max = PAINT_MAX,
): Range[] {
  let lo = clamp(floorToGrid(Math.min(a, b)), 0, max);
  let hi = clamp(ceilToGrid(Math.max(a, b)), 0, max);
  if (hi - lo < GRID) {
    if (lo + GRID <= max) hi = lo + GRID;
    else lo = hi - GRID;
  }
  if (mode === "add") return normalizeRanges([...ranges, { start: lo, end: hi }]);
  const kept: Range[] = [];
  for (const r of ranges) {
    if (r.end <= lo || r.start >= hi) kept.push(r);
    else {
      if (r.start < lo) kept.push({ start: r.start, end: lo });
      if (r.end > hi) kept.push({ start: hi, end: r.end });
    }
  }
  return normalizeRanges(kept);
}

export function moveRangeEdge(
  ranges: readonly Range[],
  index: number,
  edge: "start" | "end",
  minute: number,
  max = PAINT_MAX,
): Range[] {
  const list = normalizeRanges(ranges);
  const r = list[index];
  if (!r) return list;
  if (edge === "start") r.start = clamp(floorToGrid(minute), list[index - 1]?.end ?? 0, r.end - GRID);
  else r.end = clamp(ceilToGrid(minute), r.start + GRID, list[index + 1]?.start ?? max);
  return normalizeRanges(list);
}

export function removeRangeAt(ranges: readonly Range[], minute: number): Range[] {
  return normalizeRanges(ranges.filter((r) => !(r.start <= minute && minute < r.end)));
}

export const wholeDay = (axis: DayAxis): Range[] => [{ start: 0, end: axis.minutes }];

export const inRange = (ranges: readonly Range[], minute: number): boolean =>
  ranges.some((r) => r.start <= minute && minute < r.end);

export const shortRanges = (ranges: readonly Range[], length: number): Range[] =>
  ranges.filter((r) => r.end - r.start < length);

/** A person's stored free hours of one local date, in minutes of that date. */
export interface AvailabilityRow {
  userId: string;
  localDate: DayKey;
  tz: string | null;
  ranges: readonly Range[];
}

export interface PersonIntervals {
  userId: string;
  filled: boolean;
  intervals: Range[];
}

/** A user's stored free hours on the axis, read in each row's own zone. */
export function personIntervals(rows: readonly AvailabilityRow[], userId: string, axis: DayAxis): PersonIntervals {
  const middle = (axis.startMs + axis.endMs) / 2;
  let filled = false;
  const intervals: Range[] = [];
  for (const row of rows) {
    if (row.userId !== userId) continue;
    const zone = row.tz || axis.tz;
    const own = dayAxis(row.localDate, zone);
    if (own.endMs <= axis.startMs || own.startMs >= axis.endMs) continue;
    if (row.localDate === dayKeyIn(middle, zone)) filled = true;
    for (const r of row.ranges) {
      const from = Math.max(minuteAt(own, r.start), axis.startMs);
      const to = Math.min(minuteAt(own, r.end), axis.endMs);
      if (to > from) intervals.push({ start: minuteOf(axis, from), end: minuteOf(axis, to) });
    }
  }
  return { userId, filled, intervals: normalizeRanges(intervals) };
}

/** Ranges of an axis split at the zone's local midnights, as minutes of each local date. */
export function toLocalDays(ranges: readonly Range[], axis: DayAxis, tz: string): { date: DayKey; ranges: Range[] }[] {
  const days = new Map<DayKey, Range[]>([[axis.date, []]]);
  for (const r of ranges) {
    let from = minuteAt(axis, r.start);
    const to = minuteAt(axis, r.end);
    while (from < to) {
      const { dayKey } = localParts(from, tz);
      const local = dayAxis(dayKey, tz);
      const end = Math.min(to, local.endMs);
      const list = days.get(dayKey) ?? [];
      list.push({ start: minuteOf(local, from), end: end === local.endMs ? local.minutes : minuteOf(local, end) });
      days.set(dayKey, list);
      from = end;
    }
  }
  return [...days.entries()]
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))
    .map(([date, list]) => ({ date, ranges: normalizeRanges(list) }));
}

/** The window's 30-minute slots whose middles fall in night hours, merged. */
export function nightBlocks(axis: DayAxis, window: Range): Range[] {
  const out: Range[] = [];
  for (let m = floorToGrid(window.start); m < window.end; m += GRID) {
    const middle = localParts(minuteAt(axis, m + GRID / 2), axis.tz);
    if (isNightMinute(middle.minute))
      out.push({ start: Math.max(m, window.start), end: Math.min(m + GRID, window.end) });
  }
  return normalizeRanges(out);
}
