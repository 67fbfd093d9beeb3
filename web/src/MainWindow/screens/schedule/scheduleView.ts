// What the schedule draws, worked out from its data: the header, the day
// tabs' summaries, where the members overlap, the chips and planned
// sessions on the axis, the user's painting and how it is saved per local
// date, and the "Plan a session here" panel's times, badges and warning.

import type { Availability, Plan, ScheduleMember } from "../../backend/plansRecords";
import { daysFrom, dayAxis, minuteAt, minuteOf, type DayAxis } from "../../../shared/time/dayAxis";
import {
  ceilToGrid,
  floorToGrid,
  GRID,
  moveRangeEdge,
  nightBlocks,
  normalizeRanges,
  paintRanges,
  personIntervals,
  removeRangeAt,
  toLocalDays,
  type PersonIntervals,
  type Range,
} from "../../../shared/time/freeRanges";
import {
  clockLabel,
  clockTimeIn,
  daysBetween,
  hhmm,
  isNightMinute,
  localParts,
  MINUTES_PER_DAY,
  weekdayOf,
  zoneCity,
  zoneLabel,
  type DayKey,
} from "../../../shared/time/timeZone";
import { SCHEDULE_TEXTS as T } from "./scheduleTexts";

export const SLOW_MS = 12_000;
export const PLANS_POLL_MS = 60_000;
export const AVAILABILITY_DAYS = 8;
export const PLAN_DAYS = 8;
export const DAY_TABS = 7;
export const AXIS_STEP = 180;
export const CHIP_MIN = 14;
export const CHIP_MAX = 86;
export const CHIP_CLOSE = 18;
export const GROUP_MIN = 20;
export const PLAN_HERE_PAD = 120;
export const PLAN_HERE_LONGEST = 480;
export const REMOVE_DRAG = 30;

const LONG_WEEKDAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"];
const clamp = (n: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, n));

export function headerText(zone: string, now: number): string {
  return T.header(zoneCity(zone), zoneLabel(zone, now));
}

/** The member's own zone from the member list, else the device's. */
export function viewerZone(members: readonly ScheduleMember[], deviceZone: string): string {
  return members.find((m) => m.isMe)?.timeZone || deviceZone;
}

export const memberZone = (member: ScheduleMember, fallback: string): string => member.timeZone || fallback;

export function memberDays(members: readonly ScheduleMember[], rows: readonly Availability[], axis: DayAxis) {
  return members.map((m) => personIntervals(rows, m.userId, axis));
}

// ---- Clock texts of axis minutes -------------------------------------------

const wallMinute = (axis: DayAxis, minute: number, zone = axis.tz) => localParts(minuteAt(axis, minute), zone).minute;

function half(minute: number): { h: string; am: boolean } {
  const m = ((minute % MINUTES_PER_DAY) + MINUTES_PER_DAY) % MINUTES_PER_DAY;
  const hour = Math.floor(m / 60);
  const mins = m % 60;
  const h12 = hour % 12 === 0 ? 12 : hour % 12;
  return { h: mins === 0 ? String(h12) : `${h12}:${String(mins).padStart(2, "0")}`, am: hour < 12 };
}

/** "9–11a", "9a–1p": a tab's range on the short clock. */
export function shortRange(axis: DayAxis, r: Range, zone = axis.tz): string {
  const a = half(wallMinute(axis, r.start, zone));
  const b = half(wallMinute(axis, r.end, zone));
  const s = (x: { am: boolean }) => (x.am ? "a" : "p");
  return a.am === b.am ? `${a.h}–${b.h}${s(b)}` : `${a.h}${s(a)}–${b.h}${s(b)}`;
}

/** "9–11 AM", "9 AM–1 PM", "10 PM–midnight": a chip's range on the 12-hour clock. */
export function chipRange(axis: DayAxis, r: Range): string {
  const a = half(wallMinute(axis, r.start));
  const s = (x: { am: boolean }) => (x.am ? "AM" : "PM");
  if (r.end >= axis.minutes) return `${a.h} ${s(a)}–midnight`;
  const b = half(wallMinute(axis, r.end));
  return a.am === b.am ? `${a.h}–${b.h} ${s(b)}` : `${a.h} ${s(a)}–${b.h} ${s(b)}`;
}

/** A range in a zone's clock: "9 AM–11:30 AM". */
export function zoneRange(axis: DayAxis, r: Range, zone: string): string {
  return `${clockLabel(wallMinute(axis, r.start, zone))}–${clockLabel(wallMinute(axis, r.end, zone))}`;
}

