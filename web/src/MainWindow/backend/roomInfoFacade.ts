// The facade's room information and invitations: a room's purpose and usual
// hours and who sits in it, inviting a known person into one of the user's
// rooms, the invitations the user got and their answers, and the user's
// invite code.

import { callProcedure, procedureRow, procedureRows } from "../../client/contract";
import { BACKEND_ERROR_TEXTS, BackendError, failureText, toBackendError } from "../../shared/backendErrors";
import { mapped, mappedBy, readScalar, type FacadeDeps } from "./facadeParts";
import {
  insideRoomOf,
  roomInfoOf,
  roomInviteOf,
  type InsideRoom,
  type RoomInfo,
  type RoomIntent,
  type RoomInvite,
} from "./peopleRecords";

export const INVITE_NOT_OPEN = "That invite is no longer open.";
export const INVITES_TODAY = "You've sent a lot of invites today. Try again tomorrow.";

export interface RoomInfoFields {
  roomId: string;
  intent: RoomIntent | null;
  about: string | null;
  /** Weekdays as a bit mask, Monday the lowest bit. */
  hostDays: number | null;
  hostFrom: string | null;
  hostTo: string | null;
  hostTz: string | null;
}

export interface RoomInfoOps {
  getRoomInfo(roomId: string): Promise<RoomInfo>;
  setRoomInfo(fields: RoomInfoFields): Promise<void>;
  getRoomWhoInside(roomId: string): Promise<InsideRoom[]>;
  inviteKnownUser(roomId: string, userId: string): Promise<"invited" | "already_invited">;
  myRoomInvites(): Promise<RoomInvite[]>;
  /** The room joined, or null. */
  respondRoomInvite(inviteId: string, accept: boolean): Promise<string | null>;
  myInviteCode(): Promise<string | null>;
}

// An invitation the backend no longer takes says so in the invitation's words.
const invitation = mappedBy((failure) =>
  failureText(failure).includes("not_eligible")
    ? new BackendError("invite_expired", INVITE_NOT_OPEN)
    : toBackendError(failure),
);

// Inviting someone one knows also has a daily limit of its own.
const knownInvitation = mappedBy((failure) => {
  const text = failureText(failure);
  if (text.includes("rate_limited")) return new BackendError("rate_limited", INVITES_TODAY);
  if (text.includes("not_eligible") || text.includes("invite_expired"))
    return new BackendError("invite_expired", INVITE_NOT_OPEN);
  return toBackendError(failure);
});

const textOrNull = (answer: unknown): string | null => {
  const value = readScalar(answer);
  return typeof value === "string" && value !== "" ? value : null;
};

export function roomInfoOps({ client }: FacadeDeps): RoomInfoOps {
  return {
    getRoomInfo: mapped(async (roomId: string) => {
      const row = await procedureRow(client, "get_room_info", { p_room: roomId });
      if (!row) throw new BackendError("not_found", BACKEND_ERROR_TEXTS.not_found);
      return roomInfoOf(row);
    }),
    setRoomInfo: mapped(async (fields: RoomInfoFields) => {
      await callProcedure(client, "set_room_info", {
        p_room: fields.roomId,
        p_intent: fields.intent,
        p_about: fields.about,
        p_host_days: fields.hostDays,
        p_host_from: fields.hostFrom,
        p_host_to: fields.hostTo,
        p_host_tz: fields.hostTz,
      });
    }),
    getRoomWhoInside: mapped(async (roomId: string) =>
      (await procedureRows(client, "get_room_who_inside", { p_room: roomId })).map(insideRoomOf),
    ),
    inviteKnownUser: knownInvitation(async (roomId: string, userId: string) =>
      readScalar(await callProcedure(client, "invite_known_user", { p_room: roomId, p_user: userId })) ===
      "already_invited"
        ? "already_invited"
        : "invited",
    ),
    myRoomInvites: invitation(async () => (await procedureRows(client, "my_crew_invites")).map(roomInviteOf)),
    respondRoomInvite: invitation(async (inviteId: string, accept: boolean) =>
      textOrNull(await callProcedure(client, "respond_crew_invite", { p_invite_id: inviteId, p_accept: accept })),
    ),
    myInviteCode: mapped(async () => textOrNull(await callProcedure(client, "my_invite_code"))),
  };
}
