// The program's own records of what the backend answers, and the one place
// each backend row becomes one. Missing values become null (or 0 for
// counts) so that screens never branch on undefined.

import type {
  MeRow,
  MyCrewRow,
  MyRoomRow,
  PublicCrewRow,
  RoomMemberRow,
  ForYouRow,
  RecentPersonRow,
  DoneRow,
} from "../../client/contract";
import type { RoomMember } from "../../shared/seatModel";
import type { DoneLine, Pose, RoomSummary } from "../../shared/snapshot";

// One list of the backend's room themes, kept with their pictures.
export { ROOM_THEMES, type RoomTheme } from "../../shared/roomPictures";
import { ROOM_THEMES, type RoomTheme } from "../../shared/roomPictures";
export const DEFAULT_ROOM_THEME: RoomTheme = "greenhouse";

export function roomThemeOf(value: unknown): RoomTheme {
  return (ROOM_THEMES as readonly unknown[]).includes(value) ? (value as RoomTheme) : DEFAULT_ROOM_THEME;
}

export interface Profile {
  userId: string;
  createdAt: string | null;
  name: string;
  avatarId: number | null;
  roomId: string | null;
  roomName: string | null;
  visitId: string | null;
  checkedInToday: boolean;
  roomTheme: RoomTheme;
  onboarded: boolean;
  termsAccepted: boolean;
  timeZone: string | null;
}

export interface MyRoom {
  id: string;
  name: string;
  seatCount: number;
  chatMuted: boolean;
}

export interface PublicRoomSummary {
  id: string;
  name: string;
  theme: RoomTheme;
  here: number;
  members: number;
  about: string | null;
  approveRequests: boolean;
  requested: boolean;
}

export interface ForYouItem {
  kind: string;
  roomId: string;
  roomName: string;
  actorId: string | null;
  actorName: string | null;
  body: string | null;
  at: string;
}

export interface RecentPerson {
  userId: string;
  name: string;
  avatarId: number | null;
  roomId: string;
  roomName: string;
  here: boolean;
  lastTogetherAt: string;
  pose: string | null;
}

const orNull = <T>(value: T | null | undefined): T | null => (value === undefined ? null : value);
const count = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);
const isSet = (value: unknown): boolean => value !== null && value !== undefined && value !== "";

export function profileOf(row: Partial<MeRow>, userId: string, createdAt: string | null): Profile {
  return {
    userId,
    createdAt,
    name: row.name ?? "",
    avatarId: orNull(row.avatar_id),
    roomId: orNull(row.room_id),
    roomName: orNull(row.room_name),
    visitId: orNull(row.visit_id),
    checkedInToday: row.checked_in_today === true,
    roomTheme: roomThemeOf(row.room_theme),
    onboarded: isSet(row.onboarded_at),
    termsAccepted: isSet(row.terms_accepted_at),
    timeZone: orNull(row.time_zone),
  };
}

export function myRoomOf(row: MyRoomRow): MyRoom {
  return { id: row.room_id, name: row.name, seatCount: row.seat_count, chatMuted: row.chat_muted === true };
}

const POSES: readonly string[] = ["working", "need_hand", "celebrating"];

export function memberOf(row: Partial<RoomMemberRow>): RoomMember {
  return {
    userId: row.user_id ?? "",
    name: orNull(row.name),
    avatarId: orNull(row.avatar_id),
    seat: typeof row.seat === "number" ? row.seat : 0,
    isMe: row.is_me === true,
    status: orNull(row.status),
    visitId: orNull(row.visit_id),
    awaySince: orNull(row.away_since),
    hiddenScope: row.hidden_scope === "person" || row.hidden_scope === "messages" ? row.hidden_scope : null,
    pose: POSES.includes(row.pose ?? "") ? (row.pose as Pose) : null,
    workingOn: orNull(row.working_on),
    stuckWith: orNull(row.stuck_with),
    celebrating: orNull(row.celebrating),
    visitJoinedAt: orNull(row.visit_joined_at),
    profession: orNull(row.profession),
    timeZone: orNull(row.time_zone),
    pet: orNull(row.pet),
    petName: orNull(row.pet_name),
  };
}

/** Members in desk order. */
export function membersOf(rows: readonly Partial<RoomMemberRow>[]): RoomMember[] {
  return rows.map(memberOf).sort((a, b) => a.seat - b.seat);
}

export function roomSummaryOf(row: Partial<MyCrewRow>): RoomSummary {
  return {
    id: row.room_id ?? "",
    name: row.name ?? "",
    theme: roomThemeOf(row.theme),
    here: count(row.here_count),
    members: count(row.member_count),
    active: row.is_active === true,
    startedByMe: row.started_by_me === true,
    unread: count(row.unread_count),
    chatMuted: row.chat_muted === true,
  };
}

export function publicRoomOf(row: Partial<PublicCrewRow>): PublicRoomSummary {
  return {
    id: row.room_id ?? "",
    name: row.name ?? "",
    theme: roomThemeOf(row.theme),
    here: count(row.here_now),
    members: count(row.member_count),
    about: orNull(row.about),
    approveRequests: row.approve_requests === true,
    requested: typeof row.my_request === "string" && row.my_request !== "declined",
  };
}

export function forYouOf(row: ForYouRow): ForYouItem {
  return {
    kind: row.kind,
    roomId: row.room_id,
    roomName: row.room_name,
    actorId: orNull(row.actor_id),
    actorName: orNull(row.actor_name),
    body: orNull(row.body),
    at: row.at,
  };
}

export function recentPersonOf(row: RecentPersonRow): RecentPerson {
  return {
    userId: row.user_id,
    name: row.name,
    avatarId: orNull(row.avatar_id),
    roomId: row.room_id,
    roomName: row.room_name,
    here: row.here === true,
    lastTogetherAt: row.last_together_at,
    pose: orNull(row.pose),
  };
}

export function doneLineOf(row: DoneRow): DoneLine {
  return { id: row.id, text: row.text, doneAt: row.done_at };
}
