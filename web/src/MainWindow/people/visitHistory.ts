// Pure helpers over visit rows for the pages that show who sat when: the
// last seven days, day labels, time-together texts and the latest visit per
// person. Days are the device's local days, and "now" is always passed in so
// that a page and its tests agree on the same instant.

import type { Row } from "../../client/contract";

export const DAY_MS = 86_400_000;
/** The week the summaries cover, today included. */
export const WEEK_DAYS = 7;
/** How far back a person's history goes. */
export const HISTORY_DAYS = 14;
/** Weekday initials, Monday first. */
export const WEEKDAY_INITIALS = ["M", "T", "W", "T", "F", "S", "S"] as const;

/** A visit as the backend lists it; the fields callers read besides these stay as given. */
export type VisitRow = Row & {
  visit_id: string;
  user_id: string;
  joined_at: string;
  left_at: string | null;
  here_seconds: number;
};

const textOf = (value: unknown): string | null => (typeof value === "string" && value.trim() !== "" ? value : null);

export function visitRowOf(row: Row): VisitRow {
  const seconds = row.here_seconds;
  return {
    ...row,
    visit_id: textOf(row.visit_id) ?? "",
    user_id: textOf(row.user_id) ?? "",
    joined_at: textOf(row.joined_at) ?? "",
    left_at: textOf(row.left_at),
    here_seconds: typeof seconds === "number" && Number.isFinite(seconds) ? seconds : 0,
  };
}

export type DateInput = Date | number | string;

function msOf(date: DateInput): number {
  if (date instanceof Date) return date.getTime();
  return typeof date === "number" ? date : Date.parse(date);
}

/** Local midnight of the date, in ms. */
export function dayStart(date: DateInput): number {
  const day = new Date(msOf(date));
  day.setHours(0, 0, 0, 0);
  return day.getTime();
}

/** Whole local days from a to b (rounded, so a day of 23 or 25 hours still counts as one). */
export function dayDiff(a: DateInput, b: DateInput): number {
  return Math.round((dayStart(b) - dayStart(a)) / DAY_MS);
}

/** The starts of the last seven days, oldest first, today last. */
export function lastSevenDays(now: DateInput): number[] {
  const today = new Date(dayStart(now));
  return Array.from({ length: WEEK_DAYS }, (_, i) => {
    const day = new Date(today);
    day.setDate(today.getDate() - (WEEK_DAYS - 1 - i));
    return day.getTime();
  });
}

/** The date's place in the last seven days (today 6), or −1 outside them. */
export function weekIndex(date: DateInput, now: DateInput): number {
  const diff = dayDiff(date, now);
  return diff >= 0 && diff < WEEK_DAYS ? WEEK_DAYS - 1 - diff : -1;
}

const inWeek = (visits: readonly VisitRow[], now: DateInput) =>
  visits.filter((visit) => weekIndex(visit.joined_at, now) >= 0);

/** The week's visits, their time and how many different people made them. */
export function weekSummary(
  visits: readonly VisitRow[],
  now: DateInput,
): { visits: number; seconds: number; people: number } {
  const week = inWeek(visits, now);
  return {
    visits: week.length,
    seconds: week.reduce((sum, visit) => sum + visit.here_seconds, 0),
    people: new Set(week.map((visit) => visit.user_id)).size,
  };
}

/** Seconds here per day of the last seven, oldest first. */
export function secondsByDay(visits: readonly VisitRow[], now: DateInput): number[] {
  const totals = new Array<number>(WEEK_DAYS).fill(0);
  for (const visit of visits) {
    const index = weekIndex(visit.joined_at, now);
    if (index >= 0) totals[index]! += visit.here_seconds;
  }
  return totals;
}

export function shortHours(seconds: number): string {
  return seconds >= 3600 ? `${Math.round(seconds / 3600)} h` : `${Math.round(seconds / 60)} m`;
}

export function timeTogether(seconds: number): string {
  const minutes = Math.round(seconds / 60);
  if (minutes < 60) return `${minutes}m`;
  const rest = minutes % 60;
  const hours = (minutes - rest) / 60;
  return rest === 0 ? `${hours}h` : `${hours}h ${rest}m`;
}

/** h:mm on a 12-hour clock, without AM or PM. */
export function clockTime(date: DateInput): string {
  const at = new Date(msOf(date));
  return `${at.getHours() % 12 || 12}:${String(at.getMinutes()).padStart(2, "0")}`;
}

export function visitSpan(visit: Pick<VisitRow, "joined_at" | "left_at">): string {
  return `${clockTime(visit.joined_at)} – ${visit.left_at ? clockTime(visit.left_at) : "now"}`;
}

export function dayLabel(date: DateInput, now: DateInput): string {
  const diff = dayDiff(date, now);
  if (diff === 0) return "Today";
  if (diff === 1) return "Yesterday";
  const at = new Date(msOf(date));
  if (diff >= 2 && diff < WEEK_DAYS) return at.toLocaleDateString("en-US", { weekday: "long" });
  return at.toLocaleDateString("en-US", { month: "short", day: "numeric" });
}

/** Newest first; at the same time the larger visit id first. */
function newestFirst(a: VisitRow, b: VisitRow): number {
  const byTime = msOf(b.joined_at) - msOf(a.joined_at);
  if (byTime !== 0 && !Number.isNaN(byTime)) return byTime;
  return a.visit_id < b.visit_id ? 1 : a.visit_id > b.visit_id ? -1 : 0;
}

/** Each person's latest visit, newest first. */
export function latestVisitPerPerson(visits: readonly VisitRow[]): VisitRow[] {
  const latest = new Map<string, VisitRow>();
  for (const visit of visits) {
    const kept = latest.get(visit.user_id);
    if (!kept || newestFirst(visit, kept) < 0) latest.set(visit.user_id, visit);
  }
  return [...latest.values()].sort(newestFirst);
}

export function recentPeople(visits: readonly VisitRow[], n: number): VisitRow[] {
  return latestVisitPerPerson(visits).slice(0, Math.max(0, n));
}

export interface VisitDay {
  /** The day's start, in ms. */
  key: number;
  label: string;
  rows: VisitRow[];
}

/** Visits newest first, in one group per local day. */
export function visitsByDay(visits: readonly VisitRow[], now: DateInput): VisitDay[] {
  const days: VisitDay[] = [];
  for (const visit of [...visits].sort(newestFirst)) {
    const key = dayStart(visit.joined_at);
    const last = days[days.length - 1];
    if (last && last.key === key) last.rows.push(visit);
    else days.push({ key, label: dayLabel(key, now), rows: [visit] });
  }
  return days;
}
