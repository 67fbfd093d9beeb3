// The notices over the stage: the connection's (offline, or down long enough
// to say so) and the join requests a room's starter has not looked at yet.

import type { ConnectionState } from "../../../../shared/snapshot";
import { storageSlot, type KeyStorage, pageStorage } from "../../../../shared/storageSlot";

/** A drop shorter than this is a blip and shows nothing. */
export const RECONNECTING_AFTER_MS = 3000;

export type ConnectionBanner = "offline" | "reconnecting" | null;

const isUp = (connection: ConnectionState) => connection === "idle" || connection === "SUBSCRIBED";

export interface ConnectionWatchDeps {
  now: () => number;
  setTimer: (run: () => void, ms: number) => unknown;
  clearTimer: (timer: unknown) => void;
  /** Told whenever the banner changes. */
  onChange: (banner: ConnectionBanner) => void;
}

/**
 * Follows the browser's online state and the room channel's state; the
 * down time starts when the channel leaves "idle"/"SUBSCRIBED" and resets
 * when it is back, and a timer wakes the banner when 3 s have passed.
 */
export class ConnectionWatch {
  private online = true;
  private downSince: number | null = null;
  private timer: unknown = null;
  private shown: ConnectionBanner = null;

  constructor(private readonly deps: ConnectionWatchDeps) {}

  get banner(): ConnectionBanner {
    return this.shown;
  }

  update({ online, connection }: { online: boolean; connection: ConnectionState }): void {
    this.online = online;
    if (isUp(connection)) this.downSince = null;
    else this.downSince ??= this.deps.now();
    this.settle();
  }

  stop(): void {
    this.clear();
  }

  private clear(): void {
    if (this.timer !== null) this.deps.clearTimer(this.timer);
    this.timer = null;
  }

  private settle(): void {
    this.clear();
    let next: ConnectionBanner = null;
    if (!this.online) next = "offline";
    else if (this.downSince !== null) {
      const left = this.downSince + RECONNECTING_AFTER_MS - this.deps.now();
      if (left <= 0) next = "reconnecting";
      else this.timer = this.deps.setTimer(() => this.settle(), left);
    }
    if (next !== this.shown) {
      this.shown = next;
      this.deps.onChange(next);
    }
  }
}

// ---- Join requests -------------------------------------------------------------

export interface JoinRequestSummary {
  count: number;
  /** The newest request's time, as the backend wrote it. */
  newest: string | null;
}

export function joinSummary(requests: readonly { createdAt: string | null }[]): JoinRequestSummary {
  let newest: string | null = null;
  for (const r of requests) {
    if (r.createdAt && (newest === null || Date.parse(r.createdAt) > Date.parse(newest))) newest = r.createdAt;
  }
  return { count: requests.length, newest };
}

export function joinBannerKey(roomId: string): string {
  return `rarederuza.joinBannerDismissed.${roomId}`;
}

/** Shown to the starter while there are requests newer than the last "Hide" (or none was stored). */
export function joinBannerShown(starter: boolean, summary: JoinRequestSummary, dismissedAt: string | null): boolean {
  if (!starter || summary.count <= 0) return false;
  const dismissed = dismissedAt === null ? NaN : Date.parse(dismissedAt);
  if (!Number.isFinite(dismissed)) return true;
  const newest = summary.newest === null ? NaN : Date.parse(summary.newest);
  return Number.isFinite(newest) && newest > dismissed;
}

/** What "Hide" stores: the newest request's time, or now when it is unknown. */
export function dismissalOf(summary: JoinRequestSummary, now: number): string {
  return summary.newest ?? new Date(now).toISOString();
}

export function joinDismissal(roomId: string, storage: () => KeyStorage | null = pageStorage) {
  return storageSlot(joinBannerKey(roomId), storage);
}

/** The banner turns into a compact pill in a narrow window. */
export const COMPACT_BANNER_MAX_WIDTH = 999;
