// Rules the two conversation cards share: pages of replies merged by id,
// the pending send whose id survives a retry, the read mark sent once per
// newest reply, and the names they show.

import type { Buddy } from "../../../shared/snapshot";
import { durationText } from "../../../shared/statusWords";
import { joinNames, mergeMessages, presentNames } from "../../../shared/threadRules";
import type { ThreadMessage } from "../../../shared/threads/threadsApi";
import { THREAD_TEXTS } from "./threadTexts";

/** The backend answers at most this many replies a page; a full page means there may be more. */
export const REPLY_PAGE = 100;

export interface ReplyList {
  /** The post or thread the lines belong to. */
  ownerKey: string | null;
  lines: ThreadMessage[];
  loaded: boolean;
  more: boolean;
}

export const EMPTY_REPLIES: ReplyList = { ownerKey: null, lines: [], loaded: false, more: false };

/** A page merged into what is held for the same post or thread; another one's lines are dropped. */
export function withPage(held: ReplyList, ownerKey: string, page: readonly ThreadMessage[]): ReplyList {
  const lines = held.ownerKey === ownerKey ? held.lines : [];
  return { ownerKey, lines: mergeMessages(lines, page), loaded: true, more: page.length === REPLY_PAGE };
}

/** A failed load keeps the lines it has and offers no more. */
export function withFailure(held: ReplyList, ownerKey: string): ReplyList {
  return { ownerKey, lines: held.ownerKey === ownerKey ? held.lines : [], loaded: true, more: false };
}

export interface PendingSend {
  body: string;
  clientId: string;
}

/** The same text keeps its id, so a retry after a failure cannot post it twice. */
export function pendingFor(pending: PendingSend | null, body: string, newId: () => string): PendingSend {
  return pending && pending.body === body ? pending : { body, clientId: newId() };
}

/** The read mark to send for the newest line, or null when that pair was sent already. */
export function readMarkKey(ownerKey: string | null, lines: readonly ThreadMessage[]): string | null {
  const newest = lines[lines.length - 1];
  return ownerKey && newest ? `${ownerKey}\n${newest.createdAt}` : null;
}

/** "Ana is here", "Ana and Ben are here"; null when nobody else is around. */
export function presenceLine(buddies: readonly Buddy[]): string | null {
  const names = presentNames(buddies);
  if (names.length === 0) return null;
  return names.length === 1 ? THREAD_TEXTS.here(names[0]!) : THREAD_TEXTS.areHere(joinNames(names));
}

export function buddyName(buddies: readonly Pick<Buddy, "userId" | "name">[], userId: string | null): string {
  return buddies.find((b) => b.userId === userId)?.name ?? THREAD_TEXTS.someone;
}

/** Whole minutes stuck so far, at least one. */
export function stuckForText(since: string, now: number): string {
  const at = Date.parse(since);
  return durationText(Number.isFinite(at) ? (now - at) / 60_000 : 0);
}
