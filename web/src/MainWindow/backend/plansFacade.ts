// The facade's plans: posting, moving and cancelling times, the coming
// plans of a room or of the user, usual times and suggested starts, free
// hours and asks to add them, the schedule's members, and saying one will
// join a plan's occurrence or a house session. Plans, moves and asks have
// error texts of their own; everything else fails as any backend call.

import { callProcedure, procedureRows } from "../../client/contract";
import { BackendError, failureText, toBackendError } from "../../shared/backendErrors";
import { mapped, mappedBy, readScalar, type FacadeDeps } from "./facadeParts";
import {
  availabilityOf,
  houseSessionOf,
  planOf,
  scheduleMemberOf,
  suggestedSlotOf,
  usualTimeCellOf,
  type Availability,
  type FreeRange,
  type HouseSession,
  type Plan,
  type RepeatKind,
  type ScheduleMember,
  type SuggestedSlot,
  type UsualTimeCell,
} from "./plansRecords";

export const PLAN_ERROR_TEXTS = {
  activePlans: "You have 5 times posted. Cancel one first.",
  postsToday: "You have posted a lot today. Try again tomorrow.",
  roomAccess: "Choose a room everyone who joined can access.",
  stalePlan: "This plan changed. Reopen it to see the latest details.",
  start: "Choose a time in the next 60 days.",
  alreadyAsked: "You already asked them for that day.",
  asksToday: "You have asked a lot today. Try again tomorrow.",
  notInRoom: "That person isn't in this room anymore.",
} as const;

export interface PostPlanInput {
  roomId: string;
  title: string;
  /** YYYY-MM-DD on the poster's calendar. */
  localDate: string;
  /** HH:MM on the 24-hour clock. */
  startTime: string;
  minutes: number;
  repeat?: RepeatKind;
  weekdays?: number | null;
  tz?: string | null;
}

export interface ReschedulePlanInput {
  /** The occurrence as the poster saw it: the backend refuses the move when it changed since. */
  plan: Pick<Plan, "planId" | "forDate" | "startsAt" | "roomId">;
  roomId: string;
  localDate: string;
  startTime: string;
  tz: string;
}

export interface UpcomingPlansQuery {
  scope?: "all" | "room" | "mine";
  roomId?: string | null;
  days?: number;
}

export interface UsualTimesQuery {
  scope?: "room" | "rarederuza";
  roomId?: string | null;
  weeks?: number;
}

export interface PlansOps {
  /** The new plan's id. */
  postPlan(input: PostPlanInput): Promise<string>;
  /** The id of the plan that now holds the occurrence. */
  reschedulePlan(input: ReschedulePlanInput): Promise<string>;
  /** With a date only that occurrence, without one the whole plan. */
  cancelPlan(planId: string, forDate?: string | null): Promise<void>;
  getUpcomingPlans(query?: UpcomingPlansQuery): Promise<Plan[]>;
  getUsualTimes(query?: UsualTimesQuery): Promise<UsualTimeCell[]>;
  suggestPlanSlots(roomId: string, minutes?: number, days?: number): Promise<SuggestedSlot[]>;
  getRoomAvailability(roomId: string, fromDate: string, days?: number): Promise<Availability[]>;
  /** No ranges clears the day. */
  setAvailability(date: string, ranges: readonly FreeRange[] | null, tz?: string | null): Promise<void>;
  requestAvailability(roomId: string, userId: string, date: string): Promise<"sent" | "already_added">;
  getScheduleMembers(roomId: string): Promise<ScheduleMember[]>;
  listUpcomingSessions(): Promise<HouseSession[]>;
  /** A plan's id or a house session's, with the occurrence's date. */
  rsvpSession(sessionId: string, forDate: string): Promise<void>;
  unrsvpSession(sessionId: string, forDate: string): Promise<void>;
}

const has = (text: string, ...words: string[]) => words.every((word) => text.includes(word));

/** Posting and cancelling: the limits on times have their own texts. */
export function toPlanError(failure: unknown): BackendError {
  const text = failureText(failure);
  if (has(text, "rate_limited", "active_plans")) return new BackendError("rate_limited", PLAN_ERROR_TEXTS.activePlans);
  if (has(text, "rate_limited", "posts")) return new BackendError("rate_limited", PLAN_ERROR_TEXTS.postsToday);
  return toBackendError(failure);
}

const RESCHEDULE_WORDS: readonly (readonly [word: string, text: string])[] = [
  ["room_access", PLAN_ERROR_TEXTS.roomAccess],
  ["stale_plan", PLAN_ERROR_TEXTS.stalePlan],
  ["start", PLAN_ERROR_TEXTS.start],
];

/** Moving a plan: what the backend refused as bad input says what to change. */
export function toRescheduleError(failure: unknown): BackendError {
  const error = toBackendError(failure);
  if (error.code !== "invalid_input") return error;
  const text = failureText(failure);
  const word = RESCHEDULE_WORDS.find(([match]) => text.includes(match));
  return word ? new BackendError("invalid_input", word[1]) : error;
}

