// The records of plans, house sessions, usual times and free hours, each read
// from its backend row: texts that are empty or missing read as null unless
// the record keeps them as text, numbers that are not numbers as 0, and
// true/false fields as true only when the row says exactly true.

import type { Row } from "../../client/contract";

const optText = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);
const text = (value: unknown): string => (typeof value === "string" ? value : "");
const num = (value: unknown): number | null => (typeof value === "number" && Number.isFinite(value) ? value : null);
const count = (value: unknown): number => num(value) ?? 0;
const flag = (value: unknown): boolean => value === true;

export type RepeatKind = "once" | "weekdays" | "custom";

export interface PlanJoiner {
  id: string;
  name: string;
}

/** One occurrence of a plan. */
export interface Plan {
  planId: string;
  roomId: string | null;
  roomName: string | null;
  houseTopic: string | null;
  title: string | null;
  note: string | null;
  postedBy: string | null;
  posterName: string;
  posterAvatarId: number | null;
  posterAvatarKey: string | null;
  isQuillmoor: boolean;
  isMine: boolean;
  startsAt: string;
  /** The occurrence's date in the poster's zone. */
  forDate: string | null;
  posterTz: string | null;
  /** The poster first, then who said they would join. */
  joiners: PlanJoiner[];
  minutes: number;
  repeats: RepeatKind;
  /** Weekday bit mask, Monday the lowest bit. */
  weekdays: number | null;
  inProgress: boolean;
  /** Who said they would join, the poster left out. */
  joiningCount: number;
  iJoined: boolean;
  canJoin: boolean;
}

export function repeatKindOf(value: unknown): RepeatKind {
  return value === "weekdays" || value === "custom" ? value : "once";
}

function joinersOf(value: unknown): PlanJoiner[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((entry) => {
    const row = (entry ?? {}) as Row;
    return typeof row.id === "string" && row.id !== "" ? [{ id: row.id, name: text(row.name) }] : [];
  });
}

/** A plan row; null for one without its id or start, which nothing can show. */
export function planOf(row: Row): Plan | null {
  const planId = optText(row.plan_id);
  const startsAt = optText(row.starts_at);
  if (!planId || !startsAt) return null;
  return {
    planId,
    roomId: optText(row.room_id),
    roomName: optText(row.room_name),
    houseTopic: optText(row.house_topic),
    title: optText(row.title),
    note: optText(row.note),
    postedBy: optText(row.posted_by),
    posterName: text(row.poster_name),
    posterAvatarId: num(row.poster_avatar_id),
    posterAvatarKey: optText(row.poster_avatar_key),
    isQuillmoor: flag(row.is_quillmoor),
    isMine: flag(row.is_mine),
    startsAt,
    forDate: optText(row.for_date),
    posterTz: optText(row.poster_tz),
    joiners: joinersOf(row.joiners),
    minutes: count(row.minutes),
    repeats: repeatKindOf(row.repeats),
    weekdays: num(row.weekdays),
    inProgress: flag(row.in_progress),
    joiningCount: count(row.joining_count),
    iJoined: flag(row.i_joined),
    canJoin: flag(row.can_join),
  };
}

/** Who is usually at a desk in one weekday's half-hour. */
export interface UsualTimeCell {
  /** 1 Monday … 7 Sunday. */
  dow: number;
  /** 0-47, the half-hour of the day on the viewer's clock. */
  slot: number;
  people: number;
  /** Posted times of this week touching the half-hour. */
  planned: number;
  me: boolean;
  who: string[];
}

export function usualTimeCellOf(row: Row): UsualTimeCell {
  return {
    dow: count(row.dow),
    slot: count(row.slot),
    people: count(row.people),
    planned: count(row.planned),
    me: flag(row.me),
    who: Array.isArray(row.who) ? row.who.filter((id): id is string => typeof id === "string") : [],
  };
}

export interface SuggestedSlot {
  startsAt: string;
  forDate: string | null;
  people: number;
  rarederuza: number;
}

export function suggestedSlotOf(row: Row): SuggestedSlot | null {
  const startsAt = optText(row.starts_at);
  if (!startsAt) return null;
  return { startsAt, forDate: optText(row.for_date), people: count(row.people), rarederuza: count(row.rarederuza) };
}

/** Minutes of a local day. */
export interface FreeRange {
  start: number;
  end: number;
}

export interface Availability {
  userId: string;
  localDate: string;
  tz: string | null;
  ranges: FreeRange[];
  updatedAt: string | null;
}

export function availabilityOf(row: Row): Availability {
  const pairs = Array.isArray(row.free_ranges) ? row.free_ranges : [];
  return {
    userId: text(row.user_id),
    localDate: text(row.local_date),
    tz: optText(row.tz),
    ranges: pairs.flatMap((pair: unknown) =>
      Array.isArray(pair) && pair.length === 2 && num(pair[0]) !== null && num(pair[1]) !== null
        ? [{ start: pair[0] as number, end: pair[1] as number }]
        : [],
    ),
    updatedAt: optText(row.updated_at),
  };
}

export interface ScheduleMember {
  userId: string;
  name: string;
  avatarKey: string | null;
  avatarId: number | null;
  timeZone: string | null;
  isMe: boolean;
}

export function scheduleMemberOf(row: Row): ScheduleMember {
  return {
    userId: text(row.user_id),
    name: text(row.name),
    avatarKey: optText(row.avatar_key),
    avatarId: num(row.avatar_id),
    timeZone: optText(row.time_zone),
    isMe: flag(row.is_me),
  };
}

/** One occurrence of a house room's scheduled session. */
export interface HouseSession {
  sessionId: string;
  roomId: string | null;
  title: string | null;
  houseTopic: string | null;
  tableNo: number | null;
  startsAt: string;
  forDate: string | null;
  minutes: number;
  inProgress: boolean;
  rsvped: boolean;
}

export function houseSessionOf(row: Row): HouseSession | null {
  const sessionId = optText(row.session_id);
  const startsAt = optText(row.starts_at);
  if (!sessionId || !startsAt) return null;
  return {
    sessionId,
    roomId: optText(row.room_id),
    title: optText(row.title),
    houseTopic: optText(row.house_topic),
    tableNo: num(row.table_no),
    startsAt,
    forDate: optText(row.for_date),
    minutes: count(row.minutes),
    inProgress: flag(row.in_progress),
    rsvped: flag(row.rsvped),
  };
}
