// What the history page draws: the Today card's tiles, week dots and done
// lines, the This week card's figures and bars, and the latest visit of each
// person by day. Visit days come as the set the profile's reader makes; the
// week and visit helpers are the ones the other pages use.

import type { DoneLine, SeatState } from "../../../shared/snapshot";
import {
  clockTime,
  lastSevenDays,
  latestVisitPerPerson,
  secondsByDay,
  shortHours,
  timeTogether,
  visitSpan,
  visitsByDay,
  weekSummary,
  WEEKDAY_INITIALS,
  type VisitRow,
} from "../../people/visitHistory";
import { timeAtDesk } from "../homeCards/homeCardsView";
import { streak, WEEKDAY_LONG, weekStrip } from "../tasks/taskDays";
import { HISTORY_TEXTS as T } from "./historyTexts";

export const BAR_MAX_PX = 72;
export const BAR_MIN_PX = 4;

export interface TodayTiles {
  desk: string;
  deskCaption: string;
  done: number;
  streak: string;
}

export function todayTiles(input: {
  mySeat: SeatState;
  visitJoinedAt: string | null;
  doneCount: number;
  days: ReadonlySet<string> | null;
  today: string;
  now: number;
}): TodayTiles {
  const seated = input.mySeat !== "out";
  return {
    desk: seated ? (timeAtDesk(input.visitJoinedAt, input.now) ?? "0 min") : T.none,
    deskCaption: seated ? T.atDesk : T.notAtDesk,
    done: input.doneCount,
    streak: input.days ? String(streak(input.days, input.today)) : T.none,
  };
}

export interface WeekDot {
  day: string;
  letter: string;
  sat: boolean;
  today: boolean;
  label: string;
}

/** The calendar week from Monday; days are unknown (none sat) until they load. */
export function weekDots(today: string, days: ReadonlySet<string> | null): WeekDot[] {
  return weekStrip(today, days ?? new Set()).map((d, i) => {
    const name = WEEKDAY_LONG[i]!;
    return {
      day: d.day,
      letter: d.letter,
      sat: d.checked,
      today: d.today,
      label: d.checked ? T.sat(name, d.today) : T.didNotSit(name, d.today),
    };
  });
}

export function doneLines(lines: readonly DoneLine[]): { id: string; text: string; time: string }[] {
  return [...lines]
    .sort((a, b) => Date.parse(a.doneAt) - Date.parse(b.doneAt))
    .map((line) => ({ id: line.id, text: line.text, time: clockTime(line.doneAt) }));
}

export interface WeekBar {
  day: number;
  letter: string;
  height: number;
  label: string;
  today: boolean;
}

export interface WeekCard {
  visits: number;
  together: string;
  people: number;
  bars: WeekBar[];
}

export function weekCard(visits: readonly VisitRow[], now: number): WeekCard {
  const summary = weekSummary(visits, now);
  const seconds = secondsByDay(visits, now);
  const most = Math.max(0, ...seconds);
  const days = lastSevenDays(now);
  return {
    visits: summary.visits,
    together: shortHours(summary.seconds),
    people: summary.people,
    bars: days.map((day, i) => {
      const s = seconds[i]!;
      return {
        day,
        letter: WEEKDAY_INITIALS[(new Date(day).getDay() + 6) % 7]!,
        height: most > 0 ? Math.max(BAR_MIN_PX, Math.round((s / most) * BAR_MAX_PX)) : BAR_MIN_PX,
        label: s > 0 ? timeTogether(s) : "",
        today: i === days.length - 1,
      };
    }),
  };
}

export interface RecentRow {
  key: string;
  name: string;
  span: string;
  stay: string;
  open: boolean;
}

/** Each person once, on the day of their latest visit, newest day first. */
export function recentlyHere(
  visits: readonly VisitRow[],
  now: number,
): { key: number; label: string; rows: RecentRow[] }[] {
  return visitsByDay(latestVisitPerPerson(visits), now).map((day) => ({
    key: day.key,
    label: day.label,
    rows: day.rows.map((v) => {
      const name = typeof v.name === "string" && v.name.trim() ? v.name.trim() : T.newQuillmoor;
      const open = v.left_at === null;
      return {
        key: v.visit_id || `${v.user_id}-${v.joined_at}`,
        name: v.is_member === false ? `${name}${T.left}` : name,
        span: visitSpan(v),
        stay: open ? T.here : timeTogether(v.here_seconds),
        open,
      };
    }),
  }));
}
