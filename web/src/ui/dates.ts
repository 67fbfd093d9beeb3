// Calendar dates (YYYY-MM-DD) and clock times (HH:MM) as the date and time
// fields read and write them: their short English forms, and what people
// type for them. Dates are plain calendar days, with no zone.

const WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"] as const;
const LONG_WEEKDAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"] as const;
const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"] as const;
const LONG_MONTHS = [
  "January",
  "February",
  "March",
  "April",
  "May",
  "June",
  "July",
  "August",
  "September",
  "October",
  "November",
  "December",
] as const;

const pad2 = (n: number) => String(n).padStart(2, "0");

export interface CalendarDay {
  year: number;
  /** 1-12. */
  month: number;
  day: number;
}

export function parseIsoDate(text: string): CalendarDay | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!match) return null;
  return validDay(Number(match[1]), Number(match[2]), Number(match[3]));
}

export function isoDate({ year, month, day }: CalendarDay): string {
  return `${String(year).padStart(4, "0")}-${pad2(month)}-${pad2(day)}`;
}

function validDay(year: number, month: number, day: number): CalendarDay | null {
  const at = new Date(Date.UTC(year, month - 1, day));
  if (at.getUTCFullYear() !== year || at.getUTCMonth() !== month - 1 || at.getUTCDate() !== day) return null;
  return { year, month, day };
}

function utc(iso: string): Date {
  return new Date(`${iso}T00:00:00Z`);
}

export function addDaysTo(iso: string, days: number): string {
  const at = utc(iso);
  at.setUTCDate(at.getUTCDate() + days);
  return at.toISOString().slice(0, 10);
}

/** 0 Sunday … 6 Saturday. */
export function weekdayIndex(iso: string): number {
  return utc(iso).getUTCDay();
}

/** "Tue 5 Jan 2027". */
export function shortDateLabel(iso: string): string {
  const day = parseIsoDate(iso);
  if (!day) return "";
  return `${WEEKDAYS[weekdayIndex(iso)]} ${day.day} ${MONTHS[day.month - 1]} ${day.year}`;
}

/** "Tuesday 5 January 2027", what a day of the calendar is called aloud. */
export function longDateLabel(iso: string): string {
  const day = parseIsoDate(iso);
  if (!day) return "";
  return `${LONG_WEEKDAYS[weekdayIndex(iso)]} ${day.day} ${LONG_MONTHS[day.month - 1]} ${day.year}`;
}

/** "January 2027". */
export function monthLabel(year: number, month: number): string {
  return `${LONG_MONTHS[month - 1]} ${year}`;
}

export const WEEK_HEADINGS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"] as const;

/** The days of a month's grid, Monday first, padded with null before the 1st. */
export function monthGrid(year: number, month: number): (string | null)[] {
  const first = isoDate({ year, month, day: 1 });
  const lead = (weekdayIndex(first) + 6) % 7;
  const days = new Date(Date.UTC(year, month, 0)).getUTCDate();
  const cells: (string | null)[] = Array(lead).fill(null);
  for (let day = 1; day <= days; day++) cells.push(isoDate({ year, month, day }));
  return cells;
}

function monthNumber(word: string): number | null {
  const index = MONTHS.findIndex((m) => word.toLowerCase().startsWith(m.toLowerCase()));
  return index >= 0 && word.length >= 3 ? index + 1 : null;
}

/**
 * A typed date: "2027-01-05", "5 Jan 2027", "Tue 5 January", "Jan 5, 2027".
 * Without a year it is the first such day on or after `from`.
 */
export function parseTypedDate(text: string, from: string): string | null {
  const trimmed = text.trim();
  const iso = parseIsoDate(trimmed);
  if (iso) return isoDate(iso);
  const words = trimmed
    .replace(/,/g, " ")
    .split(/\s+/)
    .filter((w) => w && !LONG_WEEKDAYS.some((d) => d.toLowerCase().startsWith(w.toLowerCase()) && w.length >= 3));
  let day: number | null = null;
  let month: number | null = null;
  let year: number | null = null;
  for (const word of words) {
    if (/^\d{1,2}$/.test(word) && day === null) day = Number(word);
    else if (/^\d{4}$/.test(word) && year === null) year = Number(word);
    else if (month === null && monthNumber(word) !== null) month = monthNumber(word);
    else return null;
  }
  if (day === null || month === null) return null;
  if (year !== null) {
    const found = validDay(year, month, day);
    return found ? isoDate(found) : null;
  }
  const start = parseIsoDate(from);
  if (!start) return null;
  for (const y of [start.year, start.year + 1]) {
    const found = validDay(y, month, day);
    if (found && isoDate(found) >= from) return isoDate(found);
  }
  return null;
}

/** "9:30 AM" of "09:30". */
export function clockLabelOf(hhmm: string): string {
  const minute = parseClock(hhmm);
  if (minute === null) return "";
  const hour = Math.floor(minute / 60);
  return `${hour % 12 === 0 ? 12 : hour % 12}:${pad2(minute % 60)} ${hour < 12 ? "AM" : "PM"}`;
}

/** The minute of the day of an "HH:MM"; null when it is not one. */
export function parseClock(hhmm: string): number | null {
  const match = /^(\d{2}):(\d{2})$/.exec(hhmm);
  if (!match) return null;
  const hours = Number(match[1]);
  const minutes = Number(match[2]);
  return hours < 24 && minutes < 60 ? hours * 60 + minutes : null;
}

export function clockOf(minute: number): string {
  const inDay = ((minute % 1440) + 1440) % 1440;
  return `${pad2(Math.floor(inDay / 60))}:${pad2(inDay % 60)}`;
}

/** A typed time: "9:30 AM", "9.30pm", "21:30", "930", "9 am", "12". */
export function parseTypedTime(text: string): string | null {
  const match = /^(\d{1,2})(?:[:.]?(\d{2}))?\s*([ap])?\.?\s*m?\.?$/i.exec(text.trim());
  if (!match) return null;
  let hours = Number(match[1]);
  const minutes = match[2] === undefined ? 0 : Number(match[2]);
  const half = match[3]?.toLowerCase();
  if (minutes > 59) return null;
  if (half) {
    if (hours < 1 || hours > 12) return null;
    hours = (hours % 12) + (half === "p" ? 12 : 0);
  } else if (hours > 23) {
    return null;
  }
  return clockOf(hours * 60 + minutes);
}
