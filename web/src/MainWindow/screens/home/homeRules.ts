// The home page's rules without a screen: who is in which room, the rooms
// arc, the card flip, help and win rows, the mini scene's geometry and the
// words for times. The screens draw what these answer.

import type { Buddy, FocusSession, Look, Room, RoomSummary } from "../../../shared/snapshot";
import type { CrewPerson, TodayItemRow, TodayRow } from "../../backend/homeFacade";
import { dayDiff, dayStart } from "../../people/visitHistory";

export type { TodayItemRow, TodayRow } from "../../backend/homeFacade";

export type HomePose = "working" | "need_hand" | "celebrating";

export interface HomePerson {
  userId: string;
  name: string;
  avatarId: number | null;
  look: Look | null;
  isMe: boolean;
  here: boolean;
  away: boolean;
  pose: HomePose | null;
  nowText: string | null;
  winText: string | null;
  lastInAt: string | null;
  /** Whole minutes left of a timed focus. */
  focusLeft: number | null;
}

export interface HomeRoom {
  id: string;
  name: string;
  theme: string;
  seatCount: number;
  /** A head count to show before the people are read. */
  hereFallback: number;
  people: HomePerson[];
  loaded: boolean;
}

export const HOME = {
  refreshMs: 60_000,
  sitTimeoutMs: 15_000,
  hoverFlipMs: 400,
  sceneMax: 4,
  headsShown: 5,
  replyMax: 500,
  threadShown: 3,
  itemMax: 40,
  openMax: 5,
  otherRoomSeats: 10,
} as const;

/** The people here, the user first. */
export function peopleHere(room: HomeRoom): HomePerson[] {
  const here = room.people.filter((p) => p.here);
  return [...here.filter((p) => p.isMe), ...here.filter((p) => !p.isMe)];
}

// ---- Building the rooms ----

export const YOU = "You";

const POSE_OF: Record<Buddy["status"], HomePose> = {
  working: "working",
  away: "working",
  needs_hand: "need_hand",
  celebrating: "celebrating",
};

/** Whole minutes left of a timed focus; none for an open one. */
export function focusMinutesLeft(session: FocusSession | undefined | null, now: number): number | null {
  if (!session?.until) return null;
  const left = Date.parse(session.until) - now;
  return Number.isFinite(left) && left > 0 ? Math.ceil(left / 60_000) : null;
}

const asPose = (pose: string | null): HomePose | null =>
  pose === "working" || pose === "need_hand" || pose === "celebrating" ? pose : null;

function absentMember(row: CrewPerson, looks: Readonly<Record<string, Look>>): HomePerson {
  return {
    userId: row.userId,
    name: row.isMe ? YOU : row.name,
    avatarId: row.avatarId,
    look: looks[row.userId] ?? null,
    isMe: row.isMe,
    here: false,
    away: false,
    pose: null,
    nowText: null,
    winText: null,
    lastInAt: row.lastInAt,
    focusLeft: null,
  };
}

/**
 * The open room comes from the live snapshot: everyone present, with the
 * members who are not in added from the people read.
 */
export function currentHomeRoom(
  room: Room,
  live: { buddies: readonly Buddy[]; focusing: Readonly<Record<string, FocusSession>> },
  crew: readonly CrewPerson[] | undefined,
  looks: Readonly<Record<string, Look>>,
  now: number,
): HomeRoom {
  const people: HomePerson[] = live.buddies.map((b) => {
    const pose = POSE_OF[b.status];
    return {
      userId: b.userId,
      name: b.isMe ? YOU : b.name,
      avatarId: b.avatarId,
      look: b.look ?? looks[b.userId] ?? null,
      isMe: b.isMe,
      here: true,
      away: b.status === "away",
      pose,
      nowText: b.text || null,
      winText: pose === "celebrating" ? b.text || null : null,
      lastInAt: b.visitJoinedAt,
      focusLeft: focusMinutesLeft(live.focusing[b.userId], now),
    };
  });
  const present = new Set(people.map((p) => p.userId));
  for (const row of crew ?? []) {
    if (row.roomId === room.id && !present.has(row.userId)) people.push(absentMember(row, looks));
  }
  return {
    id: room.id,
    name: room.name,
    theme: room.theme,
    seatCount: room.seatCount,
    hereFallback: live.buddies.length,
    people,
    loaded: true,
  };
}