/** "9:00–11:30": the live line while a block is painted. */
export function liveRange(axis: DayAxis, r: Range): string {
  const hm = (m: number) => {
    const wall = wallMinute(axis, m);
    const hour = Math.floor(wall / 60) % 12 || 12;
    return `${hour}:${String(wall % 60).padStart(2, "0")}`;
  };
  return `${hm(r.start)}–${hm(r.end)}`;
}

// ---- Overlaps ----------------------------------------------------------------

export interface OverlapWindow {
  start: number;
  end: number;
  userIds: string[];
  count: number;
  total: number;
}

export interface Overlaps {
  best: OverlapWindow[];
  faint: OverlapWindow[];
  total: number;
}

const sameSet = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((x, i) => x === b[i]);

export function findOverlaps(days: readonly PersonIntervals[]): Overlaps {
  const filled = days.filter((d) => d.filled);
  const total = filled.length;
  const points = [...new Set(filled.flatMap((d) => d.intervals.flatMap((r) => [r.start, r.end])))].sort(
    (a, b) => a - b,
  );
  const pieces: OverlapWindow[] = [];
  for (let i = 0; i + 1 < points.length; i++) {
    const start = points[i] as number;
    const end = points[i + 1] as number;
    const userIds = filled
      .filter((d) => d.intervals.some((r) => r.start <= start && r.end >= end))
      .map((d) => d.userId)
      .sort();
    pieces.push({ start, end, userIds, count: userIds.length, total });
  }
  const target = Math.max(0, ...pieces.map((p) => p.count));
  const joined = (keep: (p: OverlapWindow) => boolean, joins: (last: OverlapWindow, p: OverlapWindow) => boolean) => {
    const out: OverlapWindow[] = [];
    for (const p of pieces) {
      if (!keep(p)) continue;
      const last = out[out.length - 1];
      if (last && last.end === p.start && joins(last, p)) last.end = p.end;
      else out.push({ ...p, userIds: [...p.userIds] });
    }
    return out.filter((w) => w.end - w.start >= 30);
  };
  const best =
    target < 2
      ? []
      : joined(
          (p) => p.count === target,
          () => true,
        );
  const faint = joined(
    (p) => p.count >= 2,
    (last, p) => sameSet(last.userIds, p.userIds),
  ).filter((w) => w.count < target);
  return { best, faint, total };
}

// ---- Day tabs ---------------------------------------------------------------

export interface DayTab {
  date: DayKey;
  label: string;
  summary: string;
  classes: string[];
}

export function dayTabLabel(date: DayKey, today: DayKey): string {
  const ahead = daysBetween(today, date);
  if (ahead === 0) return T.today;
  if (ahead === 1) return T.tomorrow;
  return `${weekdayOf(date)} ${Number(date.slice(8, 10))}`;
}

export function daySummary(
  days: readonly PersonIntervals[],
  meId: string,
  axis: DayAxis,
): { summary: string; good: boolean; fill: boolean } {
  const mine = days.find((d) => d.userId === meId);
  if (!mine?.filled) return { summary: T.addYours, good: false, fill: true };
  const missing = days.filter((d) => d.userId !== meId && !d.filled).length;
  if (missing > 0) return { summary: T.toAdd(missing), good: false, fill: true };
  const { best } = findOverlaps(days);
  const first = best[0];
  if (!first) return { summary: T.noOverlap, good: false, fill: false };
  return {
    summary: `${first.count}/${first.total} · ${shortRange(axis, first)}`,
    good: first.count === first.total,
    fill: false,
  };
}

export function dayTabs(
  today: DayKey,
  zone: string,
  members: readonly ScheduleMember[],
  rows: readonly Availability[],
  meId: string,
): DayTab[] {
  return daysFrom(today, DAY_TABS).map((date, i) => {
    const axis = dayAxis(date, zone);
    const { summary, good, fill } = daySummary(memberDays(members, rows, axis), meId, axis);
    const classes = [good && "is-good", fill && "is-fill", i === 0 && summary === T.addYours && "is-first-add"];
    return { date, label: dayTabLabel(date, today), summary, classes: classes.filter((c): c is string => !!c) };
  });
}

// ---- The grid's lanes -------------------------------------------------------

export const percentOf = (axis: DayAxis, minute: number): number => (minute / axis.minutes) * 100;

export interface Chip {
  window: OverlapWindow;
  at: number;
  text: string;
  title: string;
  label: string;
}

