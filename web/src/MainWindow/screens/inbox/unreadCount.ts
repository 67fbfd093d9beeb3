// The rail's unread count: read from the people summary at start, whenever
// the mention count moves, every minute, and when the inbox or the
// rarederuza change; every new or changed row of the live inbox (the
// engine's channel) reloads it too and bumps a version that an open
// pop-over follows. A failed read keeps the last count.

import { useEffect, useSyncExternalStore } from "react";
import type { InboxApi } from "../../../shared/inbox/inboxApi";
import { onPageEvent } from "../../../shared/pageEvents";
import type { PollScheduler } from "../../../shared/pollScheduler";
import { onInboxChange } from "../../../shared/notify/desktopNotify";

export const UNREAD_REFRESH_MS = 60_000;

export interface UnreadState {
  count: number;
  /** Grows on every new or changed notification from the live channel. */
  version: number;
}

type Source = Pick<InboxApi, "getPeopleSummary">;

export class UnreadCounter {
  private state: UnreadState = { count: 0, version: 0 };
  private readonly listeners = new Set<() => void>();
  private generation = 0;

  constructor(private readonly source: Source) {}

  read = (): UnreadState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  setCount = (count: number): void => {
    this.generation++;
    this.put({ ...this.state, count });
  };

  refresh = async (): Promise<void> => {
    const generation = ++this.generation;
    try {
      const summary = await this.source.getPeopleSummary();
      // A later read or a set count wins over this one.
      if (generation === this.generation) this.put({ ...this.state, count: summary.unreadNotifications });
    } catch {
      // Keep the last count.
    }
  };

  /** Follows every trigger while signed in; the returned function stops it. */
  start(scheduler: Pick<PollScheduler, "register">): () => void {
    void this.refresh();
    const stops = [
      scheduler.register(() => this.refresh(), UNREAD_REFRESH_MS),
      onPageEvent("rarederuza:inbox-changed", () => void this.refresh()),
      onPageEvent("rarederuza:rarederuza-changed", () => void this.refresh()),
    ];
    stops.push(
      onInboxChange(() => {
        this.put({ ...this.state, version: this.state.version + 1 });
        void this.refresh();
      }),
    );
    return () => {
      for (const stop of stops) stop();
    };
  }

  private put(next: UnreadState): void {
    if (next.count === this.state.count && next.version === this.state.version) return;
    this.state = next;
    for (const listener of [...this.listeners]) listener();
  }
}

/** Reads the counter and keeps it running for the signed-in user; the mention count is one more trigger. */
export function useUnreadCount(
  counter: UnreadCounter,
  userId: string | null,
  scheduler: Pick<PollScheduler, "register">,
  mentionUnread: number,
): UnreadState {
  useEffect(() => (userId ? counter.start(scheduler) : undefined), [counter, userId, scheduler]);
  useEffect(() => {
    if (userId) void counter.refresh();
  }, [counter, userId, mentionUnread]);
  return useSyncExternalStore(counter.subscribe, counter.read, counter.read);
}