/** Any other room, from the people read once it has answered. */
export function otherHomeRoom(
  summary: RoomSummary,
  crew: readonly CrewPerson[] | undefined,
  looks: Readonly<Record<string, Look>>,
): HomeRoom {
  const people = (crew ?? [])
    .filter((row) => row.roomId === summary.id)
    .map((row): HomePerson => {
      if (!row.here) return absentMember(row, looks);
      const pose = asPose(row.pose);
      return {
        ...absentMember(row, looks),
        here: true,
        away: row.away,
        pose,
        nowText: pose === "need_hand" ? row.stuckWith : row.workingOn,
        winText: pose === "celebrating" ? row.celebrating : null,
      };
    });
  return {
    id: summary.id,
    name: summary.name,
    theme: summary.theme,
    seatCount: HOME.otherRoomSeats,
    hereFallback: summary.here,
    people,
    loaded: crew !== undefined,
  };
}

// ---- Rooms arc ----

export type ArcCard<R> = { kind: "room"; room: R; offset: number } | { kind: "new"; offset: number };

/**
 * The current room goes in the middle: the others keep their order and the
 * current one is put at floor(n / 2), n counting every other card including
 * "New room", so three rooms give one on each side and "New room" last.
 */
export function arcOrder<R extends { id: string }>(rooms: readonly R[], currentId: string | null): ArcCard<R>[] {
  const current = rooms.find((r) => r.id === currentId) ?? null;
  const others: Array<R | null> = [...rooms.filter((r) => r !== current), null];
  const cards: Array<R | null> = [...others];
  let middle = 0;
  if (current) {
    middle = Math.floor(others.length / 2);
    cards.splice(middle, 0, current);
  }
  return cards.map((r, i) => (r ? { kind: "room", room: r, offset: i - middle } : { kind: "new", offset: i - middle }));
}

const ARC_LOWER = [-4, 4, 16, 32, 52];
const ARC_TURN = [0, 0.7, 1.6, 2.6, 3.6];

/** How a card at offset d sits in the arc: lowered, turned and, in the middle, raised. */
export function arcPose(offset: number): { lower: number; rotate: number; scale: number; middle: boolean } {
  const step = Math.min(4, Math.abs(offset));
  const turn = ARC_TURN[step] ?? 0;
  return {
    lower: ARC_LOWER[step] ?? 0,
    rotate: offset < 0 ? -turn : turn,
    scale: offset === 0 ? 1.035 : 1,
    middle: offset === 0,
  };
}

// ---- Card flip ----

export interface FlipState {
  flipped: boolean;
  pinned: boolean;
}

export type FlipEvent = "hovered" | "left" | "art" | "whosIn" | "back";

export const FLIP_REST: FlipState = { flipped: false, pinned: false };

/** "hovered" is the pointer having rested the hover time on the card. */
export function flip(state: FlipState, event: FlipEvent): FlipState {
  switch (event) {
    case "hovered":
      return state.flipped ? state : { flipped: true, pinned: false };
    case "left":
      return state.pinned ? state : FLIP_REST;
    case "art":
      return state.flipped && state.pinned ? FLIP_REST : { flipped: true, pinned: true };
    case "whosIn":
      return { flipped: true, pinned: true };
    case "back":
      return FLIP_REST;
  }
}

// ---- Times in words ----

const WEEKDAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"];

