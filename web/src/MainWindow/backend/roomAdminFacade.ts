// The facade's people of the user's rooms and the running of a room: member
// profiles and a person's recent days, the user's rooms and who is in them,
// hiding and reporting people, the room's host and scene, who can join, join
// requests and removing members. Every failure leaves in room
// administration's words.

import { callProcedure, columnsOf, procedureRow, procedureRows, readRows, type Row } from "../../client/contract";
import { mappedBy, type FacadeDeps } from "./facadeParts";
import { HISTORY_DAYS } from "../people/visitHistory";
import {
  cleanAbout,
  joinRequestOf,
  memberProfileOf,
  personDayOf,
  roomLookOf,
  roomSettingsOf,
  toRoomAdminError,
  type JoinRequest,
  type MemberProfile,
  type PersonDay,
  type RoomLook,
  type RoomSettings,
  type RoomVisibility,
} from "./roomAdminRecords";

const text = (value: unknown): string | null => (typeof value === "string" && value.trim() !== "" ? value : null);

export interface RoomAdminOps {
  listRoomPeople(): Promise<MemberProfile[]>;
  listWorkroomProfiles(): Promise<{ userId: string | null; askMeAbout: string | null }[]>;
  personHistory(userId: string, days?: number): Promise<PersonDay[]>;
  listMyRooms(): Promise<{ roomId: string | null; name: string | null }[]>;
  /** Who is in which of the user's rooms. */
  listRoomMates(): Promise<{ roomId: string | null; userId: string | null }[]>;
  hidePerson(userId: string): Promise<void>;
  /** Hides only the person's lines; they stay at their desk. */
  hideMessages(userId: string): Promise<void>;
  unhidePerson(userId: string): Promise<void>;
  reportPerson(userId: string): Promise<void>;
  /** The host and scene of one of the user's rooms; null when it is not one of them. */
  readRoomLook(roomId: string): Promise<RoomLook | null>;
  readRoomSettings(): Promise<RoomSettings>;
  /** The about line goes only with a listed room. */
  setRoomVisibility(
    roomId: string,
    visibility: RoomVisibility,
    approveRequests: boolean,
    about: string | null,
  ): Promise<void>;
  setRoomTheme(theme: string): Promise<RoomLook>;
  listJoinRequests(roomId: string): Promise<JoinRequest[]>;
  decideJoinRequest(requestId: string, approve: boolean): Promise<void>;
  reportJoinRequest(requestId: string): Promise<void>;
  /** Pending join requests per room the user runs. */
  myJoinRequestCounts(): Promise<Record<string, number>>;
  removeRoomMember(roomId: string, userId: string): Promise<void>;
}

const admin = mappedBy(toRoomAdminError);

function oneRow(row: Row | null, procedure: string): Row {
  if (!row) throw new Error(`${procedure} returned no row`);
  return row;
}

export function roomAdminOps({ client }: FacadeDeps): RoomAdminOps {
  return {
    listRoomPeople: admin(async () => (await procedureRows(client, "get_room_members")).map(memberProfileOf)),
    listWorkroomProfiles: admin(async () =>
      (await procedureRows(client, "get_workroom_profiles")).map((row) => ({
        userId: text(row.user_id),
        askMeAbout: text(row.ask_me_about),
      })),
    ),
    personHistory: admin(async (userId: string, days: number = HISTORY_DAYS) =>
      (await procedureRows(client, "get_person_history", { p_user_id: userId, p_days: days })).map(personDayOf),
    ),
    listMyRooms: admin(async () =>
      (await procedureRows(client, "get_my_crews")).map((row) => ({ roomId: text(row.room_id), name: text(row.name) })),
    ),
    listRoomMates: admin(async () =>
      (await procedureRows(client, "get_crew_people", { p_room_id: null })).map((row) => ({
        roomId: text(row.room_id),
        userId: text(row.user_id),
      })),
    ),
    hidePerson: admin(async (userId: string) => {
      await callProcedure(client, "hide_person", { p_user_id: userId, p_scope: "person" });
    }),
    hideMessages: admin(async (userId: string) => {
      await callProcedure(client, "hide_person", { p_user_id: userId, p_scope: "messages" });
    }),
    unhidePerson: admin(async (userId: string) => {
      await callProcedure(client, "unhide_person", { p_user_id: userId });
    }),
    reportPerson: admin(async (userId: string) => {
      await callProcedure(client, "report_person", { p_user_id: userId });
    }),
    // By the room's id: without it, "at most one row" would be whichever of
    // the user's rooms came first.
    readRoomLook: admin(async (roomId: string) => {
      const { data, error } = await client.from("rooms").select(columnsOf("rooms")).eq("id", roomId).limit(1);
      if (error) throw error;
      const [row] = readRows<Row>(data);
      return row ? roomLookOf(row) : null;
    }),
    readRoomSettings: admin(async () =>
      roomSettingsOf(oneRow(await procedureRow(client, "get_my_room"), "get_my_room")),
    ),
    setRoomVisibility: admin(
      async (roomId: string, visibility: RoomVisibility, approveRequests: boolean, about: string | null) => {
        await callProcedure(client, "set_crew_visibility", {
          p_room: roomId,
          p_visibility: visibility,
          p_approve: approveRequests,
          p_about: visibility === "public" ? cleanAbout(about) : null,
        });
      },
    ),
    setRoomTheme: admin(async (theme: string) =>
      roomLookOf(oneRow(await procedureRow(client, "set_room_theme", { p_theme: theme }), "set_room_theme")),
    ),
    listJoinRequests: admin(async (roomId: string) =>
      (await procedureRows(client, "list_join_requests", { p_room: roomId })).map(joinRequestOf),
    ),
    decideJoinRequest: admin(async (requestId: string, approve: boolean) => {
      await callProcedure(client, "decide_join_request", { p_request: requestId, p_approve: approve });
    }),
    reportJoinRequest: admin(async (requestId: string) => {
      await callProcedure(client, "report_join_request", { p_request: requestId });
    }),
    myJoinRequestCounts: admin(async () => {
      const counts: Record<string, number> = {};
      for (const row of await procedureRows(client, "my_join_requests")) {
        const roomId = text(row.room_id);
        if (roomId) counts[roomId] = (counts[roomId] ?? 0) + 1;
      }
      return counts;
    }),
    removeRoomMember: admin(async (roomId: string, userId: string) => {
      await callProcedure(client, "remove_room_member", { p_room: roomId, p_user: userId });
    }),
  };
}