const ASKS = /(?<![a-z_])asks(?![a-z_])/;

/** Asking someone to add their hours. */
export function toAvailabilityError(failure: unknown): BackendError {
  const text = failureText(failure);
  if (has(text, "rate_limited", "already_asked"))
    return new BackendError("rate_limited", PLAN_ERROR_TEXTS.alreadyAsked);
  if (text.includes("rate_limited") && ASKS.test(text))
    return new BackendError("rate_limited", PLAN_ERROR_TEXTS.asksToday);
  if (text.includes("user_not_in_room")) return new BackendError("not_found", PLAN_ERROR_TEXTS.notInRoom);
  return toBackendError(failure);
}

const planned = mappedBy(toPlanError);
const rescheduled = mappedBy(toRescheduleError);
const asked = mappedBy(toAvailabilityError);

const idOf = (answer: unknown): string => {
  const value = readScalar(answer);
  return typeof value === "string" ? value : "";
};

const present = <T>(rows: (T | null)[]): T[] => rows.filter((row): row is T => row !== null);

export function plansOps({ client }: FacadeDeps): PlansOps {
  return {
    postPlan: planned(async (input: PostPlanInput) => {
      const repeat = input.repeat ?? "once";
      return idOf(
        await callProcedure(client, "post_plan", {
          p_room: input.roomId,
          p_title: input.title,
          p_local_date: input.localDate,
          p_start_time: input.startTime,
          p_minutes: input.minutes,
          p_repeat: repeat,
          p_weekdays: repeat === "once" ? null : (input.weekdays ?? null),
          p_tz: input.tz ?? null,
        }),
      );
    }),

    reschedulePlan: rescheduled(async ({ plan, roomId, localDate, startTime, tz }: ReschedulePlanInput) =>
      idOf(
        await callProcedure(client, "reschedule_plan", {
          p_plan: plan.planId,
          p_for_date: plan.forDate ?? "",
          p_expected_start: plan.startsAt,
          p_expected_room: plan.roomId ?? "",
          p_room: roomId,
          p_local_date: localDate,
          p_start_time: startTime,
          p_tz: tz,
        }),
      ),
    ),

    cancelPlan: planned(async (planId: string, forDate?: string | null) => {
      await callProcedure(client, "cancel_plan", { p_plan: planId, p_for_date: forDate ?? null });
    }),

    getUpcomingPlans: mapped(async (query: UpcomingPlansQuery = {}) =>
      present(
        (
          await procedureRows(client, "get_upcoming_plans", {
            p_scope: query.scope ?? "all",
            p_room: query.roomId ?? null,
            p_days: query.days ?? 7,
          })
        ).map(planOf),
      ),
    ),

    getUsualTimes: mapped(async (query: UsualTimesQuery = {}) =>
      (
        await procedureRows(client, "get_usual_times", {
          p_scope: query.scope ?? "room",
          p_room: query.roomId ?? null,
          p_weeks: query.weeks ?? 4,
        })
      ).map(usualTimeCellOf),
    ),

    suggestPlanSlots: mapped(async (roomId: string, minutes = 120, days = 7) =>
      present(
        (await procedureRows(client, "suggest_plan_slots", { p_room: roomId, p_minutes: minutes, p_days: days })).map(
          suggestedSlotOf,
        ),
      ),
    ),

    getRoomAvailability: mapped(async (roomId: string, fromDate: string, days = 7) =>
      (await procedureRows(client, "get_room_availability", { p_room: roomId, p_from: fromDate, p_days: days })).map(
        availabilityOf,
      ),
    ),

    setAvailability: mapped(async (date: string, ranges: readonly FreeRange[] | null, tz?: string | null) => {
      await callProcedure(client, "set_availability", {
        p_date: date,
        p_ranges: ranges === null ? null : ranges.map((r) => [r.start, r.end] as [number, number]),
        p_tz: tz ?? null,
      });
    }),

    requestAvailability: asked(async (roomId: string, userId: string, date: string) =>
      readScalar(
        await callProcedure(client, "request_availability", { p_room: roomId, p_user: userId, p_date: date }),
      ) === "already_added"
        ? "already_added"
        : "sent",
    ),

    getScheduleMembers: mapped(async (roomId: string) =>
      (await procedureRows(client, "get_crew_people", { p_room_id: roomId })).map(scheduleMemberOf),
    ),

    listUpcomingSessions: mapped(async () =>
      present((await procedureRows(client, "list_upcoming_sessions")).map(houseSessionOf)),
    ),

    rsvpSession: mapped(async (sessionId: string, forDate: string) => {
      await callProcedure(client, "rsvp_session", { p_session: sessionId, p_for_date: forDate });
    }),
    unrsvpSession: mapped(async (sessionId: string, forDate: string) => {
      await callProcedure(client, "unrsvp_session", { p_session: sessionId, p_for_date: forDate });
    }),
  };
}
