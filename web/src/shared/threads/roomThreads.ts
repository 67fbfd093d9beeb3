// The room screen's keeper of the room's open stuck threads and status
// discussions: fresh on every status change and stuck-chat event, with the
// open thread card, departures and the quiet arrival and departure lines.

import { onPageEvent, type PageEventName } from "../pageEvents";
import { GENERIC_ERROR_TEXT } from "../backendErrors";
import type { Buddy } from "../snapshot";
import { subscribe as onStuckChat } from "../stuckChatBus";
import { unreadFor } from "../threadRules";
import type { StatusDiscussion, StuckThread, ThreadsApi } from "./threadsApi";

export type RoomThreadsView =
  | null
  | ({ kind: "stuck"; userId: string } & Record<string, unknown>)
  | { kind: "status"; userId: string; postId: string | null; readOnly: boolean };

export interface Departure {
  userId: string;
  name: string;
  at: number;
}

export interface QuietLine {
  key: string;
  event: "sat_down" | "left";
  userId: string;
  name: string;
  at: string;
}

export const OPEN_PERSON_EVENT = "qm:open-person" satisfies PageEventName;

export interface RoomThreadsInputs {
  roomId: string | null;
  buddies: readonly Buddy[];
  discussionsRev: number;
}

/** The key whose change refreshes both lists: every buddy's status, and the discussions revision. */
export function refreshKey(buddies: readonly Pick<Buddy, "userId" | "status">[], discussionsRev: number): string {
  return `${buddies.map((b) => `${b.userId}:${b.status}`).join(",")}|${discussionsRev}`;
}

export function threadsErrorText(error: unknown): string {
  return error instanceof Error && error.message !== "" ? error.message : GENERIC_ERROR_TEXT;
}

export class RoomThreadsStore {
  threads: StuckThread[] = [];
  discussions: StatusDiscussion[] = [];
  view: RoomThreadsView = null;
  departures: Departure[] = [];
  private roomId: string | null = null;
  private key: string | null = null;
  private previous: readonly Buddy[] = [];
  private gone = false;
  private listeners = new Set<() => void>();
  private readonly stopBus: () => void;
  private readonly stopOpenPerson: () => void;

  constructor(
    private readonly api: ThreadsApi,
    private readonly now: () => number = Date.now,
  ) {
    this.stopBus = onStuckChat((event) => {
      void this.refreshDiscussions();
      if (event.kind !== "status_reply") void this.refreshThreads();
    });
    this.stopOpenPerson = onPageEvent(OPEN_PERSON_EVENT, (detail) => {
      if (!detail) return;
      if (detail.view === "stuck") this.openStuck(detail.userId);
      else this.openStatus(detail.userId, null, false);
    });
  }

  /** Called with the screen's inputs on every render; refreshes when the room or the status key changed. */
  update({ roomId, buddies, discussionsRev }: RoomThreadsInputs): void {
    if (this.gone) return;
    if (buddies.length > 0) {
      if (this.previous.length > 0) {
        const here = new Set(buddies.map((b) => b.userId));
        const left = this.previous.filter((b) => !b.isMe && !here.has(b.userId));
        if (left.length > 0) {
          this.departures = [
            ...this.departures,
            ...left.map((b) => ({ userId: b.userId, name: b.name, at: this.now() })),
          ];
          this.changed();
        }
      }
      this.previous = buddies;
    }
    const key = refreshKey(buddies, discussionsRev);
    if (roomId === this.roomId && key === this.key) return;
    this.roomId = roomId;
    this.key = key;
    void this.refreshThreads();
    void this.refreshDiscussions();
  }

  refreshThreads(): Promise<void> {
    const roomId = this.roomId;
    return this.api.listStuckThreads().then(
      (all) => {
        if (this.gone || roomId !== this.roomId) return;
        this.threads = all.filter((t) => t.roomId === roomId);
        this.changed();
      },
      () => {},
    );
  }

  refreshDiscussions(): Promise<void> {
    const roomId = this.roomId;
    return this.api.getDiscussions().then(
      (all) => {
        if (this.gone || roomId !== this.roomId) return;
        this.discussions = all.filter((d) => d.roomId === roomId);
        this.changed();
      },
      () => {},
    );
  }

  openStuck(userId: string, extra: Record<string, unknown> = {}): void {
    this.view = { ...extra, kind: "stuck", userId };
    this.changed();
    void this.refreshThreads();
  }

  openStatus(userId: string, postId: string | null, readOnly: boolean): void {
    this.view = { kind: "status", userId, postId, readOnly };
    this.changed();
    void this.refreshDiscussions();
  }

  close(): void {
    if (this.view === null) return;
    this.view = null;
    this.changed();
  }

  badge(userId: string): number {
    return unreadFor(this.discussions, userId);
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  dispose(): void {
    this.gone = true;
    this.stopBus();
    this.stopOpenPerson();
    this.listeners.clear();
  }

  private changed(): void {
    for (const l of [...this.listeners]) l();
  }
}

/** Other buddies who sat down at or after a time (any, when the time is unreadable). */
export function arrivalsSince(buddies: readonly Buddy[], since: number): QuietLine[] {
  const out: QuietLine[] = [];
  for (const b of buddies) {
    if (b.isMe || b.visitJoinedAt === null) continue;
    const at = Date.parse(b.visitJoinedAt);
    if (!Number.isFinite(at) || (Number.isFinite(since) && at < since)) continue;
    out.push({
      key: `sat_down-${b.userId}-${b.visitJoinedAt}`,
      event: "sat_down",
      userId: b.userId,
      name: b.name,
      at: b.visitJoinedAt,
    });
  }
  return out;
}

export function departuresSince(
  departures: readonly Departure[],
  buddies: readonly Buddy[],
  since: number,
): QuietLine[] {
  const here = new Set(buddies.map((b) => b.userId));
  return departures
    .filter((d) => !here.has(d.userId) && d.at >= since)
    .map((d) => {
      const at = new Date(d.at).toISOString();
      return { key: `left-${d.userId}-${at}`, event: "left" as const, userId: d.userId, name: d.name, at };
    });
}

export function quietSummary(lines: readonly QuietLine[], joinNames: (names: string[]) => string): string {
  const sat = lines.filter((l) => l.event === "sat_down").map((l) => l.name);
  const left = lines.filter((l) => l.event === "left").map((l) => l.name);
  return [sat.length ? `${joinNames(sat)} sat down` : "", left.length ? `${joinNames(left)} left` : ""]
    .filter((s) => s !== "")
    .join(" · ");
}