/** "When" a person was last in: the part of today, yesterday, a weekday or last week. */
export function whenWords(at: string | number, now: number): string {
  const ms = typeof at === "number" ? at : Date.parse(at);
  const days = dayDiff(ms, now);
  if (days <= 0) {
    if (now - ms < 3_600_000) return "a moment ago";
    const hour = new Date(ms).getHours();
    if (hour < 12) return "this morning";
    if (hour < 17) return "this afternoon";
    return "this evening";
  }
  if (days === 1) return "yesterday";
  if (days < 7) return `on ${WEEKDAYS[new Date(ms).getDay()] ?? ""}`;
  return "last week";
}

export const capitalised = (s: string): string => s.charAt(0).toUpperCase() + s.slice(1);

/** "Ago" words for rows: now, minutes, hours, yesterday, days. */
export function agoWords(at: string | number, now: number): string {
  const ms = typeof at === "number" ? at : Date.parse(at);
  const minutes = Math.floor(Math.max(0, now - ms) / 60_000);
  if (minutes < 1) return "now";
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  if (hours < 48) return "yesterday";
  return `${Math.floor(hours / 24)}d ago`;
}

// ---- Mini scene ----

const SHARES: readonly (readonly number[])[] = [[], [0.5], [0.32, 0.68], [0.2, 0.5, 0.8], [0.14, 0.38, 0.62, 0.86]];

/** Where each of up to four people stands, as shares of the scene's width. */
export const sceneShares = (count: number): readonly number[] =>
  SHARES[Math.max(0, Math.min(HOME.sceneMax, count))] ?? [];

/** A sprite's width for its drawn height. */
export const spriteWidth = (height: number): number => (height * 156) / 206;

export interface RoomBubble {
  userId: string;
  kind: "stuck" | "win";
  text: string;
}

/** The first other person here who is stuck, else the first celebrating. */
export function roomBubble(room: HomeRoom): RoomBubble | null {
  const others = peopleHere(room).filter((p) => !p.isMe);
  const stuck = others.find((p) => p.pose === "need_hand");
  if (stuck) return { userId: stuck.userId, kind: "stuck", text: stuck.nowText || "Needs a hand" };
  const win = others.find((p) => p.pose === "celebrating");
  if (win) return { userId: win.userId, kind: "win", text: win.winText || win.nowText || "A win" };
  return null;
}

export const bubbleWidth = (text: string): number => Math.min(132, Math.max(84, text.length * 5.4 + 20));

export interface BubblePlace {
  width: number;
  left: number;
  /** The tail's shift from the bubble's centre toward its person. */
  tail: number;
  bottom: number;
}

/**
 * The bubble is centred over its person but kept 4 px inside the scene; the
 * tail leans back toward the person, never further than the bubble allows.
 */
export function bubblePlace(
  text: string,
  personX: number,
  sceneWidth: number,
  feetY: number,
  spriteHeight: number,
): BubblePlace {
  const width = bubbleWidth(text);
  const left = Math.min(Math.max(4, personX - width / 2), sceneWidth - 4 - width);
  const reach = width / 2 - 12;
  const tail = Math.max(-reach, Math.min(reach, personX - (left + width / 2)));
  return { width, left, tail, bottom: feetY - 0.9 * spriteHeight - 6 };
}

// ---- Help and wins ----

export interface HelpRow {
  userId: string;
  name: string;
  avatarId: number | null;
  look: Look | null;
  roomId: string;
  roomName: string;
  text: string;
  note: string | null;
  at: string | null;
}

const time = (iso: string | null): number => (iso ? Date.parse(iso) || 0 : 0);

/**
 * One row per person who needs a hand, in the first of their rooms that says
 * so: a person stuck in two rooms is helped once. Newest first.
 */
