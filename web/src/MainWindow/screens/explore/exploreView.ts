// What the Explore page draws of the listed rooms: each room's one action,
// the groups the cards stand in, and the occupancy and seat lines. Pure.

import type { DirectoryRoom, RoomInfo } from "../../backend/peopleRecords";
import { ACTION_LABELS, EXPLORE_TEXTS, SHEET_TEXTS } from "./exploreTexts";

export type RoomActionKind = keyof typeof ACTION_LABELS;

export interface RoomAction {
  kind: RoomActionKind;
  label: string;
  disabled: boolean;
}

/** What this page itself learnt since the list loaded. */
export interface LocalMarks {
  joined: ReadonlySet<string>;
  requested: ReadonlySet<string>;
  cancelled: ReadonlySet<string>;
}

export const NO_MARKS: LocalMarks = { joined: new Set(), requested: new Set(), cancelled: new Set() };

const isDropIn = (room: DirectoryRoom) => room.houseTopic !== null;

/** A drop-in room is never full. */
export function isFull(room: DirectoryRoom): boolean {
  return !isDropIn(room) && room.desksOpen <= 0;
}

export function isRequested(room: DirectoryRoom, marks: LocalMarks): boolean {
  return marks.requested.has(room.id) || (room.requested && !marks.cancelled.has(room.id));
}

/** The checks run in this order; the first that holds gives the action. */
export function roomAction(room: DirectoryRoom, marks: LocalMarks = NO_MARKS): RoomAction {
  const action = (kind: RoomActionKind, disabled = false): RoomAction => ({
    kind,
    label: ACTION_LABELS[kind],
    disabled,
  });
  if (isDropIn(room)) return room.iAmHere ? action("here", true) : action("sit");
  if (room.iAmHere || marks.joined.has(room.id)) return action("open");
  if (isRequested(room, marks)) return action("requested", true);
  if (room.declined) return action("declined", true);
  if (isFull(room)) return action("full", true);
  if (room.approveRequests) return action("ask");
  return action("join");
}

export function occupancyText(room: DirectoryRoom): string {
  if (isFull(room)) return EXPLORE_TEXTS.full(room.here);
  return room.here > 0 ? EXPLORE_TEXTS.here(room.here) : EXPLORE_TEXTS.noOne;
}

/** The sheet's seats: the table of a drop-in topic when it has several, else the open desks. */
export function seatText(room: DirectoryRoom): string | null {
  if (isDropIn(room)) return room.tables > 1 ? SHEET_TEXTS.table(room.tableNo ?? 1, room.tables) : null;
  return room.desksOpen > 0 ? SHEET_TEXTS.desks(room.desksOpen) : SHEET_TEXTS.desksLater;
}

/** The sheet's line under the name: occupancy, the stuck and celebrating counts, the seats. */
export function sheetLine(room: DirectoryRoom): string {
  const parts = [occupancyText(room)];
  if (room.stuckCount > 0) parts.push(EXPLORE_TEXTS.stuck(room.stuckCount));
  if (room.celebratingCount > 0) parts.push(EXPLORE_TEXTS.celebrating(room.celebratingCount));
  const seats = seatText(room);
  if (seats) parts.push(seats);
  return parts.join(" · ");
}

export interface RoomGroups {
  dropIn: DirectoryRoom[];
  rooms: DirectoryRoom[];
  /** "Rooms" is headed only under drop-in rooms. */
  roomsHeading: boolean;
}

/**
 * Duplicates (by id) go, keeping the first. Drop-in rooms with people come
 * first, then the quiet ones; then ordinary rooms with people (most first),
 * the quiet ones, and the full ones last. Otherwise the list's order stays.
 */
export function groupRooms(list: readonly DirectoryRoom[]): RoomGroups {
  const seen = new Set<string>();
  const rooms = list.filter((room) => !seen.has(room.id) && (seen.add(room.id), true));
  const dropIn = rooms.filter(isDropIn);
  const ordinary = rooms.filter((room) => !isDropIn(room));
  const busy = ordinary.filter((r) => r.here > 0 && !isFull(r));
  const busyOrder = busy
    .map((room, index) => ({ room, index }))
    .sort((a, b) => b.room.here - a.room.here || a.index - b.index);
  return {
    dropIn: [...dropIn.filter((r) => r.here > 0), ...dropIn.filter((r) => r.here === 0)],
    rooms: [
      ...busyOrder.map((x) => x.room),
      ...ordinary.filter((r) => r.here === 0 && !isFull(r)),
      ...ordinary.filter(isFull),
    ],
    roomsHeading: dropIn.length > 0,
  };
}

/** The card as assistive technology reads it. */
export function cardLabel(room: DirectoryRoom): string {
  return `${room.name}, ${occupancyText(room)}`;
}

/** The ask note: trimmed, cut to 120 characters; none when empty. */
export function cleanNote(note: string): string | null {
  const cut = [...note.trim()].slice(0, 120).join("").trim();
  return cut === "" ? null : cut;
}

/** The room's information block as the card's record gives it. */
export function infoOfRoom(room: DirectoryRoom): RoomInfo {
  return {
    id: room.id,
    name: room.name,
    about: room.about,
    startedBy: null,
    memberCount: room.members,
    hereCount: room.here,
    visibility: "public",
    house: isDropIn(room),
    intent: room.intent,
    startedByName: room.startedByName,
    hostDays: room.hostDays,
    hostFrom: room.hostFrom,
    hostTo: room.hostTo,
    hostTz: room.hostTz,
    hostHereNow: room.hostHereNow,
    stuckCount: room.stuckCount,
    celebratingCount: room.celebratingCount,
  };
}