export function chips(best: readonly OverlapWindow[], axis: DayAxis): Chip[] {
  let previous: number | null = null;
  return best.map((w) => {
    const at = clamp(percentOf(axis, (w.start + w.end) / 2), CHIP_MIN, CHIP_MAX);
    const range = chipRange(axis, w);
    const long = T.chipLong(w.count, range);
    const close = previous !== null && at - previous < CHIP_CLOSE;
    previous = at;
    return {
      window: w,
      at,
      text: close ? T.chipShort(w.count) : long,
      title: long,
      label: T.chipLabel(w.count, w.total, range),
    };
  });
}

export function axisLabels(axis: DayAxis): { minute: number; text: string }[] {
  const out: { minute: number; text: string }[] = [];
  for (let m = 0; m < axis.minutes; m += AXIS_STEP)
    out.push({ minute: m, text: clockTimeIn(minuteAt(axis, m), axis.tz) });
  return out;
}

export interface PlanGroup {
  plans: Plan[];
  start: number;
  end: number;
  /** Drawn from start to here: at least a fifth of the axis where there is room. */
  drawnEnd: number;
}

/** The plans starting inside the axis, merged where they overlap, clipped and widened. */
export function planGroups(plans: readonly Plan[], axis: DayAxis): PlanGroup[] {
  const placed = plans
    .map((plan) => {
      const start = minuteOf(axis, Date.parse(plan.startsAt));
      return { plan, start, end: start + plan.minutes };
    })
    .filter((p) => p.start >= 0 && p.start < axis.minutes)
    .sort((a, b) => a.start - b.start || (a.plan.planId < b.plan.planId ? -1 : a.plan.planId > b.plan.planId ? 1 : 0));
  const groups: PlanGroup[] = [];
  for (const p of placed) {
    const last = groups[groups.length - 1];
    if (last && p.start < last.end) {
      last.plans.push(p.plan);
      last.end = Math.max(last.end, p.end);
    } else groups.push({ plans: [p.plan], start: p.start, end: p.end, drawnEnd: p.end });
  }
  const least = (GROUP_MIN / 100) * axis.minutes;
  return groups.map((g, i) => {
    const end = Math.min(g.end, axis.minutes);
    const next = groups[i + 1];
    const limit = next ? next.start - axis.minutes / 100 : axis.minutes;
    const drawnEnd = end - g.start >= least ? end : Math.max(end, Math.min(g.start + least, limit));
    return { ...g, end, drawnEnd };
  });
}

export const planTitle = (plan: Plan): string => plan.title || T.session;

/** Which plan of a group "+k" opens next: second, third … back to second. */
export function nextInGroup(group: PlanGroup, shown: number): number {
  if (group.plans.length < 2) return 0;
  return shown + 1 < group.plans.length && shown >= 1 ? shown + 1 : 1;
}

export function nightRuns(axis: DayAxis, zone: string): Range[] {
  return nightBlocks({ ...axis, tz: zone }, { start: 0, end: axis.minutes });
}

export function dayWord(date: DayKey, today: DayKey): string {
  if (date === today) return "today";
  return LONG_WEEKDAYS[new Date(`${date}T12:00:00Z`).getUTCDay()] ?? date;
}

export const askKey = (date: DayKey, userId: string): string => `${date}|${userId}`;

// ---- Painting the user's strip ---------------------------------------------

export type Stroke =
  | { kind: "add"; anchor: number; base: readonly Range[] }
  | { kind: "grip"; index: number; edge: "start" | "end"; base: readonly Range[] }
  | { kind: "remove"; anchor: number; base: readonly Range[] };

/** The user's intervals while (or after) dragging to `minute`. */
export function strokeRanges(stroke: Stroke, minute: number, axis: DayAxis): Range[] {
  const max = axis.minutes;
  switch (stroke.kind) {
    case "add":
      return paintRanges(stroke.base, stroke.anchor, minute, "add", max);
    case "grip":
      return moveRangeEdge(stroke.base, stroke.index, stroke.edge, minute, max);
    case "remove":
      // A press on a block removes it; only a real drag cuts a stretch out.
      if (Math.abs(minute - stroke.anchor) < REMOVE_DRAG) return removeRangeAt(stroke.base, stroke.anchor);
      return paintRanges(stroke.base, stroke.anchor, minute, "remove", max);
  }
}

export const sameRanges = (a: readonly Range[], b: readonly Range[]): boolean =>
  a.length === b.length && a.every((r, i) => r.start === b[i]?.start && r.end === b[i]?.end);

// ---- Saving the user's hours -------------------------------------------------

/**
 * The calls that save the user's intervals of the axis: one per local date
 * of their zone the intervals touch, the axis's own date always; other
 * dates keep what was stored for them.
 */
