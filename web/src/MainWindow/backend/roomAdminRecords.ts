// The records of the people in the user's rooms and of running a room, and
// the error wording of room administration. A text field counts only when it
// is a string with something other than spaces, a number only when it is
// finite; anything else is none.

import type { Row } from "../../client/contract";
import { BackendError, toBackendError } from "../../shared/backendErrors";
import type { Pose } from "../../shared/snapshot";
import { roomThemeOf, type RoomTheme } from "./records";

const text = (value: unknown): string | null => (typeof value === "string" && value.trim() !== "" ? value : null);
const num = (value: unknown): number | null => (typeof value === "number" && Number.isFinite(value) ? value : null);
const strings = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((v): v is string => typeof v === "string") : [];

const POSES: readonly string[] = ["working", "need_hand", "celebrating"];
const poseOf = (value: unknown): Pose | null => (POSES.includes(value as string) ? (value as Pose) : null);

export interface MemberProfile {
  userId: string | null;
  name: string | null;
  avatarId: number | null;
  profession: string | null;
  workLine: string | null;
  timeZone: string;
  links: string[];
  isMe: boolean;
  isTeam: boolean;
  seat: number;
  status: "seated" | "away" | "out";
  hiddenScope: "person" | "messages" | null;
  pose: Pose | null;
  workingOn: string | null;
  stuckWith: string | null;
  celebrating: string | null;
}

export function memberProfileOf(row: Row): MemberProfile {
  return {
    userId: text(row.user_id),
    name: text(row.name),
    avatarId: num(row.avatar_id),
    profession: text(row.profession),
    workLine: text(row.work_line),
    timeZone: text(row.time_zone) ?? "UTC",
    links: strings(row.links),
    isMe: row.is_me === true,
    isTeam: row.is_team === true,
    seat: num(row.seat) ?? 0,
    status: row.status === "seated" || row.status === "away" ? row.status : "out",
    hiddenScope: row.hidden_scope === "person" || row.hidden_scope === "messages" ? row.hidden_scope : null,
    pose: poseOf(row.pose),
    workingOn: text(row.working_on),
    stuckWith: text(row.stuck_with),
    celebrating: text(row.celebrating),
  };
}

export interface PersonDay {
  day: string | null;
  roomId: string | null;
  roomName: string;
  pose: Pose | null;
  workingOn: string | null;
  stuckWith: string | null;
  celebrating: string | null;
  solvedAt: string | null;
  helperNames: string[];
}

export function personDayOf(row: Row): PersonDay {
  return {
    day: text(row.day),
    roomId: text(row.room_id),
    roomName: text(row.room_name) ?? "",
    pose: poseOf(row.pose),
    workingOn: text(row.working_on),
    stuckWith: text(row.stuck_with),
    celebrating: text(row.celebrating),
    solvedAt: text(row.solved_at),
    helperNames: strings(row.helper_names),
  };
}

export interface JoinRequest {
  requestId: string | null;
  userId: string | null;
  name: string | null;
  profession: string | null;
  avatarId: number | null;
  note: string | null;
  createdAt: string | null;
}

export function joinRequestOf(row: Row): JoinRequest {
  return {
    requestId: text(row.request_id),
    userId: text(row.user_id),
    name: text(row.name),
    profession: text(row.profession),
    avatarId: num(row.avatar_id),
    note: text(row.note),
    createdAt: text(row.created_at),
  };
}

export type RoomVisibility = "public" | "invite_only";

export interface RoomSettings {
  roomId: string | null;
  name: string;
  visibility: RoomVisibility;
  approveRequests: boolean;
  about: string | null;
  pendingRequests: number;
}

export function roomSettingsOf(row: Row): RoomSettings {
  return {
    roomId: text(row.room_id),
    name: text(row.name) ?? "",
    visibility: row.visibility === "public" ? "public" : "invite_only",
    approveRequests: row.approve_requests === true,
    about: text(row.about),
    pendingRequests: num(row.pending_requests) ?? 0,
  };
}

/** Who runs a room and its scene. */
export interface RoomLook {
  startedBy: string | null;
  theme: RoomTheme;
}

export function roomLookOf(row: Row): RoomLook {
  return { startedBy: text(row.started_by), theme: roomThemeOf(row.theme) };
}

export const ABOUT_MAX = 80;

/** The room's "about" line: trimmed, cut to 80 characters, trimmed again; none when empty. */
export function cleanAbout(value: string | null | undefined): string | null {
  const cut = [...(value ?? "").trim()].slice(0, ABOUT_MAX).join("").trim();
  return cut === "" ? null : cut;
}

export const ROOM_ADMIN_TEXTS = {
  notRoomStarter: "Only the person who started this room can do that.",
  userNotInRoom: "That person is no longer in this room.",
  cannotTargetSelf: "You can't do that to yourself.",
  alreadyAnswered: "That request was already answered.",
} as const;

/** Room administration's words, tested in this order on the failure's message. */
const ADMIN_ROWS: readonly (readonly [matches: readonly string[], error: () => BackendError])[] = [
  [["not_room_starter"], () => new BackendError("unknown", ROOM_ADMIN_TEXTS.notRoomStarter)],
  [["user_not_in_room"], () => new BackendError("unknown", ROOM_ADMIN_TEXTS.userNotInRoom)],
  [["cannot_target_self"], () => new BackendError("invalid_input", ROOM_ADMIN_TEXTS.cannotTargetSelf)],
  [["request_not_pending", "request_not_found"], () => new BackendError("unknown", ROOM_ADMIN_TEXTS.alreadyAnswered)],
];

function messageOf(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (typeof failure === "string") return failure;
  const message = (failure as { message?: unknown } | null)?.message;
  return typeof message === "string" ? message : "";
}

export function toRoomAdminError(failure: unknown): BackendError {
  if (failure instanceof BackendError) return failure;
  const message = messageOf(failure);
  for (const [matches, error] of ADMIN_ROWS) {
    if (matches.some((m) => message.includes(m))) return error();
  }
  return toBackendError(failure);
}
