// The plan composer's state and what it shows: opening from a prefill, the
// edits (each keeps the times valid for the day chosen), the suggestions,
// and the post it sends. Pure, so the rules read and test on their own.

import { BackendError } from "../../../shared/backendErrors";
import { planTimeLabel } from "../../../shared/time/planLabels";
import { addDays, localParts, type DayKey } from "../../../shared/time/timeZone";
import type { PostPlanInput } from "../../backend/plansFacade";
import type { RepeatKind, SuggestedSlot, UsualTimeCell } from "../../backend/plansRecords";
import { COMPOSER_TEXTS as T } from "./composerTexts";
import {
  clockText,
  dayChoiceOf,
  defaultEnd,
  earliestStartFor,
  earliestStartToday,
  endOptions,
  LAST_START,
  optionLabel,
  postSummary,
  repeatMask,
  startOptions,
  SUGGESTION_MINUTES,
  validatePlan,
  weekdayNumber,
  type DayChoice,
} from "./planTimes";
import { dayProfile } from "./usualHours";

export interface ComposerRoom {
  id: string;
  name: string;
}

export interface ComposerPrefill {
  roomId?: string;
  /** YYYY-MM-DD. */
  date?: string;
  /** Minutes since midnight. */
  start?: number;
}

export interface ComposerState {
  /** The moment the composer opened: "today" stays that day while it is open. */
  openedAt: number;
  zone: string;
  today: DayKey;
  nowMinute: number;
  roomId: string | null;
  day: DayChoice;
  picked: DayKey;
  start: number;
  end: number;
  repeat: RepeatKind;
  /** Monday first. */
  days: boolean[];
  title: string;
  error: string | null;
  saveError: string | null;
  busy: boolean;
}

/** An object with at least one of the prefill's keys; anything else opens without one. */
export function prefillOf(value: unknown): ComposerPrefill {
  if (typeof value !== "object" || value === null) return {};
  const given = value as Record<string, unknown>;
  if (!("roomId" in given) && !("date" in given) && !("start" in given)) return {};
  const prefill: ComposerPrefill = {};
  if (typeof given.roomId === "string" && given.roomId) prefill.roomId = given.roomId;
  if (typeof given.date === "string" && /^\d{4}-\d{2}-\d{2}$/.test(given.date)) prefill.date = given.date;
  if (typeof given.start === "number" && Number.isFinite(given.start)) prefill.start = given.start;
  return prefill;
}

export function effectiveDate(state: ComposerState): DayKey {
  if (state.day === "pick") return state.picked;
  return state.day === "today" ? state.today : addDays(state.today, 1);
}

export function earliestStart(state: ComposerState): number {
  return earliestStartFor(effectiveDate(state), state.today, state.nowMinute);
}

/** A start below the day's earliest rises to it; an end that no longer fits becomes the first that does. */
function settled(state: ComposerState): ComposerState {
  const start = Math.max(state.start, earliestStart(state));
  const ends = endOptions(start);
  const end = ends.includes(state.end) ? state.end : (ends[0] ?? defaultEnd(start));
  return start === state.start && end === state.end ? state : { ...state, start, end };
}

export function openComposer(
  prefill: ComposerPrefill,
  context: { now: number; zone: string; rooms: readonly ComposerRoom[]; activeRoomId: string | null },
): ComposerState {
  const { dayKey: today, minute: nowMinute } = localParts(context.now, context.zone);
  const known = (id: string | null | undefined) => (id && context.rooms.some((r) => r.id === id) ? id : null);
  const roomId = known(prefill.roomId) ?? known(context.activeRoomId) ?? context.rooms[0]?.id ?? null;
  let day: DayChoice = prefill.date ? dayChoiceOf(prefill.date, today) : "today";
  if (day === "today" && earliestStartToday(nowMinute) === null) day = "tomorrow";
  const start = prefill.start ?? earliestStartToday(nowMinute) ?? LAST_START;
  return settled({
    openedAt: context.now,
    zone: context.zone,
    today,
    nowMinute,
    roomId,
    day,
    picked: day === "pick" && prefill.date ? prefill.date : addDays(today, 2),
    start,
    end: defaultEnd(start),
    repeat: "once",
    days: Array(7).fill(false),
    title: "",
    error: null,
    saveError: null,
    busy: false,
  });
}

