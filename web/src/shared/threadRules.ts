// Pure rules of stuck threads and status discussions: which thread or
// discussion a card shows, what its action and composer are, how its lines
// group into rows, and the solved summary.

import type { Buddy, Pose } from "./snapshot";
import type { StatusDiscussion, StuckThread, ThreadMessage, ThreadState } from "./threads/threadsApi";

/** Solved wins over closed. */
export function threadState(thread: Pick<StuckThread, "solvedAt" | "closedAt">): ThreadState {
  return thread.solvedAt ? "solved" : thread.closedAt ? "closed" : "open";
}

export const STUCK_CHIPS = ["Hit this too", "Want to pair?"] as const;
export const WIN_CHIPS = ["Congrats!", "How did you do it?"] as const;

export function openThreadOf(threads: readonly StuckThread[], userId: string): StuckThread | null {
  return threads.find((t) => t.userId === userId && threadState(t) === "open") ?? null;
}

export function latestSolvedOf(threads: readonly StuckThread[], userId: string): StuckThread | null {
  let best: StuckThread | null = null;
  for (const t of threads) if (t.userId === userId && t.solvedAt && (!best || t.solvedAt > best.solvedAt!)) best = t;
  return best;
}

export function threadFor(
  threads: readonly StuckThread[],
  userId: string,
  threadId?: string | null,
): StuckThread | null {
  if (threadId) return threads.find((t) => t.id === threadId && t.userId === userId) ?? null;
  return openThreadOf(threads, userId) ?? latestSolvedOf(threads, userId);
}

function newestOf(
  discussions: readonly StatusDiscussion[],
  pick: (d: StatusDiscussion) => boolean,
): StatusDiscussion | null {
  let best: StatusDiscussion | null = null;
  for (const d of discussions) if (pick(d) && (!best || d.createdAt > best.createdAt)) best = d;
  return best;
}

export function discussionFor(
  discussions: readonly StatusDiscussion[],
  userId: string,
  postId?: string | null,
): StatusDiscussion | null {
  if (postId) return discussions.find((d) => d.postId === postId) ?? null;
  return newestOf(discussions, (d) => d.authorId === userId && d.systemEvent === "celebrating");
}

export type ThreadAction = "markSolved" | "congrats" | "congratsSent" | null;

export function threadAction({
  state,
  isStuckPerson,
  cheeredByMe,
}: {
  state: ThreadState;
  isStuckPerson: boolean;
  cheeredByMe: boolean;
}): ThreadAction {
  if (state === "open" && isStuckPerson) return "markSolved";
  if (state === "solved" && !isStuckPerson) return cheeredByMe ? "congratsSent" : "congrats";
  return null;
}

export type ComposerMode = "closed" | "composer" | "sit";

export function composerMode(
  input: { state: ThreadState; seated: boolean } | { closed: boolean; seated: boolean },
): ComposerMode {
  const closed = "state" in input ? input.state !== "open" : input.closed;
  if (closed) return "closed";
  return input.seated ? "composer" : "sit";
}

/** Union by id (the second list wins), ordered by creation time, then id. */
export function mergeMessages(a: readonly ThreadMessage[], b: readonly ThreadMessage[]): ThreadMessage[] {
  const byId = new Map<string, ThreadMessage>();
  for (const m of a) byId.set(m.id, m);
  for (const m of b) byId.set(m.id, m);
  return [...byId.values()].sort((x, y) =>
    x.createdAt < y.createdAt ? -1 : x.createdAt > y.createdAt ? 1 : x.id < y.id ? -1 : x.id > y.id ? 1 : 0,
  );
}

export function toneOfPose(pose: Pose | string): "celebrating" | "stuck" | "working" {
  return pose === "celebrating" ? "celebrating" : pose === "need_hand" ? "stuck" : "working";
}

export type ThreadLine = Pick<ThreadMessage, "id" | "authorId" | "createdAt">;

export type ThreadRow<L extends ThreadLine = ThreadLine> =
  | { kind: "day"; key: string; label: string }
  | {
      kind: "message";
      key: string;
      line: L;
      mine: boolean;
      owner: boolean;
      showName: boolean;
      showHead: boolean;
      showTime: boolean;
      gapBefore: number;
    };

function localDayKey(iso: string): string {
  const d = new Date(iso);
  return `${d.getFullYear()}-${d.getMonth()}-${d.getDate()}`;
}

export function threadRows<L extends ThreadLine>(
  lines: readonly L[],
  { dayLabel, myId, ownerId }: { dayLabel: (iso: string) => string; myId: string; ownerId: string },
): ThreadRow<L>[] {
  const rows: ThreadRow<L>[] = [];
  const days = lines.map((l) => localDayKey(l.createdAt));
  lines.forEach((line, i) => {
    const newDay = i === 0 || days[i] !== days[i - 1];
    if (newDay) rows.push({ kind: "day", key: `day-${line.id}`, label: dayLabel(line.createdAt) });
    const continuing = !newDay && lines[i - 1]!.authorId === line.authorId;
    const next = lines[i + 1];
    const ending = next === undefined || days[i + 1] !== days[i] || next.authorId !== line.authorId;
    const mine = line.authorId === myId;
    rows.push({
      kind: "message",
      key: line.id,
      line,
      mine,
      owner: !mine && line.authorId === ownerId,
      showName: !mine && !continuing,
      showHead: !mine && ending,
      showTime: ending,
      gapBefore: i === 0 ? 0 : continuing ? 4 : 12,
    });
  });
  return rows;
}

export function solvedSummary({
  solved,
  stuck,
  celebrating,
  fullStuck,
}: {
  solved: boolean;
  stuck: string;
  celebrating: string;
  fullStuck?: string | null;
}): string {
  if (!solved) return stuck.trim();
  const match = /^Solved:\s*/.exec(celebrating);
  if (!fullStuck) return match ? celebrating.slice(match[0].length) : celebrating;
  if (match) {
    const rest = celebrating.slice(match[0].length);
    // A shortened copy of the stuck text: show it whole.
    if (rest !== "" && fullStuck.startsWith(rest)) return fullStuck;
  }
  return celebrating;
}

export function unreadFor(discussions: readonly StatusDiscussion[], userId: string): number {
  return newestOf(discussions, (d) => d.authorId === userId)?.unreadCount ?? 0;
}

export function presentNames(buddies: readonly Buddy[]): string[] {
  return buddies.filter((b) => !b.isMe && b.status !== "away").map((b) => b.name);
}

export function joinNames(names: readonly string[]): string {
  if (names.length <= 1) return names[0] ?? "";
  if (names.length === 2) return `${names[0]} and ${names[1]}`;
  return `${names.slice(0, -1).join(", ")} and ${names[names.length - 1]}`;
}
