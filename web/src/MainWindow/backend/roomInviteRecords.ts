// A room invite's preview as the join dialog reads it.

import type { Row } from "../../client/contract";

export interface RoomInvitePreview {
  status: string;
  roomId: string | null;
  roomName: string | null;
  inviterName: string | null;
  seatsTaken: number | null;
  seatCount: number | null;
  alreadyMember: boolean;
}

const text = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);
const count = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : null);

/** No row reads as "not_found". */
export function roomInvitePreviewOf(row: Row | null | undefined): RoomInvitePreview {
  if (!row) {
    return {
      status: "not_found",
      roomId: null,
      roomName: null,
      inviterName: null,
      seatsTaken: null,
      seatCount: null,
      alreadyMember: false,
    };
  }
  return {
    status: text(row.status) ?? "not_found",
    roomId: text(row.room_id),
    roomName: text(row.room_name),
    inviterName: text(row.inviter_name),
    seatsTaken: count(row.seats_taken),
    seatCount: count(row.seat_count),
    alreadyMember: row.already_member === true,
  };
}

/** Joinable: an open invite to a known room with a desk free (when both counts are known). */
export function joinable(p: RoomInvitePreview): boolean {
  if (p.status !== "ok" || !p.roomId) return false;
  return !(p.seatsTaken !== null && p.seatCount !== null && p.seatsTaken >= p.seatCount);
}
