// Exact arithmetic on IANA zone names. Invites, plans and schedules show one
// moment in two people's zones, so nothing here may lean on the device's own
// zone except `deviceTimeZone`.

/** A calendar date written YYYY-MM-DD. */
export type DayKey = string;

/** An instant as epoch milliseconds, a Date, or an ISO text from the backend. */
export type InstantLike = number | Date | string;

export const SHORT_WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"] as const;
export const SHORT_MONTHS = [
  "Jan",
  "Feb",
  "Mar",
  "Apr",
  "May",
  "Jun",
  "Jul",
  "Aug",
  "Sep",
  "Oct",
  "Nov",
  "Dec",
] as const;

export const MINUTES_PER_DAY = 1440;
const MINUTE_MS = 60_000;
const DAY_MS = 86_400_000;

/** Night runs from 22:00 to 07:00. */
const NIGHT_FROM = 1320;
const NIGHT_UNTIL = 420;

export function toMs(instant: InstantLike): number {
  if (typeof instant === "number") return instant;
  if (instant instanceof Date) return instant.getTime();
  return Date.parse(instant);
}

// Building a formatter is far slower than using one, and the plan screens ask
// for the same few zones thousands of times per render.
const formatters = new Map<string, Intl.DateTimeFormat>();

function formatterFor(zone: string): Intl.DateTimeFormat {
  let formatter = formatters.get(zone);
  if (!formatter) {
    try {
      formatter = makeFormatter(zone);
    } catch {
      // A zone name this runtime does not know (it comes from another
      // person's profile) must not take the screen down; read it as UTC.
      formatter = formatters.get("UTC") ?? makeFormatter("UTC");
    }
    formatters.set(zone, formatter);
  }
  return formatter;
}

function makeFormatter(zone: string): Intl.DateTimeFormat {
  // "h23" rather than hour12: false, which some engines render as hour "24"
  // at midnight.
  return new Intl.DateTimeFormat("en-US", {
    timeZone: zone,
    hourCycle: "h23",
    year: "numeric",
    month: "2-digit",
    day: "2-digit",
    hour: "2-digit",
    minute: "2-digit",
    second: "2-digit",
  });
}

/** The zone's offset from UTC at an instant, in minutes (Berlin in summer: 120). */
export function zoneOffsetMinutes(zone: string, instant: InstantLike): number {
  const ms = Math.floor(toMs(instant) / 1000) * 1000;
  const fields: Record<string, number> = {};
  for (const part of formatterFor(zone).formatToParts(ms)) {
    if (part.type !== "literal") fields[part.type] = Number(part.value);
  }
  const wallAsUtc = Date.UTC(
    fields.year ?? 1970,
    (fields.month ?? 1) - 1,
    fields.day ?? 1,
    fields.hour ?? 0,
    fields.minute ?? 0,
    fields.second ?? 0,
  );
  return Math.round((wallAsUtc - ms) / MINUTE_MS);
}

export interface LocalParts {
  dayKey: DayKey;
  /** Minute of the day, 0-1439. */
  minute: number;
}

/** The date and minute of day that a clock in the zone shows at the instant. */
export function localParts(instant: InstantLike, zone: string): LocalParts {
  const ms = toMs(instant);
  const shifted = new Date(ms + zoneOffsetMinutes(zone, ms) * MINUTE_MS);
  return {
    dayKey: dayKeyOfUtcDate(shifted),
    minute: shifted.getUTCHours() * 60 + shifted.getUTCMinutes(),
  };
}

/** The date a clock in the zone shows at the instant. */
export function dayKeyIn(instant: InstantLike, zone: string): DayKey {
  return localParts(instant, zone).dayKey;
}

/**
 * The instant at which a clock in the zone shows the wall time. A time that
 * occurs twice (autumn) gives its first occurrence; a time the zone skips
 * (spring) is read with the offset in force before the change, which lands
 * as far past the gap as it was into it (02:30 becomes 03:30).
 */
export function instantOfWallTime(dayKey: DayKey, minuteOfDay: number, zone: string): number {
  const naive = utcMidnight(dayKey) + minuteOfDay * MINUTE_MS;
  const before = zoneOffsetMinutes(zone, naive - DAY_MS);
  const after = zoneOffsetMinutes(zone, naive + DAY_MS);
  let best: number | undefined;
  for (const offset of new Set([before, after])) {
    const candidate = naive - offset * MINUTE_MS;
    if (zoneOffsetMinutes(zone, candidate) !== offset) continue;
    if (best === undefined || candidate < best) best = candidate;
  }
  return best ?? naive - before * MINUTE_MS;
}

