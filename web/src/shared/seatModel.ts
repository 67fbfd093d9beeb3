// Who sits at a desk. A member holds a desk while seated and keeps it for 30
// minutes after stepping away; the views show the desk holders, the others
// by desk number and the user last.

import type { Buddy, BuddyStatus, IsoTime, Pose, SeatState } from "./snapshot";

export const DESK_HOLD_MS = 30 * 60 * 1000;

/** A room member as the backend facade reads it; missing values are null. */
export interface RoomMember {
  userId: string;
  name: string | null;
  avatarId: number | null;
  seat: number;
  isMe: boolean;
  status: string | null;
  visitId: string | null;
  awaySince: IsoTime | null;
  hiddenScope: "person" | "messages" | null;
  pose: Pose | null;
  workingOn: string | null;
  stuckWith: string | null;
  celebrating: string | null;
  visitJoinedAt: IsoTime | null;
  profession: string | null;
  timeZone: string | null;
  pet: string | null;
  petName?: string | null;
}

/** The part of a buddy the seat model decides; the engine adds look and focusing. */
export type SeatBuddy = Omit<Buddy, "look" | "focusing">;

export function memberHoldsDesk(member: RoomMember, now: number): boolean {
  if (!member.visitId) return false;
  if (member.status === "seated") return true;
  if (member.status !== "away" || !member.awaySince) return false;
  const since = Date.parse(member.awaySince);
  return Number.isFinite(since) && now - since < DESK_HOLD_MS;
}

export function isAtDesk(member: RoomMember, now: number): boolean {
  return (memberHoldsDesk(member, now) || member.status === "seated") && member.hiddenScope !== "person";
}

export function deskHolders(members: readonly RoomMember[], now: number): RoomMember[] {
  return members.filter((member) => member.visitId && isAtDesk(member, now));
}

export function buddyStatus(member: RoomMember): BuddyStatus {
  if (member.status === "away") return "away";
  if (member.pose === "need_hand") return "needs_hand";
  if (member.pose === "celebrating") return "celebrating";
  return "working";
}

function trimmed(text: string | null | undefined): string {
  return typeof text === "string" ? text.trim() : "";
}

export function statusLine(member: RoomMember): string {
  if (member.status === "away") return "Stepped away";
  if (member.pose === "need_hand") return trimmed(member.stuckWith) || "Could use a hand";
  if (member.pose === "celebrating") return trimmed(member.celebrating) || "Something to celebrate";
  return trimmed(member.workingOn) || "Getting started";
}

export function buddiesOf(members: readonly RoomMember[], now: number): SeatBuddy[] {
  const holders = deskHolders(members, now);
  const others = holders.filter((member) => !member.isMe).sort((a, b) => a.seat - b.seat);
  const mine = holders.filter((member) => member.isMe);
  return [...others, ...mine].map((member) => ({
    userId: member.userId,
    name: trimmed(member.name) || (member.isMe ? "You" : "Someone"),
    avatarId: member.avatarId ?? 1,
    isMe: member.isMe,
    status: buddyStatus(member),
    text: statusLine(member),
    profession: trimmed(member.profession) || null,
    timeZone: member.timeZone ?? null,
    awaySince: member.awaySince ?? null,
    pet: member.pet ?? null,
    petName: member.petName ?? null,
    visitJoinedAt: member.visitJoinedAt ?? null,
  }));
}

export function hereCount(members: readonly RoomMember[], now: number): number {
  return deskHolders(members, now).length;
}

export function mySeat(members: readonly RoomMember[], now: number): SeatState {
  const me = members.find((member) => member.isMe);
  if (!me || !me.visitId) return "out";
  if (me.status === "seated") return "seated";
  if (memberHoldsDesk(me, now)) return "away";
  return "out";
}
