// The home page's reads across all the user's rooms at once: who belongs to
// each and who is in, every room's today rows, another person's list for
// their wins, and cheering a win.

import { callProcedure, procedureRows, type Row } from "../../client/contract";
import { mapped, type FacadeDeps } from "./facadeParts";

/** One member of one of the user's rooms, as get_crew_people answers it. */
export interface CrewPerson {
  roomId: string;
  userId: string;
  isMe: boolean;
  name: string;
  avatarId: number | null;
  here: boolean;
  away: boolean;
  pose: string | null;
  workingOn: string | null;
  stuckWith: string | null;
  celebrating: string | null;
  lastInAt: string | null;
}

/** One member's line of a room's today rows. */
export interface TodayRow {
  roomId: string;
  userId: string;
  nowItem: string | null;
  nowState: string | null;
  helpNote: string | null;
  celebratingItem: string | null;
  needsHelp: boolean;
  statusChangedAt: string | null;
  doneToday: number;
}

/** An item of someone's list, with what a win needs. */
export interface TodayItemRow {
  id: string;
  text: string;
  state: string;
  finishedAt: string | null;
  cheers: number;
  cheeredByMe: boolean;
}

export interface HomeOps {
  getCrewPeople(): Promise<CrewPerson[]>;
  getTodayRoom(roomId: string): Promise<TodayRow[]>;
  getTodayItems(userId: string): Promise<TodayItemRow[]>;
  cheerItem(itemId: string, roomId: string): Promise<void>;
  uncheerItem(itemId: string): Promise<void>;
}

const str = (value: unknown): string => (typeof value === "string" ? value : "");
const strOrNull = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);
const num = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);

export function crewPersonOf(row: Row): CrewPerson {
  return {
    roomId: str(row.room_id),
    userId: str(row.user_id),
    isMe: row.is_me === true,
    name: str(row.name),
    avatarId: typeof row.avatar_id === "number" ? row.avatar_id : null,
    here: row.here === true,
    away: row.away === true,
    pose: strOrNull(row.pose),
    workingOn: strOrNull(row.working_on),
    stuckWith: strOrNull(row.stuck_with),
    celebrating: strOrNull(row.celebrating),
    lastInAt: strOrNull(row.last_in_at),
  };
}

export function todayRowOf(roomId: string, row: Row): TodayRow {
  return {
    roomId,
    userId: str(row.user_id),
    nowItem: strOrNull(row.now_item),
    nowState: strOrNull(row.now_state),
    helpNote: strOrNull(row.help_note),
    celebratingItem: strOrNull(row.celebrating_item),
    needsHelp: row.needs_help === true,
    statusChangedAt: strOrNull(row.status_changed_at),
    doneToday: num(row.done_today),
  };
}

export function todayItemOf(row: Row): TodayItemRow {
  return {
    id: str(row.id),
    text: str(row.text),
    state: str(row.state),
    finishedAt: strOrNull(row.done_at),
    cheers: num(row.cheers),
    cheeredByMe: row.cheered_by_me === true,
  };
}

export function homeOps({ client }: FacadeDeps): HomeOps {
  return {
    getCrewPeople: mapped(async () =>
      (await procedureRows(client, "get_crew_people", { p_room_id: null })).map(crewPersonOf),
    ),
    getTodayRoom: mapped(async (roomId: string) =>
      (await procedureRows(client, "today_room", { p_room: roomId })).map((row) => todayRowOf(roomId, row)),
    ),
    getTodayItems: mapped(async (userId: string) =>
      (await procedureRows(client, "today_get", { p_user: userId }))
        .map(todayItemOf)
        .filter((item) => item.state !== "dropped"),
    ),
    cheerItem: mapped(async (itemId: string, roomId: string) => {
      await callProcedure(client, "today_cheer", { p_id: itemId, p_room: roomId });
    }),
    uncheerItem: mapped(async (itemId: string) => {
      await callProcedure(client, "today_uncheer", { p_id: itemId });
    }),
  };
}
