// English labels of plan times, repeat rules and usual hours, and the "what's
// next" line of the plan strip. Every function takes the zone it speaks in;
// the default is the device's own.

import {
  addDays,
  clockTimeIn,
  daysBetween,
  deviceTimeZone,
  hhmm,
  instantOfWallTime,
  localParts,
  MINUTES_PER_DAY,
  mod,
  monthOf,
  parseHhmm,
  SHORT_WEEKDAYS,
  toMs,
  weekdayOf,
  zoneCity,
  type DayKey,
  type InstantLike,
} from "./timeZone";

/** Monday to Friday in the weekday mask (bit 0 Monday … bit 6 Sunday). */
export const WEEKDAYS_MASK = 31;
export const EVERY_DAY_MASK = 127;

const NOON = 720;
const WEEK_MS = 7 * 86_400_000;
// Short names in mask order: bit 0 is Monday.
const MASK_DAY_NAMES = [1, 2, 3, 4, 5, 6, 0].map((i) => SHORT_WEEKDAYS[i] as string);

/** "Weekdays", "Every day", "Mon, Wed, Fri"; null for no days. */
export function repeatDaysLabel(mask: number | null | undefined): string | null {
  const bits = (mask ?? 0) & EVERY_DAY_MASK;
  if (bits === 0) return null;
  if (bits === WEEKDAYS_MASK) return "Weekdays";
  if (bits === EVERY_DAY_MASK) return "Every day";
  return MASK_DAY_NAMES.filter((_, i) => bits & (1 << i)).join(", ");
}

export function joiningLabel(count: number): string {
  return count > 0 ? `${count} joining` : "Nobody joining yet";
}

/**
 * "9–12", "9–11am", "1:30–3pm", "11am–1pm", "12am–2am". The suffix is written
 * once when both ends share a half of the day, except from the midnight hour,
 * where "12–2am" would read as noon.
 */
export function timeRangeLabel(startMinute: number, endMinute: number): string {
  const start = mod(startMinute, MINUTES_PER_DAY);
  const end = mod(endMinute, MINUTES_PER_DAY);
  const fromMidnightHour = start < 60;
  if (start < NOON && !fromMidnightHour && end === NOON) return `${hour12(start)}–12`;
  if (suffix(start) === suffix(end) && !fromMidnightHour) {
    return `${hour12(start)}–${hour12(end)}${suffix(end)}`;
  }
  return `${hour12(start)}${suffix(start)}–${hour12(end)}${suffix(end)}`;
}

/** "Today", "Tomorrow", "Fri" within the week, else "Wed 5 Mar". */
export function relativeDayLabel(dayKey: DayKey, todayKey: DayKey): string {
  const ahead = daysBetween(todayKey, dayKey);
  if (ahead === 0) return "Today";
  if (ahead === 1) return "Tomorrow";
  if (ahead >= 2 && ahead <= 6) return weekdayOf(dayKey);
  return `${weekdayOf(dayKey)} ${Number(dayKey.slice(8, 10))} ${monthOf(dayKey)}`;
}

export interface PlanTimeInput {
  startsAt: InstantLike;
  minutes: number;
  repeats: string;
  weekdays: number | null;
}

/** "Today 9–10am", "Weekdays 9–11am", "Mon, Thu 1:30–3pm". */
export function planTimeLabel(plan: PlanTimeInput, now: InstantLike, zone = deviceTimeZone()): string {
  const start = localParts(plan.startsAt, zone);
  const range = timeRangeLabel(start.minute, start.minute + plan.minutes);
  let when: string;
  if (plan.repeats === "weekdays") when = "Weekdays";
  else if (plan.repeats === "custom") when = repeatDaysLabel(plan.weekdays) ?? "Repeats";
  else when = relativeDayLabel(start.dayKey, localParts(now, zone).dayKey);
  return `${when} ${range}`;
}

/** A room's usual hours: the weekday mask and from/to written HH:MM. */
export interface UsualHours {
  days: number;
  from: string;
  to: string;
}

export interface RoomUsualHours {
  days: number | null | undefined;
  from: string | null | undefined;
  to: string | null | undefined;
  zone: string | null | undefined;
}

/**
 * The room's usual hours as a viewer in another zone sees them: the times
 * move to the viewer's clock and the days move with them when the start
 * falls on another date there. Null when the room has no usual hours.
 */
export function usualHoursForViewer(room: RoomUsualHours, viewerZone: string, now: InstantLike): UsualHours | null {
  const from = parseHhmm(room.from);
  const to = parseHhmm(room.to);
  const mask = (room.days ?? 0) & EVERY_DAY_MASK;
  if (from === null || to === null || mask === 0 || !room.zone || !viewerZone) return null;
  const roomDay = localParts(now, room.zone).dayKey;
  const startAt = instantOfWallTime(roomDay, from, room.zone);
  const endAt = instantOfWallTime(to > from ? roomDay : addDays(roomDay, 1), to, room.zone);
  const viewerStart = localParts(startAt, viewerZone);
  const viewerEnd = localParts(endAt, viewerZone);
  const shift = daysBetween(roomDay, viewerStart.dayKey);
  let days = 0;
  for (let p = 0; p < 7; p++) {
    if (mask & (1 << p)) days |= 1 << mod(p + shift, 7);
  }
  return { days, from: hhmm(viewerStart.minute), to: hhmm(viewerEnd.minute) };
}

