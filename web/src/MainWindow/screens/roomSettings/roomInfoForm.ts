// The room-information form: what a room is for, its intent and the host's
// usual hours, as the host edits them. The hours are edited on the viewer's
// clock and saved with the device's zone. Pure functions, table-tested.

import { usualHoursForViewer } from "../../../shared/time/planLabels";
import { hhmm, parseHhmm, type InstantLike } from "../../../shared/time/timeZone";
import type { RoomInfo, RoomIntent } from "../../backend/peopleRecords";
import { cleanAbout, ABOUT_MAX } from "../../backend/roomAdminRecords";
import type { RoomInfoFields } from "../../backend/roomInfoFacade";
import type { RoomVisibility } from "../../backend/roomAdminRecords";
import { ROOM_INFO_PROBLEMS } from "./roomSettingsTexts";

export { ABOUT_MAX };

export interface UsualHoursForm {
  /** Monday first. */
  days: boolean[];
  from: string | null;
  to: string | null;
}

export interface InfoForm {
  intent: RoomIntent | null;
  about: string;
  hours: UsualHoursForm;
}

const DEFAULT_FROM = "09:00";
const DEFAULT_TO = "17:00";

export function dayFlags(mask: number | null | undefined): boolean[] {
  return Array.from({ length: 7 }, (_, i) => ((mask ?? 0) & (1 << i)) !== 0);
}

/** None when no day is set. */
export function dayMask(flags: readonly boolean[]): number | null {
  const mask = flags.reduce((m, on, i) => (on ? m | (1 << i) : m), 0);
  return mask === 0 ? null : mask;
}

/** Turning on the first day fills in a working day where a time is missing; turning days off keeps the times. */
export function toggleDay(hours: UsualHoursForm, index: number): UsualHoursForm {
  const days = hours.days.map((on, i) => (i === index ? !on : on));
  const first = !hours.days.some(Boolean) && days.some(Boolean);
  if (first && (hours.from === null || hours.to === null)) {
    return { days, from: hours.from ?? DEFAULT_FROM, to: hours.to ?? DEFAULT_TO };
  }
  return { ...hours, days };
}

/** "00:00" … "23:30". */
export const halfHours: readonly string[] = Array.from({ length: 48 }, (_, i) => hhmm(i * 30));

/** "9am", "5:30pm", "12pm", "12am". */
export function timeLabel(time: string): string {
  const minute = parseHhmm(time);
  if (minute === null) return time;
  const hour = Math.floor(minute / 60);
  const mins = minute % 60;
  const hour12 = hour % 12 === 0 ? 12 : hour % 12;
  return `${hour12}${mins === 0 ? "" : `:${String(mins).padStart(2, "0")}`}${hour < 12 ? "am" : "pm"}`;
}

/** The host's usual hours on the viewer's clock; none without days and both times. */
export function hostHoursForViewer(info: RoomInfo, zone: string, now: InstantLike): UsualHoursForm | null {
  const seen = usualHoursForViewer(
    { days: info.hostDays, from: info.hostFrom, to: info.hostTo, zone: info.hostTz ?? zone },
    zone,
    now,
  );
  return seen ? { days: dayFlags(seen.days), from: seen.from, to: seen.to } : null;
}

export function editState(info: RoomInfo, aboutFallback: string | null, zone: string, now: InstantLike): InfoForm {
  const hours = hostHoursForViewer(info, zone, now) ?? {
    days: dayFlags(info.hostDays),
    from: info.hostFrom,
    to: info.hostTo,
  };
  return { intent: info.intent, about: info.about ?? aboutFallback ?? "", hours };
}

/** Equal by what would be saved: the trimmed line, the intent, the days, and the times only while a day is on. */
export function sameInfo(a: InfoForm, b: InfoForm): boolean {
  if (a.intent !== b.intent || a.about.trim() !== b.about.trim()) return false;
  const mask = dayMask(a.hours.days);
  if (mask !== dayMask(b.hours.days)) return false;
  return mask === null || (a.hours.from === b.hours.from && a.hours.to === b.hours.to);
}

export function infoProblem(state: InfoForm, visibility: RoomVisibility): string | null {
  if (visibility === "public" && state.about.trim() === "") return ROOM_INFO_PROBLEMS.needsAbout;
  if (dayMask(state.hours.days) === null) return null;
  if (!state.hours.from || !state.hours.to) return ROOM_INFO_PROBLEMS.needsTimes;
  if (state.hours.from === state.hours.to) return ROOM_INFO_PROBLEMS.sameTimes;
  return null;
}

export function infoPayload(roomId: string, state: InfoForm, zone: string): RoomInfoFields {
  const hostDays = dayMask(state.hours.days);
  return {
    roomId,
    intent: state.intent,
    about: cleanAbout(state.about),
    hostDays,
    hostFrom: hostDays === null ? null : state.hours.from,
    hostTo: hostDays === null ? null : state.hours.to,
    hostTz: hostDays === null ? null : zone,
  };
}

/** The about field keeps at most 80 characters of what is typed or pasted. */
export function cutAbout(text: string): string {
  return [...text].slice(0, ABOUT_MAX).join("");
}
