// What the session card shows of one occurrence of a plan, in the viewer's
// zone: the mode that decides its actions, its time lines, who is joining,
// and the questions of cancelling and moving it.

import { joiningLabel } from "../../../shared/time/planLabels";
import { clockTimeIn, localParts, toMs, zoneCity, type InstantLike } from "../../../shared/time/timeZone";
import type { Plan } from "../../backend/plansRecords";
import { clockText, dayInSentence, dayLabel } from "./planTimes";
import { SESSION_CARD_TEXTS as T } from "./sessionCardTexts";

export type CardMode = "mine" | "joining" | "join" | "none";

const MINUTE_MS = 60_000;

export function cardMode(plan: Pick<Plan, "isMine" | "canJoin">, joined: boolean): CardMode {
  if (plan.isMine) return "mine";
  if (joined) return "joining";
  return plan.canJoin ? "join" : "none";
}

/** "9 AM–10:30 AM" of the occurrence in a zone. */
export function rangeIn(plan: Pick<Plan, "startsAt" | "minutes">, zone: string): string {
  const end = toMs(plan.startsAt) + plan.minutes * MINUTE_MS;
  return `${clockTimeIn(plan.startsAt, zone)}–${clockTimeIn(end, zone)}`;
}

/** Empty today, "Tomorrow", else the short weekday, in the viewer's zone. */
export function dayNote(plan: Pick<Plan, "startsAt">, zone: string, now: InstantLike): string {
  const label = dayLabel(localParts(plan.startsAt, zone).dayKey, localParts(now, zone).dayKey);
  if (label === "Today") return "";
  if (label === "Tomorrow") return label;
  return label.split(" ")[0] ?? label;
}

export interface TimeLines {
  yours: string;
  /** In the poster's zone, when it is known and another one. */
  theirs: string | null;
}

export function timeLines(plan: Plan, zone: string, now: InstantLike): TimeLines {
  const note = dayNote(plan, zone, now);
  const yours = `${rangeIn(plan, zone)} ${T.yourTime}${note ? ` · ${note}` : ""}`;
  const theirs =
    plan.posterTz && plan.posterTz !== zone ? `${rangeIn(plan, plan.posterTz)} ${plan.posterName || T.them}` : null;
  return { yours, theirs };
}

export interface JoinersView {
  names: string[];
  /** Shown when nobody is listed. */
  note: string | null;
}

export function joinersView(plan: Pick<Plan, "joiners" | "joiningCount" | "postedBy">): JoinersView {
  if (plan.joiners.length === 0) return { names: [], note: joiningLabel(plan.joiningCount) };
  return {
    names: plan.joiners.map((j, i) => `${j.name || T.someone}${i === 0 && plan.postedBy ? T.posted : ""}`),
    note: null,
  };
}

/** The poster may move a time that has a room and has not begun. */
export function canReschedule(plan: Pick<Plan, "roomId" | "startsAt">, now: InstantLike): boolean {
  return plan.roomId !== null && toMs(plan.startsAt) > toMs(now);
}

export interface CancelQuestion {
  question: string;
  note: string;
  /** A repeating plan's "Only {day}"; none for a once plan. */
  onlyDay: string | null;
}

export function cancelQuestion(plan: Plan, zone: string, now: InstantLike): CancelQuestion {
  const room = plan.roomName || T.thisRoom;
  const today = localParts(now, zone).dayKey;
  const date = localParts(plan.startsAt, zone).dayKey;
  const n = plan.joiningCount;
  const note = n === 0 ? T.nobodyJoined : n === 1 ? T.oneJoined : T.manyJoined(n);
  if (plan.repeats === "once") {
    // The day note in a sentence: "tomorrow", a weekday as it is, "today" for none.
    const day = dayNote(plan, zone, now);
    const inSentence = day === "" ? "today" : day === "Tomorrow" ? "tomorrow" : day;
    return { question: T.cancelOnce(rangeIn(plan, zone), inSentence, room), note, onlyDay: null };
  }
  return { question: T.cancelRepeating(plan.title, room), note, onlyDay: T.onlyDay(dayInSentence(date, today)) };
}

export interface RescheduleFields {
  roomId: string;
  date: string;
  time: string;
}

/** Where the form starts: the occurrence's room, its local date and start in the viewer's zone. */
export function rescheduleStart(plan: Plan, zone: string): RescheduleFields {
  const { dayKey, minute } = localParts(plan.startsAt, zone);
  return { roomId: plan.roomId ?? "", date: dayKey, time: clockText(minute) };
}

export function rescheduleNote(zone: string): string {
  return T.rescheduleNote(zoneCity(zone));
}

/** The user's rooms, with the plan's own first when it is not among them. */
export function rescheduleRooms(
  plan: Pick<Plan, "roomId" | "roomName">,
  rooms: readonly { id: string; name: string }[],
): { id: string; name: string }[] {
  if (!plan.roomId || rooms.some((r) => r.id === plan.roomId)) return [...rooms];
  return [{ id: plan.roomId, name: plan.roomName || T.thisRoom }, ...rooms];
}