/** "UTC", "UTC+2", "UTC+5:30", "UTC−4" (with the minus sign). */
export function zoneLabel(zone: string, instant: InstantLike): string {
  const offset = zoneOffsetMinutes(zone, instant);
  if (offset === 0) return "UTC";
  const sign = offset > 0 ? "+" : "\u2212";
  const hours = Math.floor(Math.abs(offset) / 60);
  const minutes = Math.abs(offset) % 60;
  return `UTC${sign}${hours}${minutes === 0 ? "" : `:${pad2(minutes)}`}`;
}

/** America/New_York gives "New York". */
export function zoneCity(zone: string): string {
  const parts = zone.split("/");
  return (parts[parts.length - 1] ?? zone).replace(/_/g, " ");
}

/** A minute of day on the 12-hour clock: "9 AM", "12:30 PM". */
export function clockLabel(minuteOfDay: number): string {
  const minute = mod(Math.floor(minuteOfDay), MINUTES_PER_DAY);
  const hour = Math.floor(minute / 60);
  const mins = minute % 60;
  const hour12 = hour % 12 === 0 ? 12 : hour % 12;
  return `${hour12}${mins === 0 ? "" : `:${pad2(mins)}`} ${hour < 12 ? "AM" : "PM"}`;
}

/** The clock time a clock in the zone shows at the instant: "9 AM". */
export function clockTimeIn(instant: InstantLike, zone: string): string {
  return clockLabel(localParts(instant, zone).minute);
}

/** "Tue 9 AM": the zone's weekday and clock time at the instant. */
export function weekdayClockIn(instant: InstantLike, zone: string): string {
  const { dayKey, minute } = localParts(instant, zone);
  return `${weekdayOf(dayKey)} ${clockLabel(minute)}`;
}

export function addDays(dayKey: DayKey, days: number): DayKey {
  return dayKeyOfUtcDate(new Date(utcMidnight(dayKey) + days * DAY_MS));
}

/** Whole days from one date to another (later dates give positive numbers). */
export function daysBetween(from: DayKey, to: DayKey): number {
  return Math.round((utcMidnight(to) - utcMidnight(from)) / DAY_MS);
}

/** The short English weekday of a date: "Mon". */
export function weekdayOf(dayKey: DayKey): string {
  return SHORT_WEEKDAYS[new Date(utcMidnight(dayKey)).getUTCDay()] ?? "";
}

/** The short English month of a date: "Mar". */
export function monthOf(dayKey: DayKey): string {
  return SHORT_MONTHS[new Date(utcMidnight(dayKey)).getUTCMonth()] ?? "";
}

/** The device's zone name, "UTC" when the runtime cannot tell. */
export function deviceTimeZone(): string {
  try {
    const zone = new Intl.DateTimeFormat().resolvedOptions().timeZone;
    return zone || "UTC";
  } catch {
    return "UTC";
  }
}

/** 22:00 and later, or before 07:00. */
export function isNightMinute(minuteOfDay: number): boolean {
  const minute = mod(minuteOfDay, MINUTES_PER_DAY);
  return minute >= NIGHT_FROM || minute < NIGHT_UNTIL;
}

/** "09:30" from a minute of day. */
export function hhmm(minuteOfDay: number): string {
  const minute = mod(Math.floor(minuteOfDay), MINUTES_PER_DAY);
  return `${pad2(Math.floor(minute / 60))}:${pad2(minute % 60)}`;
}

/** The minute of day of an "HH:MM" (or "HH:MM:SS") text; null when it is not one. */
export function parseHhmm(text: string | null | undefined): number | null {
  const match = /^(\d{1,2}):(\d{2})(?::\d{2})?$/.exec(text?.trim() ?? "");
  if (!match) return null;
  const hours = Number(match[1]);
  const minutes = Number(match[2]);
  if (hours > 23 || minutes > 59) return null;
  return hours * 60 + minutes;
}

function utcMidnight(dayKey: DayKey): number {
  const [y, m, d] = dayKey.split("-").map(Number);
  return Date.UTC(y ?? NaN, (m ?? NaN) - 1, d ?? NaN);
}

function dayKeyOfUtcDate(date: Date): DayKey {
  return `${String(date.getUTCFullYear()).padStart(4, "0")}-${pad2(date.getUTCMonth() + 1)}-${pad2(date.getUTCDate())}`;
}

function pad2(n: number): string {
  return String(n).padStart(2, "0");
}

export function mod(n: number, m: number): number {
  return ((n % m) + m) % m;
}