export function helpRows(rooms: readonly HomeRoom[], today: readonly TodayRow[]): HelpRow[] {
  const rows: HelpRow[] = [];
  const seen = new Set<string>();
  for (const room of rooms) {
    for (const person of room.people) {
      if (person.isMe || seen.has(person.userId)) continue;
      const row = today.find((t) => t.roomId === room.id && t.userId === person.userId);
      const stuckHere = person.here && person.pose === "need_hand";
      if (!stuckHere && !row?.needsHelp) continue;
      seen.add(person.userId);
      rows.push({
        userId: person.userId,
        name: person.name,
        avatarId: person.avatarId,
        look: person.look,
        roomId: room.id,
        roomName: room.name,
        text: (row?.nowState === "stuck" && row.nowItem) || person.nowText || "Needs a hand",
        note: row?.helpNote ?? null,
        at: row?.statusChangedAt ?? null,
      });
    }
  }
  return rows.sort((a, b) => time(b.at) - time(a.at));
}

/** Whose lists to read for wins: once per person who finished something today. */
export function winReads(today: readonly TodayRow[], meId: string | null): Array<{ userId: string; roomId: string }> {
  const seen = new Set<string>();
  const reads: Array<{ userId: string; roomId: string }> = [];
  for (const row of today) {
    if (row.userId === meId || row.doneToday <= 0 || seen.has(row.userId)) continue;
    seen.add(row.userId);
    reads.push({ userId: row.userId, roomId: row.roomId });
  }
  return reads;
}

export interface WinRow {
  id: string;
  userId: string;
  name: string;
  avatarId: number | null;
  look: Look | null;
  roomId: string;
  roomName: string;
  text: string;
  at: string;
  cheers: number;
  cheeredByMe: boolean;
}

/** Items finished since local midnight, as wins in that person's room. */
export function winsFrom(
  items: readonly TodayItemRow[],
  who: Pick<WinRow, "userId" | "name" | "avatarId" | "look" | "roomId" | "roomName">,
  now: number,
): WinRow[] {
  const midnight = dayStart(now);
  return items
    .filter((i) => i.state === "done" && i.finishedAt && time(i.finishedAt) >= midnight)
    .map((i) => ({
      ...who,
      id: i.id,
      text: i.text,
      at: i.finishedAt as string,
      cheers: i.cheers,
      cheeredByMe: i.cheeredByMe,
    }));
}

export const newestWins = (wins: readonly WinRow[]): WinRow[] => [...wins].sort((a, b) => time(b.at) - time(a.at));

/** A cheer's optimistic count: one up or down, never below nothing. */
export const cheeredCount = (count: number, cheering: boolean): number => Math.max(0, count + (cheering ? 1 : -1));

// ---- Seat card ----

export type SeatCard =
  { state: "none" } | { state: "seated"; away: boolean } | { state: "sit"; otherRooms: HomeRoom[] };

export function seatCard(
  currentId: string | null,
  seat: "out" | "seated" | "away",
  rooms: readonly HomeRoom[],
): SeatCard {
  if (!currentId) return { state: "none" };
  if (seat !== "out") return { state: "seated", away: seat === "away" };
  const hereOf = (r: HomeRoom) => (r.loaded ? r.people.filter((p) => p.here).length : r.hereFallback);
  const others = rooms
    .filter((r) => r.id !== currentId)
    .map((r, i) => ({ r, i }))
    .sort((a, b) => hereOf(b.r) - hereOf(a.r) || a.i - b.i)
    .slice(0, 2)
    .map(({ r }) => r);
  return { state: "sit", otherRooms: others };
}

// ---- Room cards ----

/** The chip on a card's art: the head count and any stuck, or "Quiet". */
export function roomChip(room: HomeRoom): string {
  const here = room.loaded ? peopleHere(room) : [];
  const count = room.loaded ? here.length : room.hereFallback;
  if (count === 0) return "Quiet";
  const stuck = here.filter((p) => p.pose === "need_hand").length;
  return stuck > 0 ? `${count} here · ${stuck} stuck` : `${count} here`;
}

