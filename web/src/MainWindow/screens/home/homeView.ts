// What the home page draws, from the snapshot, the live reads and the clock.

import type { Buddy, FocusSession, Room, RoomSummary, SeatState } from "../../../shared/snapshot";
import type { LiveHome } from "./homeData";
import {
  arcOrder,
  currentHomeRoom,
  helpRows,
  otherHomeRoom,
  peopleHere,
  seatCard,
  type ArcCard,
  type HelpRow,
  type HomeRoom,
  type SeatCard,
  type WinRow,
} from "./homeRules";
import { HOME_TEXTS } from "./homeTexts";

export interface HomeSlice {
  meId: string | null;
  room: Room | null;
  rooms: readonly RoomSummary[];
  buddies: readonly Buddy[];
  focusing: Readonly<Record<string, FocusSession>>;
  mySeat: SeatState;
}

export interface HomeView {
  rooms: HomeRoom[];
  current: HomeRoom | null;
  arc: ArcCard<HomeRoom>[];
  seat: SeatCard;
  help: HelpRow[];
  wins: WinRow[];
  /** Every room read and holding only the user, with a room open. */
  lonely: boolean;
  seated: boolean;
}

export function homeView(s: HomeSlice, live: LiveHome, now: number): HomeView {
  const rooms = s.rooms.map((summary) =>
    summary.id === s.room?.id && s.room
      ? currentHomeRoom(s.room, s, live.crew, live.looks, now)
      : otherHomeRoom(summary, live.crew, live.looks),
  );
  // The open room may not be in the rooms list yet.
  if (s.room && !rooms.some((r) => r.id === s.room?.id))
    rooms.unshift(currentHomeRoom(s.room, s, live.crew, live.looks, now));
  const current = rooms.find((r) => r.id === s.room?.id) ?? null;
  const names = new Map(rooms.map((r) => [r.id, r.name]));
  const seat = seatCard(current?.id ?? null, s.mySeat, rooms);
  return {
    rooms,
    current,
    arc: arcOrder(rooms, current?.id ?? null),
    seat,
    help: helpRows(rooms, live.today),
    wins: live.wins.map((w) => winIn(w, rooms, names)),
    lonely: current !== null && rooms.length > 0 && rooms.every((r) => r.loaded && r.people.every((p) => p.isMe)),
    seated: seat.state === "seated",
  };
}

/** A win named after its room, and after its person where the people read did not know them. */
function winIn(win: WinRow, rooms: readonly HomeRoom[], names: ReadonlyMap<string, string>): WinRow {
  const person = rooms.find((r) => r.id === win.roomId)?.people.find((p) => p.userId === win.userId);
  return {
    ...win,
    roomName: names.get(win.roomId) ?? win.roomName,
    name: win.name || person?.name || "",
    avatarId: win.avatarId ?? person?.avatarId ?? null,
    look: win.look ?? person?.look ?? null,
  };
}

/** The sit heading's summary of the open room. */
export function sitSummary(room: HomeRoom): string {
  const others = peopleHere(room).filter((p) => !p.isMe);
  if (others.length === 0) return HOME_TEXTS.nobodyHereYet;
  const stuck = others.find((p) => p.pose === "need_hand");
  return stuck ? HOME_TEXTS.hereWithHelp(others.length, stuck.name) : HOME_TEXTS.hereCount(others.length);
}

/** The header's date and time: long weekday, month and day, then the time. */
export function clockLine(now: number): string {
  const at = new Date(now);
  const day = at.toLocaleDateString("en-US", { weekday: "long", month: "long", day: "numeric" });
  const time = at.toLocaleTimeString("en-US", { hour: "numeric", minute: "2-digit" });
  return `${day} · ${time}`;
}
