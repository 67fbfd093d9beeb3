// The time arithmetic every plan screen shares: the half-hour grid, the
// limits on start, length and title, the repeat rule and its weekday mask,
// and the day and time labels. Times are minutes since local midnight;
// dates are YYYY-MM-DD of the zone given (the device's by default).

import type { RepeatKind } from "../../backend/plansRecords";
import {
  EVERY_DAY_MASK,
  relativeDayLabel,
  repeatDaysLabel,
  timeRangeLabel,
  WEEKDAYS_MASK,
} from "../../../shared/time/planLabels";
import {
  addDays,
  daysBetween,
  deviceTimeZone,
  hhmm,
  localParts,
  SHORT_WEEKDAYS,
  type DayKey,
  type InstantLike,
} from "../../../shared/time/timeZone";

export { EVERY_DAY_MASK, WEEKDAYS_MASK };

export const SLOT_MINUTES = 30;
export const MIN_PLAN_MINUTES = 15;
export const MAX_PLAN_MINUTES = 480;
export const DAY_MINUTES = 1440;
export const DEFAULT_PLAN_MINUTES = 60;
export const SUGGESTION_MINUTES = 120;
/** The earliest start today is at least this far ahead. */
export const LEAD_MINUTES = 15;
/** 23:30. */
export const LAST_START = 1410;
export const TITLE_LIMIT = 60;
/** The furthest day that can be chosen, in days from today. */
export const BOOKING_DAYS = 60;
export const SLOTS_PER_DAY = 48;

export const PLAN_TIME_TEXTS = {
  titleBlank: "Say what you will work on.",
  titleLong: `Keep it to ${TITLE_LIMIT} characters.`,
  endBeforeStart: "The end must be after the start.",
  tooLong: "Up to 8 hours at a time.",
  noDays: "Pick at least one day.",
} as const;

/** Monday first, as the weekday mask and the day toggles run. */
export const WEEK_DAYS = [1, 2, 3, 4, 5, 6, 0].map((i) => SHORT_WEEKDAYS[i] as string);

export type DayChoice = "today" | "tomorrow" | "pick";

/** 0, 30, … 1410. */
export function startOptions(): number[] {
  return Array.from({ length: SLOTS_PER_DAY }, (_, i) => i * SLOT_MINUTES);
}

/** Whole half-hours after the start, at most 8 hours on and never past midnight. */
export function endOptions(start: number): number[] {
  const last = Math.min(DAY_MINUTES, start + MAX_PLAN_MINUTES);
  const out: number[] = [];
  for (let end = start + SLOT_MINUTES; end <= last; end += SLOT_MINUTES) out.push(end);
  return out;
}

/** The first half-hour at least 15 minutes away; null when today has none left. */
export function earliestStartToday(nowMinute: number): number | null {
  const start = Math.ceil((nowMinute + LEAD_MINUTES) / SLOT_MINUTES) * SLOT_MINUTES;
  return start > LAST_START ? null : start;
}

/** Any start on another day; today from the earliest start (23:30 once none is left). */
export function earliestStartFor(date: DayKey, today: DayKey, nowMinute: number): number {
  if (date !== today) return 0;
  return earliestStartToday(nowMinute) ?? LAST_START;
}

export function defaultEnd(start: number): number {
  return Math.min(DAY_MINUTES, start + DEFAULT_PLAN_MINUTES);
}

/** "09:30", as the backend takes a start. */
export function clockText(minute: number): string {
  return hhmm(minute);
}

/** "9:30 AM", "12:00 AM" (midnight, also as the end of the day). */
export function optionLabel(minute: number): string {
  const inDay = ((minute % DAY_MINUTES) + DAY_MINUTES) % DAY_MINUTES;
  const hour = Math.floor(inDay / 60);
  return `${hour % 12 === 0 ? 12 : hour % 12}:${String(inDay % 60).padStart(2, "0")} ${hour < 12 ? "AM" : "PM"}`;
}