const CARD_ORDER: Record<string, number> = { need_hand: 0, celebrating: 1 };

/** Up to two lines about the others here, else when someone was last in. */
export function roomCardLine(room: HomeRoom, now: number): string[] {
  const others = peopleHere(room)
    .filter((p) => !p.isMe)
    .map((p, i) => ({ p, i }))
    .sort((a, b) => (CARD_ORDER[a.p.pose ?? ""] ?? 2) - (CARD_ORDER[b.p.pose ?? ""] ?? 2) || a.i - b.i)
    .map(({ p }) => p);
  if (others.length > 0) {
    return others.slice(0, 2).map((p) => {
      if (p.pose === "need_hand") return `${p.name} needs help`;
      if (p.pose === "celebrating") return `${p.name}: ${p.winText || p.nowText || "a win"}`;
      if (p.away) return `${p.name} is away`;
      return `${p.name} is in`;
    });
  }
  const members = room.people.filter((p) => !p.isMe);
  const last = members.filter((p) => p.lastInAt).sort((a, b) => time(b.lastInAt) - time(a.lastInAt))[0];
  if (last?.lastInAt) return [`${last.name} was in ${whenWords(last.lastInAt, now)}`];
  return [members.length > 0 ? "Nobody in yet today." : "Only you so far."];
}

/** The back face's "Not in" line, latest first. */
export function notInLine(room: HomeRoom, now: number): string | null {
  const away = room.people.filter((p) => !p.here && !p.isMe).sort((a, b) => time(b.lastInAt) - time(a.lastInAt));
  if (away.length === 0) return null;
  const names = away
    .slice(0, 2)
    .map((p) => p.name)
    .join(", ");
  const more = away.length > 2 ? ` +${away.length - 2}` : "";
  const latest = away[0]?.lastInAt ?? null;
  return `Not in: ${names}${more} · ${latest ? `last in ${whenWords(latest, now)}` : "not in yet"}`;
}

export type PrimaryAction = "go" | "move" | "sit";

export function primaryAction(roomId: string, deskRoomId: string | null): PrimaryAction {
  if (deskRoomId === roomId) return "go";
  return deskRoomId ? "move" : "sit";
}

// ---- For you ----

export interface PublicRoom {
  id: string;
  name: string;
  theme: string;
  here: number;
  about: string | null;
  /** User ids of the people here, when the listing names them. */
  hereIds: readonly string[];
}

/**
 * Busy public rooms the user is not in, most recent co-workers first, then
 * the busiest, then as listed; the top three.
 */
export function forYouRooms(
  rooms: readonly PublicRoom[],
  myRoomIds: ReadonlySet<string>,
  recentIds: ReadonlySet<string>,
): PublicRoom[] {
  const held = (r: PublicRoom) => r.hereIds.filter((id) => recentIds.has(id)).length;
  return rooms
    .map((r, i) => ({ r, i }))
    .filter(({ r }) => r.here > 0 && !myRoomIds.has(r.id))
    .sort((a, b) => held(b.r) - held(a.r) || b.r.here - a.r.here || a.i - b.i)
    .slice(0, 3)
    .map(({ r }) => r);
}

// ---- Coming up ----

/** "9 AM", "9:30 PM": a 12-hour clock with minutes only when not zero. */
export function clockWords(at: Date): string {
  const h = at.getHours();
  const m = at.getMinutes();
  const hour = h % 12 === 0 ? 12 : h % 12;
  return `${hour}${m === 0 ? "" : `:${String(m).padStart(2, "0")}`} ${h < 12 ? "AM" : "PM"}`;
}

/** "Today", "Tmrw" or the short weekday. */
export function dayWord(at: Date, now: number): string {
  const days = dayDiff(now, at.getTime());
  if (days === 0) return "Today";
  if (days === 1) return "Tmrw";
  return (WEEKDAYS[at.getDay()] ?? "").slice(0, 3);
}