export function commitDays(
  intervals: readonly Range[],
  axis: DayAxis,
  zone: string,
  mine: readonly Availability[],
): { date: DayKey; ranges: Range[] }[] {
  return toLocalDays(intervals, axis, zone).map(({ date, ranges }) => {
    if (date === axis.date) return { date, ranges };
    const stored = mine.find((row) => row.localDate === date)?.ranges ?? [];
    return { date, ranges: normalizeRanges([...stored, ...ranges]) };
  });
}

/** The rows with the user's saved dates replaced, as they will be once the calls land. */
export function withSaved(
  rows: readonly Availability[],
  meId: string,
  zone: string,
  saved: readonly { date: DayKey; ranges: Range[] }[],
): Availability[] {
  const dates = new Set(saved.map((s) => s.date));
  const kept = rows.filter((r) => !(r.userId === meId && dates.has(r.localDate)));
  return [
    ...kept,
    ...saved.map((s) => ({ userId: meId, localDate: s.date, tz: zone, ranges: s.ranges, updatedAt: null })),
  ];
}

// ---- "Plan a session here" -------------------------------------------------

export function planHereRange(w: Range, axis: DayAxis): Range {
  return {
    start: Math.max(0, floorToGrid(w.start) - PLAN_HERE_PAD),
    end: Math.min(axis.minutes, ceilToGrid(w.end) + PLAN_HERE_PAD),
  };
}

export function planHereStarts(range: Range): number[] {
  const out: number[] = [];
  for (let m = range.start; m + GRID < range.end; m += GRID) out.push(m);
  return out;
}

export const endLimit = (range: Range, start: number): number => Math.min(range.end, start + PLAN_HERE_LONGEST);

export function planHereEnds(range: Range, start: number): number[] {
  const out: number[] = [];
  for (let m = start + GRID; m <= endLimit(range, start); m += GRID) out.push(m);
  return out;
}

export function planHereTimes(w: Range, range: Range): { start: number; end: number } {
  const starts = planHereStarts(range);
  const last = starts[starts.length - 1] ?? range.start;
  const start = clamp(floorToGrid(w.start), range.start, last);
  return { start, end: keepEnd(range, start, Math.max(ceilToGrid(w.end), start + GRID)) };
}

export function keepEnd(range: Range, start: number, end: number): number {
  return clamp(end, start + GRID, endLimit(range, start));
}

export type Badge = "free" | "not free" | "not added" | "night";

export interface MemberTime {
  userId: string;
  who: string;
  offset: string;
  when: string;
  badges: Badge[];
}

export function everyonesTime(
  members: readonly ScheduleMember[],
  days: readonly PersonIntervals[],
  axis: DayAxis,
  time: Range,
): MemberTime[] {
  const startMs = minuteAt(axis, time.start);
  const endMs = minuteAt(axis, time.end);
  const viewerDate = localParts(startMs, axis.tz).dayKey;
  return members.map((m) => {
    const zone = memberZone(m, axis.tz);
    const a = localParts(startMs, zone);
    const b = localParts(endMs, zone);
    const day = a.dayKey === viewerDate ? "" : `${weekdayOf(a.dayKey)} `;
    const own = days.find((d) => d.userId === m.userId);
    const badges: Badge[] = [];
    if (!own?.filled) badges.push("not added");
    else if (own.intervals.some((r) => r.start <= time.start && r.end >= time.end)) badges.push("free");
    else badges.push("not free");
    if (isNightMinute(a.minute) || isNightMinute(b.minute)) badges.push("night");
    return {
      userId: m.userId,
      who: m.isMe ? T.you : m.name,
      offset: zoneLabel(zone, startMs),
      when: `${day}${clockLabel(a.minute)}–${clockLabel(b.minute)}`,
      badges,
    };
  });
}

export function headsUp(times: readonly MemberTime[]): string | null {
  const warnings = times.flatMap((t) => {
    const items: string[] = [];
    if (t.badges.includes("night")) items.push(T.warnNight);
    if (t.badges.includes("not free")) items.push(T.warnNotFree);
    if (t.badges.includes("not added")) items.push(T.warnNotAdded);
    return items.length ? [`${t.who}: ${items.join(", ")}`] : [];
  });
  return warnings.length ? T.headsUp(warnings) : null;
}

/** What posting sends for the chosen times: the viewer's date and clock of the start. */
export function postTimes(axis: DayAxis, time: Range): { localDate: DayKey; startTime: string; minutes: number } {
  const { dayKey, minute } = localParts(minuteAt(axis, time.start), axis.tz);
  return { localDate: dayKey, startTime: hhmm(minute), minutes: time.end - time.start };
}

export function optionText(axis: DayAxis, minute: number): string {
  return minute >= axis.minutes ? "midnight" : clockLabel(wallMinute(axis, minute));
}
