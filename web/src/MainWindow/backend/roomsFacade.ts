// The facade's rooms: the current room, its members and realtime channel,
// invites, muting, leaving and switching, making and joining rooms, and the
// lists the home and explore pages show.

import { callProcedure, procedureRow, procedureRows } from "../../client/contract";
import { BackendError, GENERIC_ERROR_TEXT } from "../../shared/backendErrors";
import { openChannel, type RoomChannel, type RoomChannelHandlers } from "../../shared/roomChannel";
import type { RoomMember } from "../../shared/seatModel";
import type { RoomSummary } from "../../shared/snapshot";
import { mapped, requiredRow, type FacadeDeps } from "./facadeParts";
import { directoryRoomOf, type DirectoryRoom } from "./peopleRecords";
import { roomInvitePreviewOf, type RoomInvitePreview } from "./roomInviteRecords";
import {
  forYouOf,
  membersOf,
  myRoomOf,
  recentPersonOf,
  roomSummaryOf,
  type ForYouItem,
  type MyRoom,
  type RecentPerson,
} from "./records";

export interface RoomOps {
  getMyRoom(): Promise<MyRoom | null>;
  getRoomMembers(): Promise<RoomMember[]>;
  /** The room's realtime channel on this facade's client. */
  openRoomChannel(roomId: string, userId: string, handlers: RoomChannelHandlers): RoomChannel;
  shareInvite(): Promise<{ url: string; code: string | null }>;
  setChatMuted(muted: boolean): Promise<void>;
  leaveCrew(roomId: string): Promise<string | null>;
  setActiveRoom(roomId: string): Promise<void>;
  createRoom(room: { name: string; theme: string }): Promise<string>;
  joinWithCode(code: string): Promise<string>;
  /** What a room invite leads to; a status of "not_found" when it leads nowhere. */
  previewRoomInvite(token: string): Promise<RoomInvitePreview>;
  joinPublicRoom(roomId: string, note?: string | null): Promise<"requested" | "joined">;
  listPublicRooms(query?: string): Promise<DirectoryRoom[]>;
  cancelJoinRequest(roomId: string): Promise<void>;
  /** Sits the user at a table of a drop-in topic; answers the room. */
  sitInTopic(topic: string): Promise<string>;
  reportRoom(roomId: string): Promise<void>;
  getMyRooms(): Promise<RoomSummary[]>;
  getForYou(): Promise<ForYouItem[]>;
  getRecentPeople(): Promise<RecentPerson[]>;
}

export function roomOps({ client }: FacadeDeps): RoomOps {
  return {
    getMyRoom: mapped(async () => {
      const row = await procedureRow(client, "get_my_room");
      return row ? myRoomOf(row) : null;
    }),
    getRoomMembers: mapped(async () => membersOf(await procedureRows(client, "get_room_members"))),
    openRoomChannel: (roomId, userId, handlers) => openChannel(roomId, userId, handlers, { client }),
    shareInvite: mapped(async () => {
      const row = await procedureRow(client, "share_invite");
      if (!row?.invite_url) throw new Error("share_invite returned no link");
      let code = row.invite_code ?? null;
      if (!code) {
        const answer = await callProcedure(client, "my_invite_code");
        code = typeof answer === "string" && answer !== "" ? answer : null;
      }
      return { url: row.invite_url, code };
    }),
    setChatMuted: mapped(async (muted: boolean) => {
      await callProcedure(client, "set_chat_muted", { p_muted: muted });
    }),
    leaveCrew: mapped(async (roomId: string) => {
      const answer = await callProcedure(client, "leave_crew", { p_room_id: roomId });
      return typeof answer === "string" && answer !== "" ? answer : null;
    }),
    setActiveRoom: mapped(async (roomId: string) => {
      await callProcedure(client, "set_active_crew", { p_room_id: roomId });
    }),
    createRoom: mapped(async (room: { name: string; theme: string }) => {
      const row = await procedureRow(client, "create_my_crew", { p_name: room.name, p_theme: room.theme });
      return requiredRow(row, "The room could not be made. Try again.", "invite_not_found").room_id;
    }),
    joinWithCode: mapped(async (code: string) => {
      const row = await procedureRow(client, "join_crew", { p_token: code });
      return requiredRow(row, "That code doesn't match a room. Check it and try again.", "invite_not_found").room_id;
    }),
    previewRoomInvite: mapped(async (token: string) =>
      roomInvitePreviewOf(await procedureRow(client, "preview_invite", { p_token: token })),
    ),
    joinPublicRoom: mapped(async (roomId: string, note?: string | null) => {
      const answer = await callProcedure(client, "request_to_join", { p_room: roomId, p_note: note ?? null });
      return answer === "requested" ? "requested" : "joined";
    }),
    listPublicRooms: mapped(async (query?: string) => {
      const text = (query ?? "").trim();
      const rows = await procedureRows(client, "list_public_crews", {
        p_limit: 30,
        p_query: text === "" ? undefined : text,
      });
      return rows.map(directoryRoomOf);
    }),
    cancelJoinRequest: mapped(async (roomId: string) => {
      await callProcedure(client, "cancel_join_request", { p_room: roomId });
    }),
    sitInTopic: mapped(async (topic: string) => {
      const answer = await callProcedure(client, "sit_in_house_topic", { p_topic: topic });
      if (typeof answer !== "string" || answer === "") throw new BackendError("unknown", GENERIC_ERROR_TEXT);
      return answer;
    }),
    reportRoom: mapped(async (roomId: string) => {
      await callProcedure(client, "report_room", { p_room: roomId });
    }),
    getMyRooms: mapped(async () => (await procedureRows(client, "get_my_crews")).map(roomSummaryOf)),
    getForYou: mapped(async () => (await procedureRows(client, "get_for_you", { p_limit: 4 })).map(forYouOf)),
    getRecentPeople: mapped(async () =>
      (await procedureRows(client, "get_recent_people", { p_days: 7 })).map(recentPersonOf),
    ),
  };
}
