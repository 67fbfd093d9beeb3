// Which chat lines float over their authors: only lines written after the
// scene first saw the room's chat, one per author, each for its lifetime.

import type { ChatState } from "../../../shared/snapshot";
import { speechLifetime } from "./bubbleContent";

export interface ChatBubble {
  id: string;
  userId: string;
  text: string;
  /** Local time it appeared. */
  at: number;
  ms: number;
}

export interface ChatBubbleTracker {
  roomId: string | null;
  primed: boolean;
  seen: ReadonlySet<string>;
  /** The newest line's time when the chat was first ready: nothing older floats. */
  since: number;
  bubbles: Readonly<Record<string, ChatBubble>>;
}

/** Dropping ended bubbles fires this long after the earliest end. */
export const SWEEP_SLACK_MS = 30;

export function emptyTracker(roomId: string | null): ChatBubbleTracker {
  return { roomId, primed: false, seen: new Set(), since: 0, bubbles: {} };
}

const timeOf = (iso: string) => {
  const t = Date.parse(iso);
  return Number.isFinite(t) ? t : 0;
};

export type ChatInput = Pick<ChatState, "roomId" | "status" | "items">;

/** The tracker after a new chat state; the same object when nothing changed. */
export function trackChat(
  tracker: ChatBubbleTracker,
  chat: ChatInput,
  hidden: ReadonlySet<string>,
  now: number,
): ChatBubbleTracker {
  const base = chat.roomId === tracker.roomId ? tracker : emptyTracker(chat.roomId);
  if (!base.primed) {
    if (chat.status !== "ready") return base;
    const since = chat.items.reduce((newest, line) => Math.max(newest, timeOf(line.createdAt)), 0);
    return { ...base, primed: true, seen: new Set(chat.items.map((line) => line.id)), since };
  }
  const fresh = chat.items
    .filter((line) => !base.seen.has(line.id) && line.status !== "sending" && line.status !== "failed")
    .sort((a, b) => timeOf(a.createdAt) - timeOf(b.createdAt));
  if (fresh.length === 0) return base;
  const seen = new Set(base.seen);
  const bubbles = { ...base.bubbles };
  for (const line of fresh) {
    seen.add(line.id);
    const text = line.body.trim();
    if (line.kind !== "chat" || line.authorId === null || hidden.has(line.authorId) || text === "") continue;
    if (timeOf(line.createdAt) < base.since) continue;
    bubbles[line.authorId] = { id: line.id, userId: line.authorId, text, at: now, ms: speechLifetime(text) };
  }
  return { ...base, seen, bubbles };
}

/** The tracker without the bubbles that have ended by `now`. */
export function sweepBubbles(tracker: ChatBubbleTracker, now: number): ChatBubbleTracker {
  const live = Object.entries(tracker.bubbles).filter(([, b]) => b.at + b.ms > now);
  if (live.length === Object.keys(tracker.bubbles).length) return tracker;
  return { ...tracker, bubbles: Object.fromEntries(live) };
}

/** When to sweep next: just after the earliest end, or null with nothing floating. */
export function nextSweep(tracker: ChatBubbleTracker): number | null {
  const ends = Object.values(tracker.bubbles).map((b) => b.at + b.ms);
  return ends.length === 0 ? null : Math.min(...ends) + SWEEP_SLACK_MS;
}