export function dayChoiceOf(date: DayKey, today: DayKey): DayChoice {
  const ahead = daysBetween(today, date);
  return ahead === 0 ? "today" : ahead === 1 ? "tomorrow" : "pick";
}

/** 1 Monday … 7 Sunday. */
export function weekdayNumber(date: DayKey): number {
  return ((new Date(`${date}T00:00:00Z`).getUTCDay() + 6) % 7) + 1;
}

/** The first of the next seven days, today included, on that weekday (today when none is). */
export function nextDateWithWeekday(today: DayKey, weekday: number): DayKey {
  for (let ahead = 0; ahead < 7; ahead++) {
    const date = addDays(today, ahead);
    if (weekdayNumber(date) === weekday) return date;
  }
  return today;
}

export function datePickerBounds(today: DayKey): { min: DayKey; max: DayKey } {
  return { min: today, max: addDays(today, BOOKING_DAYS) };
}

/** Today's date and the minute of the day in the zone. */
export function localNow(now: InstantLike, zone = deviceTimeZone()): { today: DayKey; minute: number } {
  const { dayKey, minute } = localParts(now, zone);
  return { today: dayKey, minute };
}

/** The OR of 2^i over the chosen days, Monday first. */
export function maskOfDays(days: readonly boolean[]): number {
  return days.reduce((mask, on, i) => (on ? mask | (1 << i) : mask), 0);
}

/** What a repeat sends: nothing for once, Monday to Friday, or the chosen days. */
export function repeatMask(kind: RepeatKind, days: readonly boolean[]): number | null {
  if (kind === "once") return null;
  if (kind === "weekdays") return WEEKDAYS_MASK;
  return maskOfDays(days);
}

/** "Weekdays", "Every day", "Mon, Wed, Fri". */
export function maskLabel(mask: number): string {
  return repeatDaysLabel(mask) ?? "";
}

/** The title as counted: trimmed, characters as people count them. */
export function titleLength(title: string): number {
  return [...title.trim()].length;
}

export function titleCounter(title: string): string {
  return `${titleLength(title)}/${TITLE_LIMIT}`;
}

export interface PlanDraft {
  title: string;
  start: number;
  end: number;
  repeat: RepeatKind;
  days: readonly boolean[];
}

/** The first rule the draft breaks, in order: title, times, days; null when none. */
export function validatePlan(draft: PlanDraft): string | null {
  const length = titleLength(draft.title);
  if (length === 0) return PLAN_TIME_TEXTS.titleBlank;
  if (length > TITLE_LIMIT) return PLAN_TIME_TEXTS.titleLong;
  const minutes = draft.end - draft.start;
  if (minutes < MIN_PLAN_MINUTES) return PLAN_TIME_TEXTS.endBeforeStart;
  if (minutes > MAX_PLAN_MINUTES) return PLAN_TIME_TEXTS.tooLong;
  if (draft.repeat === "custom" && maskOfDays(draft.days) === 0) return PLAN_TIME_TEXTS.noDays;
  return null;
}

/** "Today", "Tomorrow", "Fri" within the week, else "Sun 5 Jan". */
export function dayLabel(date: DayKey, today: DayKey): string {
  return relativeDayLabel(date, today);
}

/** A day label inside a sentence: "today" and "tomorrow" in lower case. */
export function dayInSentence(date: DayKey, today: DayKey): string {
  const label = dayLabel(date, today);
  return label === "Today" || label === "Tomorrow" ? label.toLowerCase() : label;
}

export interface PostedTime {
  repeat: RepeatKind;
  mask: number | null;
  date: DayKey;
  today: DayKey;
  start: number;
  end: number;
  roomName: string | null;
}

/** "Time posted: tomorrow 9:30–10:30am in Studio", "Time posted: Mon, Wed, Fri 9–10am in Studio". */
export function postSummary(posted: PostedTime): string {
  const day = posted.repeat === "once" ? dayInSentence(posted.date, posted.today) : maskLabel(posted.mask ?? 0);
  return `Time posted: ${day} ${timeRangeLabel(posted.start, posted.end)} in ${posted.roomName || "this room"}`;
}