export type ComposerEdit =
  | { type: "room"; roomId: string }
  | { type: "day"; day: DayChoice }
  | { type: "pick"; date: DayKey }
  | { type: "start"; start: number }
  | { type: "end"; end: number }
  | { type: "repeat"; repeat: RepeatKind }
  | { type: "toggle_day"; index: number }
  | { type: "title"; title: string }
  | { type: "suggestion"; slot: SuggestedSlot };

/** Any edit clears the shown check error. */
export function edit(state: ComposerState, change: ComposerEdit): ComposerState {
  const next = { ...state, error: null };
  switch (change.type) {
    case "room":
      return { ...next, roomId: change.roomId };
    case "day":
      return settled({ ...next, day: change.day });
    case "pick":
      return settled({ ...next, day: "pick", picked: change.date });
    case "start": {
      const end = endOptions(change.start).includes(state.end) ? state.end : defaultEnd(change.start);
      return settled({ ...next, start: change.start, end });
    }
    case "end":
      return { ...next, end: change.end };
    case "repeat":
      return { ...next, repeat: change.repeat };
    case "toggle_day":
      return { ...next, days: state.days.map((on, i) => (i === change.index ? !on : on)) };
    case "title":
      return { ...next, title: change.title };
    case "suggestion": {
      const { dayKey, minute } = localParts(change.slot.startsAt, state.zone);
      const day = dayChoiceOf(dayKey, state.today);
      return settled({
        ...next,
        day,
        picked: day === "pick" ? dayKey : state.picked,
        start: minute,
        end: defaultEnd(minute),
      });
    }
  }
}

/** What posting sends, or the first check that fails (a missing room stops it too, without a text). */
export function postRequest(state: ComposerState): { request: PostPlanInput } | { error: string | null } {
  const error = validatePlan(state);
  if (error || !state.roomId) return { error };
  return {
    request: {
      roomId: state.roomId,
      title: state.title.trim(),
      localDate: effectiveDate(state),
      startTime: clockText(state.start),
      minutes: state.end - state.start,
      repeat: state.repeat,
      weekdays: repeatMask(state.repeat, state.days),
      tz: state.zone,
    },
  };
}

/** The one text a failed post shows. */
export function postFailureText(failure: unknown): string {
  if (failure instanceof BackendError && failure.code === "rate_limited") return failure.message;
  if (failure instanceof BackendError && failure.code === "invalid_input") return T.timePassed;
  return T.failed;
}

export function postedSummary(state: ComposerState, roomName: string | null): string {
  return postSummary({
    repeat: state.repeat,
    mask: repeatMask(state.repeat, state.days),
    date: effectiveDate(state),
    today: state.today,
    start: state.start,
    end: state.end,
    roomName,
  });
}

export interface ComposerChip {
  label: string;
  slot: SuggestedSlot;
}

export interface ComposerView {
  date: DayKey;
  startOptions: { value: number; label: string }[];
  endOptions: { value: number; label: string }[];
  /** Hourly busy levels of today's and tomorrow's weekdays. */
  bars: { today: number[] | null; tomorrow: number[] | null };
  roomName: string | null;
  bestTitle: string;
  chips: ComposerChip[];
  hint: string;
  canPost: boolean;
}

export function composerView(
  state: ComposerState,
  rooms: readonly ComposerRoom[],
  usual: readonly UsualTimeCell[],
  suggestions: readonly SuggestedSlot[],
): ComposerView {
  const earliest = earliestStart(state);
  const roomName = rooms.find((r) => r.id === state.roomId)?.name || null;
  const option = (value: number) => ({ value, label: optionLabel(value) });
  return {
    date: effectiveDate(state),
    startOptions: startOptions()
      .filter((s) => s >= earliest)
      .map(option),
    endOptions: endOptions(state.start).map(option),
    bars: {
      today: dayProfile(usual, weekdayNumber(state.today)),
      tomorrow: dayProfile(usual, weekdayNumber(addDays(state.today, 1))),
    },
    roomName,
    bestTitle: T.bestTimes(roomName),
    chips: suggestions.map((slot) => ({
      slot,
      label: `${planTimeLabel(
        { startsAt: slot.startsAt, minutes: SUGGESTION_MINUTES, repeats: "once", weekdays: null },
        state.openedAt,
        state.zone,
      )}${T.usuallyHere(slot.people)}`,
    })),
    hint: T.hint(roomName),
    canPost: state.roomId !== null,
  };
}
