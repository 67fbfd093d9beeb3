// The feed over the room chat: today's wins and stuck requests, from the
// chat's status lines and everyone's today lists, each said once.

import type { ChatLine } from "../../../shared/snapshot";
import type { TodayItem } from "../../../shared/today/todayItems";

export interface HelpRow {
  kind: "help";
  key: string;
  userId: string;
  itemId: string;
  text: string;
  note: string | null;
  /** The chat message the row came from. */
  lineId: string | null;
  at: number;
}

export interface WonRow {
  kind: "won";
  key: string;
  userId: string;
  itemId: string;
  text: string;
  count: 1;
  cheers: number;
  at: number;
  lineId: string | null;
  /** A solved stuck status. */
  solved: boolean;
}

export type FeedRow = HelpRow | WonRow;

export interface PersonList {
  userId: string;
  items: readonly TodayItem[];
}

export interface Feed {
  help: HelpRow[];
  won: WonRow[];
  counts: { all: number; wins: number; stuck: number };
}

const FEED_EVENTS = new Set(["need_hand", "celebrating", "finished", "stuck_solved"]);

/** Trimmed, lower case, with each run of white space as one space. */
export function normaliseText(text: string): string {
  return text.trim().toLowerCase().replace(/\s+/g, " ");
}

function sameLocalDay(a: number, b: number): boolean {
  const x = new Date(a);
  const y = new Date(b);
  return x.getFullYear() === y.getFullYear() && x.getMonth() === y.getMonth() && x.getDate() === y.getDate();
}

function timeOf(iso: string | undefined): number {
  const at = iso === undefined ? NaN : Date.parse(iso);
  return Number.isFinite(at) ? at : 0;
}

/** Today's status lines by an author, the latest of each author and text. */
function keptLines(lines: readonly ChatLine[], now: number): ChatLine[] {
  const latest = new Map<string, ChatLine>();
  for (const line of lines) {
    if (line.kind !== "system" || !line.authorId || !FEED_EVENTS.has(line.systemEvent ?? "")) continue;
    const at = Date.parse(line.createdAt);
    if (!Number.isFinite(at) || !sameLocalDay(at, now)) continue;
    const key = `${line.authorId}\n${normaliseText(line.body)}`;
    const held = latest.get(key);
    if (!held || Date.parse(held.createdAt) <= at) latest.set(key, line);
  }
  return [...latest.values()];
}

const newestFirst = (a: { at: number }, b: { at: number }) => b.at - a.at;

export function feedRows(lines: readonly ChatLine[], lists: readonly PersonList[], now: number): Feed {
  const kept = keptLines(lines, now);
  const solvedAt = new Map<string, number>();
  for (const line of lines) {
    if (line.kind !== "system" || line.systemEvent !== "stuck_solved" || !line.authorId) continue;
    const at = Date.parse(line.createdAt);
    if (!Number.isFinite(at) || !sameLocalDay(at, now)) continue;
    solvedAt.set(line.authorId, Math.max(solvedAt.get(line.authorId) ?? -Infinity, at));
  }

  const help: HelpRow[] = [];
  const won: WonRow[] = [];
  for (const line of kept) {
    const authorId = line.authorId!;
    const at = Date.parse(line.createdAt);
    if (line.systemEvent === "need_hand") {
      if ((solvedAt.get(authorId) ?? -Infinity) > at) continue;
      help.push({
        kind: "help",
        key: `line-${line.id}`,
        userId: authorId,
        itemId: line.id,
        text: line.body,
        note: null,
        lineId: line.id,
        at,
      });
    } else {
      won.push({
        kind: "won",
        key: `line-${line.id}`,
        userId: authorId,
        itemId: line.id,
        text: line.body,
        count: 1,
        cheers: 0,
        at,
        lineId: line.id,
        solved: line.systemEvent === "stuck_solved",
      });
    }
  }

  // What the chat already says of a person, beside a need for help.
  const chatSaid = new Set(
    kept.filter((l) => l.systemEvent !== "need_hand").map((l) => `${l.authorId}\n${normaliseText(l.body)}`),
  );
  const chatWon = new Set(won.map((r) => `${r.userId}\n${normaliseText(r.text)}`));
  for (const { userId, items } of lists) {
    for (const item of items) {
      const said = `${userId}\n${normaliseText(item.text)}`;
      if (item.state === "stuck") {
        if (help.some((r) => r.userId === userId) || chatSaid.has(said)) continue;
        help.push({
          kind: "help",
          key: `help-${item.id}`,
          userId,
          itemId: item.id,
          text: item.text,
          note: item.stuckNote ?? null,
          lineId: null,
          at: 0,
        });
      } else if (item.state === "done") {
        if (chatWon.has(said)) continue;
        won.push({
          kind: "won",
          key: `won-${item.id}`,
          userId,
          itemId: item.id,
          text: item.text,
          count: 1,
          cheers: item.cheers,
          at: timeOf(item.doneAt),
          lineId: null,
          solved: false,
        });
      }
    }
  }
  help.sort(newestFirst);
  won.sort(newestFirst);
  return { help, won, counts: { all: help.length + won.length, wins: won.length, stuck: help.length } };
}

export type FeedFilter = "all" | "wins" | "stuck";

/** A chosen filter with nothing under it shows everything. */
export function shownFilter(chosen: FeedFilter, counts: Feed["counts"]): FeedFilter {
  if (chosen === "wins" && counts.wins === 0) return "all";
  if (chosen === "stuck" && counts.stuck === 0) return "all";
  return chosen;
}

/** "just now", "{m}m", "{h}h {m}m"; null without a time or for one still to come. */
export function ageText(at: number, now: number): string | null {
  if (!at || at > now) return null;
  const minutes = Math.floor((now - at) / 60_000);
  if (minutes < 1) return "just now";
  if (minutes < 60) return `${minutes}m`;
  return `${Math.floor(minutes / 60)}h ${minutes % 60}m`;
}
