// What the Tasks page draws for a loaded week: the totals, the day strip,
// the days (today left to its own card, newest first, tasks by time), the
// text when nothing shows, and the dropped tasks matching the search.

import { addDays, WEEKDAY_LETTERS } from "./taskDays";
import { detailLine, longDay, shortDay, totalsLine } from "./taskLabels";
import type { DroppedTask, FinishedTask, TaskWeek } from "./taskRecords";
import { TASKS_TEXTS } from "./tasksTexts";

export const WEEKS_BACK = 3;

export interface StripEntry {
  day: string;
  letter: string;
  /** The number done, or "·" for none. */
  mark: string;
  title: string;
  today: boolean;
}

export interface DayGroup {
  day: string;
  title: string;
  count: string;
  tasks: FinishedTask[];
}

export interface TasksView {
  totals: string;
  detail: string | null;
  strip: StripEntry[];
  days: DayGroup[];
  empty: string | null;
  dropped: DroppedTask[];
}

/** The Monday of the week `offset` weeks before this one. */
export function weekMonday(thisMonday: string, offset: number): string {
  return addDays(thisMonday, -7 * offset);
}

const matches = (text: string, search: string) => text.toLowerCase().includes(search.trim().toLowerCase());

export function tasksView(
  week: TaskWeek,
  { monday, offset, today, search }: { monday: string; offset: number; today: string; search: string },
): TasksView {
  const counts = new Map<string, number>();
  for (const task of week.items) counts.set(task.day, (counts.get(task.day) ?? 0) + 1);
  const strip = WEEKDAY_LETTERS.map((letter, i) => {
    const day = addDays(monday, i);
    const n = counts.get(day) ?? 0;
    return {
      day,
      letter,
      mark: n > 0 ? String(n) : "·",
      title: TASKS_TEXTS.stripTitle(shortDay(day), n),
      today: day === today,
    };
  });
  const shown = week.items.filter((task) => task.day !== today && matches(task.text, search));
  const byDay = new Map<string, FinishedTask[]>();
  for (const task of shown) byDay.set(task.day, [...(byDay.get(task.day) ?? []), task]);
  const days = [...byDay.entries()]
    .sort(([a], [b]) => (a < b ? 1 : a > b ? -1 : 0))
    .map(([day, tasks]) => ({
      day,
      title: longDay(day),
      count: TASKS_TEXTS.dayCount(tasks.length),
      tasks: [...tasks].sort((a, b) => (a.time < b.time ? -1 : a.time > b.time ? 1 : 0)),
    }));
  const searching = search.trim() !== "";
  return {
    totals: totalsLine(week.totals, offset),
    detail: detailLine(week.totals),
    strip,
    days,
    empty: days.length > 0 ? null : searching ? TASKS_TEXTS.noMatch(search.trim()) : TASKS_TEXTS.nothingYet,
    dropped: week.dropped.filter((task) => matches(task.text, search)),
  };
}
