// The user's focus session: started, joined, extended and ended here, carried
// in presence so the room sees it, and watched by a one-second tick that ends
// it on time and keeps the tray's countdown moving without a publish.

import { focusRuns } from "../../shared/buildSnapshot";
import { extended, focusedText, joinSession, longestOtherFocus, newSession } from "../../shared/focus";
import type { FocusSession } from "../../shared/snapshot";
import { confirmedSeat, type EngineCore } from "./engineCore";

export const FOCUS_TICK_MS = 1_000;
export const FOCUS_TEXTS = { sitDown: "Sit down to focus." } as const;

const TICK = "focus-tick";
const MINUTE_MS = 60_000;

export type FocusEndReason = "stop" | "timer" | "quiet";

/**
 * Whole minutes actually focused, rounded to nearest and at least 1. A session
 * that ran past its planned end (the tick runs late after a sleep) counts only
 * up to that end; one stopped early counts only up to now.
 */
export function focusedMinutes(session: FocusSession, now: number): number {
  const started = Date.parse(session.started);
  const until = session.until === null ? NaN : Date.parse(session.until);
  const end = Number.isFinite(until) ? Math.min(now, until) : now;
  if (!Number.isFinite(started)) return 1;
  return Math.max(1, Math.round((end - started) / MINUTE_MS));
}

export interface FocusOwner {
  /** Sends the user's presence again so the room sees the change. */
  reannounce(): void;
  /** Recomputes the tray title without a publish. */
  refreshTrayTitle(): void;
}

export class FocusSessions {
  constructor(
    private readonly core: EngineCore,
    private readonly owner: FocusOwner,
  ) {}

  register(): void {
    const { core } = this;
    core.handle("start_focus", { route: "room" }, (c) => this.start(c.length));
    core.handle("join_focus", { route: "room" }, (c) => this.join(c.userId));
    core.handle("extend_focus", { route: "room" }, () => this.extend());
    core.handle("end_focus", { route: "room" }, () => this.end("stop"));
  }

  private now(): number {
    return this.core.deps.now();
  }

  private available(): boolean {
    const { src, deps } = this.core;
    return deps.features.focus && src.profile !== null;
  }

  private running(): FocusSession | null {
    const session = this.core.src.myFocus;
    return focusRuns(session, this.now()) ? session : null;
  }

  /** Seated by the confirmed record, else the error says why nothing happened. */
  private seatedOrSay(): boolean {
    if (confirmedSeat(this.core.src, this.now()) === "seated") return true;
    this.core.src.error = FOCUS_TEXTS.sitDown;
    this.core.publish();
    return false;
  }

  start(length: number): void {
    if (!this.available() || !this.seatedOrSay() || this.running()) return;
    this.adopt(newSession(length, this.now()));
  }

  join(userId?: string): void {
    if (!this.available() || !this.seatedOrSay() || this.running()) return;
    const { src } = this.core;
    const now = this.now();
    const candidates = Object.entries(src.presenceFocus)
      .filter(([id, focus]) => id !== src.userId && focusRuns(focus, now))
      .map(([id, focus]) => ({ userId: id, focus }));
    const found =
      userId !== undefined
        ? (candidates.find((c) => c.userId === userId) ?? null)
        : longestOtherFocus(candidates, src.userId, now);
    if (!found) return;
    this.adopt(joinSession(found.focus, now));
  }

  extend(): void {
    if (!this.available()) return;
    const session = this.running();
    if (!session || session.until === null) return;
    this.adopt(extended(session));
  }

  private adopt(session: FocusSession): void {
    this.core.src.myFocus = session;
    this.updateTick();
    this.owner.reannounce();
    this.core.publish();
  }

  /** Ends the session; only a quiet end leaves no notice. */
  end(reason: FocusEndReason): void {
    const session = this.core.src.myFocus;
    if (!session) {
      this.updateTick();
      return;
    }
    const minutes = focusedMinutes(session, this.now());
    this.core.src.myFocus = null;
    this.updateTick();
    this.owner.reannounce();
    if (reason !== "quiet") this.core.src.notice = focusedText(minutes);
    this.core.publish();
  }

  endQuietly(): void {
    this.end("quiet");
  }

  /** The tick runs exactly while a session runs. */
  private updateTick(): void {
    const { timers } = this.core;
    if (!this.running()) {
      timers.clear(TICK);
      return;
    }
    if (!timers.has(TICK)) timers.every(TICK, () => this.beat(), FOCUS_TICK_MS);
  }

  private beat(): void {
    const session = this.core.src.myFocus;
    if (!session) {
      this.updateTick();
      return;
    }
    if (!focusRuns(session, this.now())) {
      this.end("timer");
      return;
    }
    this.owner.refreshTrayTitle();
  }

  stop(): void {
    this.core.timers.clear(TICK);
  }
}
