// Calendar days as "YYYY-MM-DD" texts. Days are added on the date at 12:00
// UTC, so a summer-time change never skips or repeats a day. Other screens
// use the streak and the week strip for check-ins.

const DAY_MS = 86_400_000;

export const WEEKDAY_LETTERS = ["M", "T", "W", "T", "F", "S", "S"] as const;
export const WEEKDAY_SHORT = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"] as const;
export const WEEKDAY_LONG = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"] as const;
export const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"] as const;

const pad = (n: number) => String(n).padStart(2, "0");

function noonOf(day: string): number {
  const [y, m, d] = day.split("-").map(Number);
  return Date.UTC(y!, m! - 1, d!, 12);
}

function dayOfNoon(ms: number): string {
  const date = new Date(ms);
  return `${date.getUTCFullYear()}-${pad(date.getUTCMonth() + 1)}-${pad(date.getUTCDate())}`;
}

export function addDays(day: string, n: number): string {
  return dayOfNoon(noonOf(day) + n * DAY_MS);
}

/** Whole days from a to b. */
export function daysBetween(a: string, b: string): number {
  return Math.round((noonOf(b) - noonOf(a)) / DAY_MS);
}

/** 0 for Monday … 6 for Sunday. */
export function weekdayIndex(day: string): number {
  return (new Date(noonOf(day)).getUTCDay() + 6) % 7;
}

export function dayNumber(day: string): number {
  return new Date(noonOf(day)).getUTCDate();
}

export function monthName(day: string): string {
  return MONTHS[new Date(noonOf(day)).getUTCMonth()]!;
}

/** The Monday on or before the day. */
export function weekStartOf(day: string): string {
  return addDays(day, -weekdayIndex(day));
}

/** The device's local calendar day of an instant. */
export function localDay(at: Date | number = new Date()): string {
  const date = new Date(at);
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

export function todayText(now: Date | number = new Date()): string {
  return localDay(now);
}

export function daysSet(entries: readonly { day: string }[], today: string, includeToday: boolean): Set<string> {
  const set = new Set(entries.map((e) => e.day));
  if (includeToday) set.add(today);
  return set;
}

/** Days in a row in the set, ending today, or yesterday when today is not in it. */
export function streak(set: ReadonlySet<string>, today: string): number {
  let day = set.has(today) ? today : addDays(today, -1);
  let count = 0;
  while (set.has(day)) {
    count += 1;
    day = addDays(day, -1);
  }
  return count;
}

export interface StripDay {
  day: string;
  letter: string;
  name: string;
  checked: boolean;
  today: boolean;
}

export function weekStrip(today: string, set: ReadonlySet<string>): StripDay[] {
  const monday = weekStartOf(today);
  return WEEKDAY_LETTERS.map((letter, i) => {
    const day = addDays(monday, i);
    return { day, letter, name: WEEKDAY_SHORT[i]!, checked: set.has(day), today: day === today };
  });
}
