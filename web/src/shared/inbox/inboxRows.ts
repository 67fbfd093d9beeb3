// The inbox's rows as the program's records. A row of an unknown kind, or
// whose payload lacks what its kind needs, is dropped: the inbox shows only
// what it can open.

import type { NotificationRow, PeopleSummaryRow, PushPrefsRow } from "../../client/contract";

type Payload = Record<string, unknown>;

export interface MentionPayload {
  roomId: string;
  messageId: string;
  roomName: string;
  threadId: string | null;
  authorId: string | null;
  authorName: string;
  snippet: string;
}
export interface SessionSoonPayload {
  sessionId: string;
  forDate: string;
  startsAt: string;
  title: string | null;
  roomId: string | null;
  roomName: string | null;
  minutes: number;
}
export interface PlanPayload {
  sessionId: string;
  forDate: string;
  startsAt: string;
  roomId: string | null;
  roomName: string | null;
  title: string | null;
  posterName: string;
}
export interface QuillmoorSatPayload {
  visitId: string;
  roomId: string | null;
  roomName: string | null;
  name: string;
}
export interface QuillmoorPlanPayload {
  sessionId: string;
  forDate: string;
  startsAt: string;
  minutes: number | null;
  title: string | null;
  posterName: string;
  roomId: string | null;
  roomName: string | null;
  whenLabel: string;
}
export interface QuillmoorRequestPayload {
  requestId: string;
  name: string;
}
export interface AvailabilityRequestPayload {
  roomId: string;
  forDate: string;
  roomName: string;
}
export interface FriendInvitePickedPayload {
  inviteId: string;
  startsAt: string;
  minutes: number | null;
  name: string | null;
  roomId: string | null;
  roomName: string | null;
  free: { startsAt: string; endsAt: string }[];
}
export interface FriendInviteAcceptedPayload {
  inviteId: string;
  claimerId: string | null;
  claimerName: string;
  startsAt: string | null;
  minutes: number | null;
  sessionId: string | null;
  roomId: string | null;
  roomName: string | null;
  roomStatus: string;
  slotStatus: string;
}

export interface PayloadOf {
  mention: MentionPayload;
  session_soon: SessionSoonPayload;
  plan_open: PlanPayload;
  plan_cancelled: PlanPayload;
  plan_rescheduled: PlanPayload & { oldStartsAt: string };
  quillmoor_sat: QuillmoorSatPayload;
  quillmoor_plan: QuillmoorPlanPayload;
  quillmoor_request: QuillmoorRequestPayload;
  availability_request: AvailabilityRequestPayload;
  friend_invite_picked: FriendInvitePickedPayload;
  friend_invite_accepted: FriendInviteAcceptedPayload;
}

export type NotificationKind = keyof PayloadOf;

export type InboxNotification = {
  [K in NotificationKind]: {
    id: string;
    kind: K;
    silent: boolean;
    createdAt: string;
    readAt: string | null;
    payload: PayloadOf[K];
  };
}[NotificationKind];

export type MentionNotification = Extract<InboxNotification, { kind: "mention" }>;

/** Thrown inside a reader when a required field is missing; the row is dropped. */
class Incomplete extends Error {}

const req = (p: Payload, key: string): string => {
  const v = p[key];
  if (typeof v !== "string" || v === "") throw new Incomplete(key);
  return v;
};
const opt = (p: Payload, key: string): string | null =>
  typeof p[key] === "string" && p[key] !== "" ? (p[key] as string) : null;
const text = (p: Payload, key: string): string => (typeof p[key] === "string" ? (p[key] as string) : "");
const num = (p: Payload, key: string): number | null =>
  typeof p[key] === "number" && Number.isFinite(p[key]) ? (p[key] as number) : null;

function plan(p: Payload): PlanPayload {
  return {
    sessionId: req(p, "session_id"),
    forDate: req(p, "for_date"),
    startsAt: req(p, "starts_at"),
    roomId: opt(p, "room_id"),
    roomName: opt(p, "room_name"),
    title: opt(p, "title"),
    posterName: text(p, "poster_name"),
  };
}

type Readers = { [K in NotificationKind]: (p: Payload, row: NotificationRow) => PayloadOf[K] };

