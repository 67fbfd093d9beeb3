// The room chat's unread lines as the overlay shows them: a notice for the
// newest line, a badge per author on their figure and one on the grip.

import { mentions } from "../../shared/notify/notifyRules";
import { inQuietHours, type QuietHours } from "../../shared/notify/quietHours";
import type { ViewSnapshot } from "../../shared/snapshot";
import { noticeText } from "../../shared/statusWords";

export interface UnreadSender {
  userId: string;
  name: string;
  count: number;
  mention: boolean;
}

export interface UnreadLatest {
  lineId: string;
  userId: string;
  name: string;
  body: string;
  mention: boolean;
}

export interface UnreadModel {
  total: number;
  senders: UnreadSender[];
  latest: UnreadLatest | null;
}

export type NoticeMode = "full" | "badge";

export const EMPTY_UNREAD: Readonly<UnreadModel> = Object.freeze({ total: 0, senders: [], latest: null });

type UnreadInput = Pick<ViewSnapshot, "chat" | "me" | "buddies">;

function senderName(snapshot: UnreadInput, userId: string): string {
  const fromAuthors = snapshot.chat.authors[userId]?.name?.trim() ?? "";
  if (fromAuthors !== "") return fromAuthors;
  const fromBuddies = snapshot.buddies.find((b) => b.userId === userId)?.name.trim() ?? "";
  return fromBuddies !== "" ? fromBuddies : "Someone";
}

export function unreadModel(snapshot: UnreadInput): UnreadModel {
  const chat = snapshot.chat;
  const total = chat.roomId !== null && !chat.muted ? chat.unread : 0;
  if (!(total > 0)) return { ...EMPTY_UNREAD, senders: [] };
  const myId = snapshot.me?.userId ?? chat.meId;
  const myName = snapshot.me?.name ?? "";
  const unread = chat.items
    .filter((line) => line.status === "sent" && line.authorId !== myId)
    .slice(-total)
    .filter((line) => line.kind === "chat" && line.authorId !== null);

  const byAuthor = new Map<string, UnreadSender & { newest: number }>();
  unread.forEach((line, index) => {
    const userId = line.authorId!;
    const mention = mentions(line.body, myName);
    const entry = byAuthor.get(userId);
    if (entry) {
      entry.count += 1;
      entry.mention ||= mention;
      entry.newest = index;
    } else {
      byAuthor.set(userId, { userId, name: senderName(snapshot, userId), count: 1, mention, newest: index });
    }
  });
  const senders = [...byAuthor.values()]
    .sort((a, b) => b.newest - a.newest)
    .map(({ newest: _newest, ...sender }) => sender);
  const last = unread[unread.length - 1];
  const latest = last
    ? {
        lineId: last.id,
        userId: last.authorId!,
        name: senderName(snapshot, last.authorId!),
        body: last.body,
        mention: mentions(last.body, myName),
      }
    : null;
  return { total, senders, latest };
}

export function noticeMode({
  enabled,
  quiet,
  now,
  focusing,
}: {
  enabled: boolean;
  quiet: QuietHours;
  now: number;
  focusing: boolean;
}): NoticeMode {
  if (!enabled || focusing) return "badge";
  if (quiet.on && inQuietHours(new Date(now), quiet.start, quiet.end)) return "badge";
  return "full";
}

export interface BadgeSplit {
  /** Count per author shown as a figure. */
  senderBadges: Array<{ userId: string; count: number; mention: boolean }>;
  gripCount: number;
}

export function badgeSplit(
  model: UnreadModel,
  mode: NoticeMode,
  shownSenderIds: ReadonlySet<string> | readonly string[],
  miniChatOpen: boolean,
): BadgeSplit {
  if (mode === "badge") return { senderBadges: [], gripCount: model.total };
  const shown = shownSenderIds instanceof Set ? shownSenderIds : new Set(shownSenderIds as readonly string[]);
  const onFigures = model.senders.filter((s) => shown.has(s.userId));
  const senderBadges = miniChatOpen ? [] : onFigures.map(({ userId, count, mention }) => ({ userId, count, mention }));
  const onFigureCount = senderBadges.reduce((sum, s) => sum + s.count, 0);
  return { senderBadges, gripCount: Math.max(0, model.total - onFigureCount) };
}

export function unreadAria(count: number, roomName: string | null | undefined, more: boolean): string {
  const noun = count === 1 ? "message" : "messages";
  const room = roomName && roomName.trim() !== "" ? ` in ${roomName.trim()}` : "";
  return `${count}${more ? " more" : ""} unread ${noun}${room}`;
}

export interface ChatNotice {
  lineId: string;
  authorId: string;
  text: string;
  mention: boolean;
}

/** The notice on show, or null; only in full mode with the mini chat closed. */
export function chatNotice(
  model: UnreadModel,
  mode: NoticeMode,
  miniChatOpen: boolean,
  dismissedLineId: string | null,
): ChatNotice | null {
  const latest = model.latest;
  if (mode !== "full" || miniChatOpen || !latest || latest.lineId === dismissedLineId) return null;
  return {
    lineId: latest.lineId,
    authorId: latest.userId,
    text: noticeText(latest.name, latest.body),
    mention: latest.mention,
  };
}
