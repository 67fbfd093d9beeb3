// What a status line in the chat offers and says: its action button, whether
// a stuck line is over, and who is on it.

import type { ChatLine, SystemEventName } from "../../shared/snapshot";
import { joinNames } from "../../shared/threadRules";
import type { StuckThread } from "../../shared/threads/threadsApi";
import type { SystemAction } from "./chatRows";

export function systemLineAction({
  seated,
  authorId,
  myId,
  event,
  stuckOpen,
}: {
  seated: boolean;
  authorId: string | null;
  myId: string | null;
  event: SystemEventName | string | null;
  stuckOpen: boolean;
}): SystemAction {
  if (!seated || authorId === null || authorId === myId) return null;
  if (event === "celebrating") return "cheer";
  if (event === "need_hand" && stuckOpen) return "help";
  return null;
}

/** A stuck line is over once its author posts a later solved or celebrating line. */
export function stuckLineSuperseded(
  line: Pick<ChatLine, "id" | "authorId">,
  lines: readonly Pick<ChatLine, "id" | "authorId" | "systemEvent">[],
): boolean {
  if (line.authorId === null) return false;
  const at = lines.findIndex((l) => l.id === line.id);
  if (at < 0) return false;
  return lines
    .slice(at + 1)
    .some((l) => l.authorId === line.authorId && (l.systemEvent === "stuck_solved" || l.systemEvent === "celebrating"));
}

/** With a thread: neither solved nor closed; without one: not solved in the chat. */
export function stuckStillOpen({
  thread,
  solvedInChat,
}: {
  thread: Pick<StuckThread, "solvedAt" | "closedAt"> | null | undefined;
  solvedInChat: boolean;
}): boolean {
  if (thread) return !thread.solvedAt && !thread.closedAt;
  return !solvedInChat;
}

/** "You're on it", "Ana and you are on it", "Ana is on it", "Ana and Ben are on it"; null for nobody. */
export function onItNames(people: readonly { userId: string; name: string }[], myId: string | null): string | null {
  if (people.length === 0) return null;
  const me = people.some((p) => p.userId === myId);
  const others = people.filter((p) => p.userId !== myId).map((p) => p.name);
  if (others.length === 0) return "You're on it";
  if (me) return `${joinNames(others)} and you are on it`;
  return others.length === 1 ? `${others[0]} is on it` : `${joinNames(others)} are on it`;
}
