// The finished-task history as the backend answers it, read defensively:
// missing numbers count as 0, missing lists as empty. Days and clock times
// are the device's own.

import { localDay } from "./taskDays";

export interface FinishedTask {
  id: string;
  text: string;
  /** The day it was done. */
  day: string;
  /** The local "HH:MM" it was done; "" when unknown. */
  time: string;
  /** The local day it was added, else the done day. */
  addedDay: string;
  deskMinutes: number;
  cheers: number;
  /** Distinct first names of the people who cheered, across rooms. */
  by: string[];
  /** Names of the rooms whose people cheered. */
  rooms: string[];
  /** First name of the first helper. */
  helper: string | null;
}

export interface DroppedTask {
  id: string;
  text: string;
  day: string;
}

export interface WeekTotals {
  done: number;
  cheers: number;
  helped: number;
  avgDays: number;
  longest: { text: string; days: number } | null;
  mostHelpFrom: string | null;
}

export interface TaskWeek {
  items: FinishedTask[];
  dropped: DroppedTask[];
  helped: unknown[];
  totals: WeekTotals;
}

export type TimelineKind = "added" | "stuck" | "helper" | "unstuck" | "done" | "cheer";

export interface TimelineEvent {
  kind: string;
  at: string | null;
  name: string | null;
  text: string | null;
}

type Obj = Record<string, unknown>;

const obj = (v: unknown): Obj => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : {});
const list = (v: unknown): Obj[] =>
  Array.isArray(v) ? v.filter((e) => e !== null && typeof e === "object").map(obj) : [];
const text = (v: unknown): string => (typeof v === "string" ? v : "");
const num = (v: unknown): number => {
  const n = typeof v === "number" ? v : typeof v === "string" && v.trim() !== "" ? Number(v) : NaN;
  return Number.isFinite(n) ? n : 0;
};
const oneDecimal = (n: number) => Math.round(n * 10) / 10;

export function firstName(name: unknown): string {
  return text(name).trim().split(/\s+/)[0] ?? "";
}

const pad = (n: number) => String(n).padStart(2, "0");

function clockOf(at: string): string {
  const ms = Date.parse(at);
  if (!Number.isFinite(ms)) return "";
  const date = new Date(ms);
  return `${pad(date.getHours())}:${pad(date.getMinutes())}`;
}

function dayOf(at: string): string | null {
  const ms = Date.parse(at);
  return Number.isFinite(ms) ? localDay(ms) : null;
}

function taskOf(row: Obj, day: string): FinishedTask {
  const doneAt = text(row.done_at);
  const names = list(row.cheerers_by_room).flatMap((room) => list(room.cheerers).map((c) => firstName(c.name)));
  const helper =
    list(row.helpers)
      .map((h) => firstName(h.name))
      .find((n) => n !== "") ?? null;
  return {
    id: text(row.id),
    text: text(row.text),
    day: dayOf(doneAt) ?? day,
    time: clockOf(doneAt),
    addedDay: dayOf(text(row.added_at)) ?? dayOf(doneAt) ?? day,
    deskMinutes: num(row.desk_minutes),
    cheers: num(row.cheers),
    by: [...new Set(names.filter((n) => n !== ""))],
    rooms: list(row.rooms)
      .map((r) => text(r.name))
      .filter((n) => n !== ""),
    helper,
  };
}

export function readTaskWeek(answer: unknown): TaskWeek {
  const week = obj(answer);
  const items = list(week.days).flatMap((d) => list(d.items).map((row) => taskOf(row, text(d.day))));
  const longest = obj(week.longest_task);
  const most = firstName(obj(week.most_help_from).name);
  return {
    items,
    dropped: [],
    helped: [],
    totals: {
      done: num(week.done_count),
      cheers: num(week.cheers),
      helped: num(week.people_helped),
      avgDays: oneDecimal(num(week.avg_days_per_task)),
      longest: text(longest.text) !== "" ? { text: text(longest.text), days: oneDecimal(num(longest.days)) } : null,
      mostHelpFrom: most !== "" ? most : null,
    },
  };
}

export function readTimeline(rows: readonly unknown[]): TimelineEvent[] {
  return rows.map(obj).map((row) => ({
    kind: text(row.kind),
    at: text(row.at) || null,
    name: text(row.name) || null,
    text: text(row.text) || null,
  }));
}
