// What the rail draws from the snapshot and the place: the rooms in rail
// order with their live lines, the notifications button's count, and the
// room menu's items. Pure, so the rules are tested as tables.

import type { Buddy, RoomSummary, SeatState } from "../../../shared/snapshot";
import { chooserRows } from "../../screens/invite/chooserView";
import type { MainRoute } from "../mainRoute";
import { RAIL_TEXTS as T } from "./railTexts";

const NBSP = "\u00a0";

export interface RoomStatus {
  here: number;
  stuck: number;
  celebrating: number;
  quiet: boolean;
  text: string;
}

/** "3 here · 1 stuck": stuck wins over celebrating; nobody here reads "Quiet". */
export function roomStatus(here: number, stuck: number, celebrating: number): RoomStatus {
  if (here <= 0) return { here, stuck, celebrating, quiet: true, text: T.quiet };
  let text = `${here}${NBSP}here`;
  if (stuck > 0) text += ` · ${stuck}${NBSP}stuck`;
  else if (celebrating > 0) text += ` · ${celebrating}${NBSP}celebrating`;
  return { here, stuck, celebrating, quiet: false, text };
}

export type RoomSignal = "none" | "plain" | "stuck" | "celebrating";

export function roomSignal(status: RoomStatus): RoomSignal {
  if (status.quiet) return "none";
  return status.stuck > 0 ? "stuck" : status.celebrating > 0 ? "celebrating" : "plain";
}

export interface RailRoomRow {
  id: string;
  name: string;
  theme: string;
  chatMuted: boolean;
  status: RoomStatus;
  signal: RoomSignal;
  /** The room the snapshot has open (or, with none open, the one marked active). */
  isCurrent: boolean;
  /** Marked current: the open room while the room page shows. */
  open: boolean;
  /** Unread chat messages, shown on the current room only. */
  unread: number;
  /** The user holds a desk here (seated or away). */
  deskHere: boolean;
  /** Other people present, for the menu's invite order: counted for the open room only. */
  others: number;
}

export interface RailInput {
  rooms: readonly RoomSummary[];
  roomId: string | null;
  hereCount: number;
  buddies: readonly Pick<Buddy, "isMe" | "status">[];
  chat: { roomId: string | null; unread: number };
  mySeat: SeatState;
  route: MainRoute;
}

/** The open room first; with none open, every room marked active; then the rest as listed. */
export function railRoomOrder<R extends Pick<RoomSummary, "id" | "active">>(
  rooms: readonly R[],
  roomId: string | null,
): R[] {
  const leads = (r: R) => (roomId !== null ? r.id === roomId : r.active);
  return [...rooms.filter(leads), ...rooms.filter((r) => !leads(r))];
}

export function railRooms(input: RailInput): RailRoomRow[] {
  const { roomId, buddies } = input;
  const count = (status: Buddy["status"]) => buddies.filter((b) => b.status === status).length;
  const onRoomPage = input.route.tab === "room";
  return railRoomOrder(input.rooms, roomId).map((room) => {
    const open = room.id === roomId;
    const status = open
      ? roomStatus(input.hereCount, count("needs_hand"), count("celebrating"))
      : roomStatus(room.here, 0, 0);
    const unread = open ? (input.chat.roomId === room.id ? input.chat.unread : room.unread) : 0;
    return {
      id: room.id,
      name: room.name,
      theme: room.theme,
      chatMuted: room.chatMuted,
      status,
      signal: roomSignal(status),
      isCurrent: open,
      open: open && onRoomPage,
      unread: room.chatMuted ? 0 : unread,
      deskHere: open && input.mySeat !== "out",
      others: open ? buddies.filter((b) => !b.isMe).length : 0,
    };
  });
}

export type RoomMenuChoice = "now" | "plan" | "mute" | "leave";

/** Invites by the chooser's rule, then mute and leave. */
export function roomMenuChoices(friendInvites: boolean, others: number): RoomMenuChoice[] {
  const invites = chooserRows(friendInvites, others).map((row) => (row === "room" ? "now" : "plan"));
  return [...invites, "mute", "leave"];
}