/** "Weekdays 9–5pm", with " (3–11am in New York)" when the room keeps another zone. */
export function usualHoursLabel(room: RoomUsualHours, viewerZone: string, now: InstantLike): string | null {
  const seen = usualHoursForViewer(room, viewerZone, now);
  if (!seen) return null;
  const label = `${repeatDaysLabel(seen.days)} ${timeRangeLabel(parseHhmm(seen.from) ?? 0, parseHhmm(seen.to) ?? 0)}`;
  if (!room.zone || room.zone === viewerZone) return label;
  const roomRange = timeRangeLabel(parseHhmm(room.from) ?? 0, parseHhmm(room.to) ?? 0);
  return `${label} (${roomRange} in ${zoneCity(room.zone)})`;
}

/** What the plan strip reads of a plan. */
export interface StripPlan {
  startsAt: InstantLike;
  inProgress: boolean;
  isMine: boolean;
  postedBy: string | null;
  iJoined: boolean;
  joiners: readonly unknown[];
  joiningCount: number;
  canJoin: boolean;
  posterName: string | null;
  posterTz: string | null;
}

export interface StripParts {
  lead: string;
  who: string | null;
  /** The start on the viewer's clock ("Tomorrow 9 AM"). */
  youTime: string | null;
  /** The start on the poster's clock with their first name, when it differs. */
  othersTime: string | null;
  /** How many people are in (live) or joining (own next plan). */
  joiners: number | null;
  action: "join" | null;
  hint: string | null;
}

export interface StripLabel<P extends StripPlan = StripPlan> {
  kind: "live" | "next" | "idle";
  label: string;
  parts: StripParts;
  plan: P | null;
}

const NO_PARTS: Omit<StripParts, "lead"> = {
  who: null,
  youTime: null,
  othersTime: null,
  joiners: null,
  action: null,
  hint: null,
};

/** The plan strip's line: a live plan, the next plan within a week, or an invitation to plan. */
export function planStrip<P extends StripPlan>(
  plans: readonly P[],
  now: InstantLike,
  viewerZone: string,
  myUserId: string | null,
  hint?: string | null,
): StripLabel<P> {
  const nowMs = toMs(now);
  const byStart = [...plans].sort((a, b) => toMs(a.startsAt) - toMs(b.startsAt));
  const postedByMe = (p: P) => p.isMine || (myUserId !== null && p.postedBy === myUserId);

  const live = byStart.find((p) => p.inProgress);
  if (live) {
    const mine = postedByMe(live) || live.iJoined;
    const count = Math.max(live.joiners.length, live.joiningCount);
    let who = mine ? "You" : firstWord(live.posterName);
    if (count > 1) who = `${who} + ${count - 1}`;
    const action = !mine && live.canJoin ? "join" : null;
    return {
      kind: "live",
      label: ["Live", who, ...(action ? ["Join"] : [])].join(" · "),
      parts: { ...NO_PARTS, lead: "Live", who, joiners: count, action },
      plan: live,
    };
  }

  const next = byStart.find((p) => {
    const at = toMs(p.startsAt);
    return at > nowMs && at - nowMs <= WEEK_MS;
  });
  if (next) {
    const youTime = dayAndClock(next.startsAt, now, viewerZone);
    if (postedByMe(next)) {
      return {
        kind: "next",
        label: `Next: ${youTime} · ${next.joiningCount} joining`,
        parts: { ...NO_PARTS, lead: "Next", who: "You", youTime, joiners: next.joiningCount },
        plan: next,
      };
    }
    const poster = firstWord(next.posterName);
    const posterZone = next.posterTz || viewerZone;
    const mineClock = localParts(next.startsAt, viewerZone);
    const theirClock = localParts(next.startsAt, posterZone);
    if (mineClock.dayKey === theirClock.dayKey && mineClock.minute === theirClock.minute) {
      return {
        kind: "next",
        label: `Next: ${youTime} with ${poster}`,
        parts: { ...NO_PARTS, lead: "Next", who: poster, youTime },
        plan: next,
      };
    }
    const othersTime = `${dayAndClock(next.startsAt, now, posterZone)} ${poster}`;
    return {
      kind: "next",
      label: `Next: ${youTime} you · ${othersTime}`,
      parts: { ...NO_PARTS, lead: "Next", who: poster, youTime, othersTime },
      plan: next,
    };
  }

  const wanted = hint?.trim() ? hint : null;
  return {
    kind: "idle",
    label: wanted ? `Plan a time · ${wanted}` : "Plan a time",
    parts: { ...NO_PARTS, lead: "Plan a time", hint: wanted },
    plan: null,
  };
}

/** Whether the strip has a plan to show. */
export function stripShows(strip: StripLabel | null | undefined): boolean {
  return !!strip && strip.kind !== "idle";
}

// "9 AM" today, "Tomorrow 9 AM", "Fri 9 AM", each against today in that zone.
function dayAndClock(instant: InstantLike, now: InstantLike, zone: string): string {
  const ahead = daysBetween(localParts(now, zone).dayKey, localParts(instant, zone).dayKey);
  const clock = clockTimeIn(instant, zone);
  if (ahead === 0) return clock;
  if (ahead === 1) return `Tomorrow ${clock}`;
  return `${weekdayOf(localParts(instant, zone).dayKey)} ${clock}`;
}

function firstWord(name: string | null | undefined): string {
  return name?.trim().split(/\s+/)[0] || "Room";
}

function hour12(minute: number): string {
  const hour = Math.floor(minute / 60) % 12 || 12;
  const mins = minute % 60;
  return mins === 0 ? String(hour) : `${hour}:${String(mins).padStart(2, "0")}`;
}

function suffix(minute: number): "am" | "pm" {
  return minute < NOON ? "am" : "pm";
}
