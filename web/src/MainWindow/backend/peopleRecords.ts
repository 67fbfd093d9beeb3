// The records of rarederuza, the people in and around the user's rooms,
// room information, room invitations and the app gate, each read from its
// backend row by one set of rules: fields the records call texts read as
// empty text when missing, other texts as null when missing or empty,
// numbers as null when they are not numbers, counts as 0, and true/false
// fields as true only when the row says exactly true.

import type { AppRequirementRow, PublicCrewRow, Row } from "../../client/contract";
import { publicRoomOf, type PublicRoomSummary } from "./records";

const text = (value: unknown): string => (typeof value === "string" ? value : "");
const optText = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);
const num = (value: unknown): number | null => (typeof value === "number" && Number.isFinite(value) ? value : null);
const count = (value: unknown): number => num(value) ?? 0;
const flag = (value: unknown): boolean => value === true;

export interface Quillmoor {
  userId: string;
  name: string;
  avatarId: number | null;
  avatarKey: string | null;
  profession: string | null;
  workLine: string | null;
  timeZone: string | null;
  since: string;
  via: string | null;
  isNew: boolean;
  muted: boolean;
  here: boolean;
  hereSince: string | null;
  hereRoomId: string | null;
  hereRoomName: string | null;
  nextPlanId: string | null;
  nextPlanStartsAt: string | null;
  nextPlanMinutes: number | null;
  nextPlanRoomId: string | null;
  nextPlanRoomName: string | null;
  lastTogether: string | null;
}

export function quillmoorOf(row: Row): Quillmoor {
  return {
    userId: text(row.user_id),
    name: text(row.name),
    avatarId: num(row.avatar_id),
    avatarKey: optText(row.avatar_key),
    profession: optText(row.profession),
    workLine: optText(row.work_line),
    timeZone: optText(row.time_zone),
    since: text(row.since),
    via: optText(row.via),
    isNew: flag(row.is_new),
    muted: flag(row.muted),
    here: flag(row.here),
    hereSince: optText(row.here_since),
    hereRoomId: optText(row.here_room_id),
    hereRoomName: optText(row.here_room_name),
    nextPlanId: optText(row.next_plan_id),
    nextPlanStartsAt: optText(row.next_plan_starts_at),
    nextPlanMinutes: num(row.next_plan_minutes),
    nextPlanRoomId: optText(row.next_plan_room_id),
    nextPlanRoomName: optText(row.next_plan_room_name),
    lastTogether: optText(row.last_together),
  };
}

export interface QuillmoorRequest {
  requestId: string;
  userId: string;
  name: string;
  avatarId: number | null;
  avatarKey: string | null;
  profession: string | null;
  createdAt: string;
  expiresAt: string;
}

export function quillmoorRequestOf(row: Row): QuillmoorRequest {
  return {
    requestId: text(row.request_id),
    userId: text(row.user_id),
    name: text(row.name),
    avatarId: num(row.avatar_id),
    avatarKey: optText(row.avatar_key),
    profession: optText(row.profession),
    createdAt: text(row.created_at),
    expiresAt: text(row.expires_at),
  };
}

/** How someone at a desk now is known to the user. */
export type Relation = "quillmoor" | "both" | "crewmate";

export interface WhoIsInNow {
  userId: string;
  name: string;
  avatarId: number | null;
  avatarKey: string | null;
  profession: string | null;
  relation: Relation;
  roomId: string | null;
  roomName: string | null;
  hereSince: string | null;
  pose: string | null;
  workingOn: string | null;
  away: boolean;
}

export function whoIsInNowOf(row: Row): WhoIsInNow {
  return {
    userId: text(row.user_id),
    name: text(row.name),
    avatarId: num(row.avatar_id),
    avatarKey: optText(row.avatar_key),
    profession: optText(row.profession),
    relation: row.relation === "quillmoor" || row.relation === "both" ? row.relation : "crewmate",
    roomId: optText(row.room_id),
    roomName: optText(row.room_name),
    hereSince: optText(row.here_since),
    pose: optText(row.pose),
    workingOn: optText(row.working_on),
    away: flag(row.away),
  };
}

export const QUILLMOOR_STATES = ["quillmoor", "request_sent", "request_received", "none"] as const;
export type QuillmoorState = (typeof QUILLMOOR_STATES)[number];

/** A state this program does not know reads as no relation. */
export function quillmoorStateOf(value: unknown): QuillmoorState {
  return (QUILLMOOR_STATES as readonly unknown[]).includes(value) ? (value as QuillmoorState) : "none";
}

export const REQUEST_ANSWERS = ["accepted", "already_rarederuza", "already_requested"] as const;
export type RequestAnswer = (typeof REQUEST_ANSWERS)[number] | "requested";

/** What request_quillmoor answered; any other word means the request went out. */
export function requestAnswerOf(value: unknown): RequestAnswer {
  return (REQUEST_ANSWERS as readonly unknown[]).includes(value) ? (value as RequestAnswer) : "requested";
}

export type RoomIntent = "focus" | "creative" | "chatty";

function intentOf(value: unknown): RoomIntent | null {
  return value === "focus" || value === "creative" || value === "chatty" ? value : null;
}

/** An hour:minute text from the first five characters of a clock value; null when shorter. */
function hourMinute(value: unknown): string | null {
  return typeof value === "string" && value.length >= 5 ? value.slice(0, 5) : null;
}

