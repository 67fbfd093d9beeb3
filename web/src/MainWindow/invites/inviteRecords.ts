// Rows of the friend-invite procedures as the screens read them. The backend
// may leave any field out; every reader falls back to the documented default
// so that a half-filled row never breaks a screen.

import type { Row } from "../../client/contract";

export type RoomStatus = "joined" | "already_member" | "room_full" | "crew_limit";
export type SlotStatus = "planned" | "passed" | "none";
export type PreviewStatus = "ok" | "not_found" | "expired" | "used_up" | "off";
export type MyInviteState = "open" | "picked" | "claimed" | "expired" | "revoked";

export interface InviteRange {
  id: string;
  startsAt: string;
  endsAt: string;
  passed: boolean;
}

export interface FreeRange {
  startsAt: string;
  endsAt: string;
}

export interface InvitePreview {
  status: PreviewStatus;
  senderFirstName: string | null;
  senderAvatarKey: string | null;
  senderProfession: string | null;
  senderTz: string | null;
  roomName: string | null;
  roomTheme: string | null;
  note: string | null;
  minutes: number;
  ranges: InviteRange[];
  pickedStart: string | null;
  isSelf: boolean;
  alreadyRarederuza: boolean;
  alreadyInRoom: boolean;
  free: FreeRange[];
  inviteCode: string | null;
  memberCount: number | null;
  seatCount: number | null;
  memberAvatarKeys: (string | null)[];
  memberFirstNames: (string | null)[];
}

export interface InviteClaim {
  result: "claimed" | "already_claimed";
  senderId: string;
  senderName: string;
  roomId: string;
  roomName: string;
  senderAvatarKey: string | null;
  sessionId: string | null;
  startsAt: string | null;
  roomStatus: RoomStatus;
  minutes: number | null;
  slotStatus: SlotStatus;
  quillmoorFormed: boolean;
  alreadyRarederuza: boolean;
}

export interface MyInvite {
  inviteId: string;
  state: MyInviteState;
  code: string | null;
  note: string | null;
  pickedStart: string | null;
  pickedName: string | null;
  claimedName: string | null;
  claimedStart: string | null;
  claimedAt: string | null;
  sessionId: string | null;
  expiresAt: string | null;
  roomId: string;
  roomName: string;
  createdAt: string;
  minutes: number;
  ranges: InviteRange[];
  roomStatus: RoomStatus | null;
}

const ROOM_STATUSES: readonly RoomStatus[] = ["joined", "already_member", "room_full", "crew_limit"];
const PREVIEW_STATUSES: readonly PreviewStatus[] = ["ok", "not_found", "expired", "used_up", "off"];
const MY_STATES: readonly MyInviteState[] = ["open", "picked", "claimed", "expired", "revoked"];
const SLOT_STATUSES: readonly SlotStatus[] = ["planned", "passed", "none"];

export const textOrNull = (v: unknown): string | null => (typeof v === "string" ? v : null);
const textOrEmpty = (v: unknown): string => (typeof v === "string" ? v : "");
const numberOrNull = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const oneOf = <T extends string>(options: readonly T[], v: unknown, fallback: T): T =>
  options.includes(v as T) ? (v as T) : fallback;
const emptyAsNull = (list: unknown): (string | null)[] =>
  Array.isArray(list) ? list.map((v) => (typeof v === "string" && v !== "" ? v : null)) : [];

export function rangesOf(value: unknown): InviteRange[] {
  if (!Array.isArray(value)) return [];
  const ranges: InviteRange[] = [];
  for (const item of value) {
    if (!item || typeof item !== "object") continue;
    const r = item as Row;
    const id = textOrNull(r.id);
    const startsAt = textOrNull(r.starts_at);
    const endsAt = textOrNull(r.ends_at);
    if (!id || !startsAt || !endsAt) continue;
    ranges.push({ id, startsAt, endsAt, passed: r.passed === true });
  }
  return ranges;
}

function freeOf(value: unknown): FreeRange[] {
  if (!Array.isArray(value)) return [];
  const free: FreeRange[] = [];
  for (const item of value) {
    if (!item || typeof item !== "object") continue;
    const startsAt = textOrNull((item as Row).starts_at);
    const endsAt = textOrNull((item as Row).ends_at);
    if (startsAt && endsAt) free.push({ startsAt, endsAt });
  }
  return free;
}

export function previewOf(row: Row): InvitePreview {
  return {
    status: oneOf(PREVIEW_STATUSES, row.status, "not_found"),
    senderFirstName: textOrNull(row.sender_first_name),
    senderAvatarKey: textOrNull(row.sender_avatar_key),
    senderProfession: textOrNull(row.sender_profession),
    senderTz: textOrNull(row.sender_tz),
    roomName: textOrNull(row.room_name),
    roomTheme: textOrNull(row.room_theme),
    note: textOrNull(row.note),
    minutes: numberOrNull(row.minutes) ?? 60,
    ranges: rangesOf(row.ranges),
    pickedStart: textOrNull(row.picked_start),
    isSelf: row.is_self === true,
    alreadyRarederuza: row.already_rarederuza === true,
    alreadyInRoom: row.already_in_room === true,
    free: freeOf(row.free),
    inviteCode: textOrNull(row.invite_code),
    memberCount: numberOrNull(row.member_count),
    seatCount: numberOrNull(row.seat_count),
    memberAvatarKeys: emptyAsNull(row.member_avatar_keys),
    memberFirstNames: emptyAsNull(row.member_first_names),
  };
}

export function claimOf(row: Row): InviteClaim {
  return {
    result: row.result === "already_claimed" ? "already_claimed" : "claimed",
    senderId: textOrEmpty(row.sender_id),
    senderName: textOrEmpty(row.sender_name),
    roomId: textOrEmpty(row.room_id),
    roomName: textOrEmpty(row.room_name),
    senderAvatarKey: textOrNull(row.sender_avatar_key),
    sessionId: textOrNull(row.session_id),
    startsAt: textOrNull(row.starts_at),
    roomStatus: oneOf(ROOM_STATUSES, row.room_status, "joined"),
    minutes: numberOrNull(row.minutes),
    slotStatus: oneOf(SLOT_STATUSES, row.slot_status, "none"),
    quillmoorFormed: row.quillmoor_formed === true,
    alreadyRarederuza: row.already_rarederuza === true,
  };
}

export function myInviteOf(row: Row): MyInvite | null {
  const inviteId = textOrNull(row.invite_id);
  if (!inviteId) return null;
  return {
    inviteId,
    state: oneOf(MY_STATES, row.state, "open"),
    code: textOrNull(row.code),
    note: textOrNull(row.note),
    pickedStart: textOrNull(row.picked_start),
    pickedName: textOrNull(row.picked_name),
    claimedName: textOrNull(row.claimed_name),
    claimedStart: textOrNull(row.claimed_start),
    claimedAt: textOrNull(row.claimed_at),
    sessionId: textOrNull(row.session_id),
    expiresAt: textOrNull(row.expires_at),
    roomId: textOrEmpty(row.room_id),
    roomName: textOrEmpty(row.room_name),
    createdAt: textOrEmpty(row.created_at),
    minutes: numberOrNull(row.minutes) ?? 60,
    ranges: rangesOf(row.ranges),
    roomStatus: ROOM_STATUSES.includes(row.room_status as RoomStatus) ? (row.room_status as RoomStatus) : null,
  };
}

export { ROOM_STATUSES, SLOT_STATUSES };