const READERS: Readers = {
  mention: (p) => ({
    roomId: req(p, "room_id"),
    messageId: req(p, "message_id"),
    roomName: text(p, "room_name"),
    threadId: opt(p, "thread_id"),
    authorId: opt(p, "author_id"),
    authorName: text(p, "author_name"),
    snippet: text(p, "snippet"),
  }),
  session_soon: (p) => ({
    sessionId: req(p, "session_id"),
    forDate: req(p, "for_date"),
    startsAt: req(p, "starts_at"),
    title: opt(p, "title"),
    roomId: opt(p, "room_id"),
    roomName: opt(p, "room_name"),
    minutes: num(p, "minutes") ?? 0,
  }),
  plan_open: plan,
  plan_cancelled: plan,
  plan_rescheduled: (p) => ({ ...plan(p), oldStartsAt: req(p, "old_starts_at") }),
  quillmoor_sat: (p) => ({
    visitId: req(p, "visit_id"),
    roomId: opt(p, "room_id"),
    roomName: opt(p, "room_name"),
    name: text(p, "name"),
  }),
  quillmoor_plan: (p) => ({
    sessionId: req(p, "session_id"),
    forDate: req(p, "for_date"),
    startsAt: req(p, "starts_at"),
    minutes: num(p, "minutes"),
    title: opt(p, "title"),
    posterName: text(p, "poster_name"),
    roomId: opt(p, "room_id"),
    roomName: opt(p, "room_name"),
    whenLabel: text(p, "when_label"),
  }),
  quillmoor_request: (p) => ({ requestId: req(p, "request_id"), name: text(p, "name") }),
  availability_request: (p) => ({
    roomId: req(p, "room_id"),
    forDate: req(p, "for_date"),
    roomName: text(p, "room_name"),
  }),
  friend_invite_picked: (p, row) => ({
    inviteId: req(p, "invite_id"),
    startsAt: req(p, "starts_at"),
    minutes: num(p, "minutes"),
    name: opt(p, "name"),
    roomId: opt(p, "room_id") ?? (row.room_id || null),
    roomName: opt(p, "room_name"),
    free: (Array.isArray(p.free) ? p.free : []).flatMap((entry: unknown) => {
      const e = (entry ?? {}) as Payload;
      const startsAt = opt(e, "starts_at");
      const endsAt = opt(e, "ends_at");
      return startsAt && endsAt ? [{ startsAt, endsAt }] : [];
    }),
  }),
  friend_invite_accepted: (p, row) => ({
    inviteId: req(p, "invite_id"),
    claimerId: opt(p, "claimer_id") ?? (row.actor_id || null),
    claimerName: text(p, "claimer_name"),
    startsAt: opt(p, "starts_at"),
    minutes: num(p, "minutes"),
    sessionId: opt(p, "session_id"),
    roomId: opt(p, "room_id") ?? (row.room_id || null),
    roomName: opt(p, "room_name"),
    roomStatus: text(p, "room_status") || "joined",
    slotStatus: text(p, "slot_status") || "none",
  }),
};

export function parseNotification(value: unknown): InboxNotification | null {
  if (value === null || typeof value !== "object") return null;
  const row = value as NotificationRow;
  if (typeof row.id !== "string" || typeof row.created_at !== "string") return null;
  const payload = row.payload as unknown;
  if (payload === null || typeof payload !== "object" || Array.isArray(payload)) return null;
  if (!Object.prototype.hasOwnProperty.call(READERS, row.kind)) return null;
  const kind = row.kind as NotificationKind;
  try {
    const parsed = READERS[kind](payload as Payload, row);
    return {
      id: row.id,
      kind,
      silent: row.silent === true,
      createdAt: row.created_at,
      readAt: typeof row.read_at === "string" ? row.read_at : null,
      payload: parsed,
    } as InboxNotification;
  } catch (failure) {
    if (failure instanceof Incomplete) return null;
    throw failure;
  }
}

export interface PeopleSummary {
  crewInvites: number;
  quillmoorRequests: number;
  helpRequests: number;
  newRarederuza: number;
  unreadNotifications: number;
}

const count = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? v : 0);

export function peopleSummaryOf(row: Partial<PeopleSummaryRow> | null): PeopleSummary {
  const r = row ?? {};
  return {
    crewInvites: count(r.crew_invites),
    quillmoorRequests: count(r.quillmoor_requests),
    helpRequests: count(r.help_requests),
    newRarederuza: count(r.new_rarederuza),
    unreadNotifications: count(r.unread_notifications),
  };
}

export interface PushPrefs {
  headsUp: boolean;
  chat: boolean;
  stuck: boolean;
  celebrations: boolean;
  mentions: boolean;
  plans: boolean;
  rarederuza: boolean;
  joined: boolean;
  quietOn: boolean;
  quietStart: string;
  quietEnd: string;
  shareUsualHours: boolean;
}

const clockPrefix = (v: unknown, fallback: string): string =>
  typeof v === "string" && /^\d\d:\d\d/.test(v) ? v.slice(0, 5) : fallback;

export function pushPrefsOf(row: Partial<PushPrefsRow> | null): PushPrefs {
  const r = row ?? {};
  return {
    headsUp: r.heads_up !== false,
    chat: r.chat !== false,
    stuck: r.stuck !== false,
    celebrations: r.celebrations !== false,
    mentions: r.mentions !== false,
    plans: r.plans !== false,
    rarederuza: r.rarederuza !== false,
    joined: r.joined !== false,
    quietOn: r.quiet_on === true,
    quietStart: clockPrefix(r.quiet_start, "22:00"),
    quietEnd: clockPrefix(r.quiet_end, "08:00"),
    shareUsualHours: r.share_usual_hours !== false,
  };
}