/** The room's usual hours and who runs it, as room information and the directory show them. */
interface RoomHours {
  intent: RoomIntent | null;
  startedByName: string;
  hostDays: number | null;
  hostFrom: string | null;
  hostTo: string | null;
  hostTz: string | null;
  hostHereNow: boolean;
  stuckCount: number;
  celebratingCount: number;
}

function roomHoursOf(row: Row): RoomHours {
  return {
    intent: intentOf(row.intent),
    startedByName: text(row.started_by_name),
    hostDays: num(row.host_days),
    hostFrom: hourMinute(row.host_from),
    hostTo: hourMinute(row.host_to),
    hostTz: optText(row.host_tz),
    hostHereNow: flag(row.host_here_now),
    stuckCount: count(row.stuck_count),
    celebratingCount: count(row.celebrating_count),
  };
}

export interface RoomInfo extends RoomHours {
  id: string | null;
  name: string;
  about: string | null;
  startedBy: string | null;
  memberCount: number;
  hereCount: number;
  visibility: "invite_only" | "public";
  house: boolean;
}

export function roomInfoOf(row: Row): RoomInfo {
  return {
    id: optText(row.id),
    name: text(row.name),
    about: optText(row.about),
    startedBy: optText(row.started_by),
    ...roomHoursOf(row),
    memberCount: count(row.member_count),
    hereCount: count(row.here_count),
    visibility: row.visibility === "invite_only" ? "invite_only" : "public",
    house: flag(row.house),
  };
}

export interface InsideRoom {
  userId: string;
  name: string;
  avatar: number | null;
  profession: string | null;
  utcOffsetMinutes: number;
  workedTogether: number;
  isStarter: boolean;
}

export function insideRoomOf(row: Row): InsideRoom {
  return {
    userId: text(row.user_id),
    name: text(row.name),
    avatar: num(row.avatar),
    profession: optText(row.profession),
    utcOffsetMinutes: count(row.utc_offset_minutes),
    workedTogether: count(row.worked_together),
    isStarter: flag(row.is_starter),
  };
}

export interface DirectoryPerson {
  userId: string;
  name: string;
  avatarId: number | null;
  profession: string | null;
}

export interface DirectoryRoom extends PublicRoomSummary, RoomHours {
  desksOpen: number;
  houseTopic: string | null;
  tableNo: number | null;
  tables: number;
  iAmHere: boolean;
  declined: boolean;
  people: DirectoryPerson[];
  professions: string[];
}

/** Desks in a room without a count of its own. */
const DIRECTORY_DESKS = 5;
const AVATAR_KEY = /^avatar-(\d{1,2})$/;

function avatarNumber(value: unknown): number | null {
  const match = typeof value === "string" ? AVATAR_KEY.exec(value) : null;
  return match ? Number(match[1]) : null;
}

const rowsOf = (value: unknown): Row[] =>
  Array.isArray(value) ? value.filter((v): v is Row => v !== null && typeof v === "object") : [];

export function directoryRoomOf(row: Partial<PublicCrewRow>): DirectoryRoom {
  const here = count(row.here_now);
  return {
    ...publicRoomOf(row),
    ...roomHoursOf(row),
    desksOpen: num(row.desks_open) ?? Math.max(0, DIRECTORY_DESKS - here),
    houseTopic: optText(row.house_topic),
    tableNo: num(row.table_no),
    tables: num(row.tables) ?? 1,
    iAmHere: flag(row.i_am_here),
    declined: row.my_request === "declined",
    people: rowsOf(row.people).map((p) => ({
      userId: text(p.user_id),
      name: text(p.name),
      avatarId: avatarNumber(p.avatar_key),
      profession: optText(p.profession),
    })),
    professions: Array.isArray(row.professions)
      ? row.professions.filter((p): p is string => typeof p === "string")
      : [],
  };
}

/** A directory room's join button. */
export function joinLabel(room: Pick<PublicRoomSummary, "approveRequests">): "Ask to join" | "Join" {
  return room.approveRequests ? "Ask to join" : "Join";
}

export interface RoomInvite {
  inviteId: string;
  roomId: string;
  roomName: string;
  theme: string;
  inviterId: string;
  inviterName: string | null;
  inviterAvatarId: number | null;
  memberCount: number;
  hereCount: number;
  newRoom: boolean;
  createdAt: string | null;
}

export function roomInviteOf(row: Row): RoomInvite {
  const inviter = typeof row.inviter_name === "string" && row.inviter_name.trim() !== "" ? row.inviter_name : null;
  return {
    inviteId: text(row.invite_id),
    roomId: text(row.room_id),
    roomName: text(row.room_name),
    theme: text(row.theme),
    inviterId: text(row.inviter_id),
    inviterName: inviter,
    inviterAvatarId: num(row.inviter_avatar_id),
    memberCount: count(row.member_count),
    hereCount: count(row.here_count),
    newRoom: flag(row.new_crew),
    createdAt: optText(row.created_at),
  };
}

export interface AppRequirement {
  updateRequired: boolean;
  minVersion: string | null;
  latestVersion: string | null;
  storeUrl: string | null;
  updateAvailable: boolean;
}

export function appRequirementOf(row: Partial<AppRequirementRow> | null): AppRequirement {
  return {
    updateRequired: flag(row?.update_required),
    minVersion: optText(row?.min_version),
    latestVersion: optText(row?.latest_version),
    storeUrl: optText(row?.store_url),
    updateAvailable: flag(row?.update_available),
  };
}
