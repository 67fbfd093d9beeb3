// What a change between two snapshots is worth telling the user about, and
// whether to tell them now. Pure: the main window's notification hook and the
// overlay share these, and they decide from their inputs and the time alone.

import type { Buddy, BuddyStatus, ChatLine } from "../snapshot";
import type { NotifyPrefs } from "./notifyPrefs";

export const CHAT_NOTIFY_GAP_MS = 30_000;
export const NOTIFY_BODY_MAX = 140;
export const SOMEONE = "Someone";
export const APP_TITLE = "Rarederuza";

/** The part of a snapshot the rules read. */
export interface NotifyProjection {
  room: { id: string; name: string } | null;
  me: { userId: string; name: string } | null;
  buddies: readonly Buddy[];
  chatItems: readonly ChatLine[];
  authorNames: Readonly<Record<string, string>>;
}

interface RoomPart {
  roomId: string;
  roomName: string;
}

export type NotificationEvent =
  | ({ kind: "hand"; userId: string; name: string; text: string } & RoomPart)
  | ({ kind: "wins"; userId: string; name: string; text: string } & RoomPart)
  | ({ kind: "sits"; userId: string; name: string } & RoomPart)
  | ({ kind: "chat"; lineId: string; name: string; body: string; mention: boolean } & RoomPart)
  | ({ kind: "requests"; requestId: string; name: string } & RoomPart);

export type NotificationKind = NotificationEvent["kind"];

export interface NotificationTarget {
  kind: NotificationKind;
  roomId: string;
  userId?: string;
  lineId?: string;
}

export interface DesktopNotification {
  title: string;
  body: string;
  target: NotificationTarget;
}

const STATUS_EVENTS: Partial<Record<BuddyStatus, "hand" | "wins">> = { needs_hand: "hand", celebrating: "wins" };

function isMe(buddy: Buddy, me: NotifyProjection["me"]): boolean {
  return buddy.isMe || (me !== null && buddy.userId === me.userId);
}

export function notificationEvents(previous: NotifyProjection | null, next: NotifyProjection): NotificationEvent[] {
  if (!previous || !previous.room || !next.room || previous.room.id !== next.room.id) return [];
  const room: RoomPart = { roomId: next.room.id, roomName: next.room.name };
  const before = new Map(previous.buddies.map((buddy) => [buddy.userId, buddy]));
  const statusEvents: NotificationEvent[] = [];
  const sits: NotificationEvent[] = [];
  for (const buddy of next.buddies) {
    if (isMe(buddy, next.me)) continue;
    const was = before.get(buddy.userId);
    if (!was) {
      sits.push({ kind: "sits", ...room, userId: buddy.userId, name: buddy.name });
      continue;
    }
    if (was.status === buddy.status) continue;
    const kind = STATUS_EVENTS[buddy.status];
    if (kind) statusEvents.push({ kind, ...room, userId: buddy.userId, name: buddy.name, text: buddy.text });
  }
  const seen = new Set(previous.chatItems.map((line) => line.id));
  const names = new Map(next.buddies.map((buddy) => [buddy.userId, buddy.name]));
  const myName = next.me?.name ?? "";
  const chat: NotificationEvent[] = [];
  for (const line of next.chatItems) {
    if (seen.has(line.id) || line.kind !== "chat" || line.status !== "sent") continue;
    if (next.me && line.authorId === next.me.userId) continue;
    const author = line.authorId ?? "";
    const name = next.authorNames[author] || names.get(author) || SOMEONE;
    chat.push({ kind: "chat", ...room, lineId: line.id, name, body: line.body, mention: mentions(line.body, myName) });
  }
  return [...statusEvents, ...sits, ...chat];
}

export interface NotifyWindowState {
  focused: boolean;
  chatVisible: boolean;
}

export interface NotifyClock {
  now: number;
  /** Room id -> when that room's last chat notification was shown. */
  lastChatAt: Readonly<Record<string, number>>;
}

/** Cut by characters, not UTF-16 units, so an emoji is never split in half. */
export function cutBody(text: string, max: number = NOTIFY_BODY_MAX): string {
  const chars = Array.from(text);
  return chars.length > max ? `${chars.slice(0, max - 1).join("")}…` : text;
}

export function decideNotification(
  event: NotificationEvent,
  prefs: NotifyPrefs,
  windowState: NotifyWindowState,
  clock: NotifyClock,
): DesktopNotification | null {
  if (!prefs.enabled || !prefs[event.kind]) return null;
  if (event.kind === "chat") {
    if (windowState.focused && windowState.chatVisible) return null;
    const last = clock.lastChatAt[event.roomId];
    if (last !== undefined && clock.now - last < CHAT_NOTIFY_GAP_MS) return null;
    return {
      title: event.mention ? `${event.name} mentioned you` : `${event.name} in ${event.roomName}`,
      body: cutBody(event.body),
      target: { kind: "chat", roomId: event.roomId, lineId: event.lineId },
    };
  }
  if (windowState.focused) return null;
  switch (event.kind) {
    case "hand":
      return person(event, event.text ? `${event.name} is stuck: ${event.text}` : `${event.name} is stuck`);
    case "wins":
      return person(event, event.text ? `${event.name} celebrated: ${event.text}` : `${event.name} celebrated`);
    case "sits":
      return person(event, `${event.name} sat down in ${event.roomName}`);
    case "requests":
      return {
        title: APP_TITLE,
        body: `${event.name} wants to join ${event.roomName}`,
        target: { kind: "requests", roomId: event.roomId },
      };
  }
}

function person(event: { kind: NotificationKind; roomId: string; userId: string }, body: string): DesktopNotification {
  return { title: APP_TITLE, body, target: { kind: event.kind, roomId: event.roomId, userId: event.userId } };
}

/** The first poll only records what is there; later polls report what is new. */
export function newRequests<T extends { requestId: string }>(
  previousIds: readonly string[] | null,
  requests: readonly T[],
): T[] {
  if (previousIds === null) return [];
  const known = new Set(previousIds);
  return requests.filter((request) => !known.has(request.requestId));
}

const PATTERN_CHARS = /[.*+?^${}()|[\]\\/]/g;
// Letters, digits and marks of any script count as word characters, so a
// name that starts or ends with "É" or "ë" still needs a real word edge.
const WORD_CHAR = "[\\p{L}\\p{M}\\p{N}_]";

/** Whether the text names the user by the first word of their name, as a whole word. */
export function mentions(text: string, myName: string): boolean {
  const first = myName.trim().split(/\s+/u)[0] ?? "";
  if (Array.from(first).length < 2) return false;
  const word = first.replace(PATTERN_CHARS, "\\$&");
  return new RegExp(`(?<!${WORD_CHAR})${word}(?!${WORD_CHAR})`, "iu").test(text);
}
