// The desk while the user is not looking at it: the heartbeat that keeps a
// visit open, stepping away when the computer sleeps, locks, goes idle or the
// main window closes, coming back, the resume after a restart and the sign-off
// at quit. Waits on the backend while going away and while quitting are
// capped, so that sleep and quit are never held up.

import { endsSession, type BackendError } from "../../shared/backendErrors";
import { focusRuns } from "../../shared/buildSnapshot";
import type { SystemEvent } from "../../shared/bridge";
import { capped, confirmedMe, confirmedSeat, holdsVisit, type EngineCore } from "./engineCore";
import type { RoomPresence } from "./roomPresence";

export const HEARTBEAT_MS = 60_000;
export const AWAY_WAIT_MS = 1_000;
export const QUIT_WAIT_MS = 1_000;
export const SIT_DOWN_FIRST = "Sit down first.";

const HEARTBEAT = "desk-heartbeat";

export type AwaySource = "os" | "window" | "idle";

export interface AwayOwner {
  refresh(strict: boolean): Promise<void>;
  readonly presence: RoomPresence;
  endFocusQuietly(): void;
}

export class DeskAway {
  private readonly sources = new Map<AwaySource, string>();
  /** The engine set the user away because of the sources. */
  awayActive = false;
  private awayStart: number | null = null;
  private backFailed = false;
  private launchResumeFailed = false;
  /** The user chose away; stays for the session. */
  manualAway = false;

  constructor(
    private readonly core: EngineCore,
    private readonly owner: AwayOwner,
  ) {}

  stop(): void {
    this.stopHeartbeat();
    this.sources.clear();
    this.awayActive = false;
    this.awayStart = null;
    this.backFailed = false;
    this.launchResumeFailed = false;
    this.manualAway = false;
  }

  /** Clears what says the user is away; a sit-down or a heartbeat ended the question. */
  clearAway(): void {
    this.awayActive = false;
    this.sources.clear();
  }

  private get now(): number {
    return this.core.deps.now();
  }

  private quietRefresh(): Promise<void> {
    return this.owner.refresh(false);
  }

  /** The account-gone reset when the failure calls for it and the session is the same; true when it ran. */
  private endedSession(error: BackendError, gen: number): boolean {
    if (!endsSession(error)) return false;
    if (gen === this.core.generation) this.core.endSession(error);
    return true;
  }

  // ---- Announcing the visit ------------------------------------------------

  announce(visitId: string): void {
    this.owner.presence.announce(visitId);
    if (!this.core.timers.has(HEARTBEAT)) this.core.timers.every(HEARTBEAT, () => void this.beat(), HEARTBEAT_MS);
  }

  withdraw(): void {
    this.stopHeartbeat();
    this.owner.presence.withdraw();
  }

  private stopHeartbeat(): void {
    this.core.timers.clear(HEARTBEAT);
  }

  get heartbeatRuns(): boolean {
    return this.core.timers.has(HEARTBEAT);
  }

  /** After every refresh: presence and the heartbeat follow the confirmed desk. */
  syncPresence(): void {
    const { src } = this.core;
    const now = this.now;
    const seat = confirmedSeat(src, now);
    const me = confirmedMe(src);
    if (seat === "seated" && me?.visitId && !this.awayActive) this.announce(me.visitId);
    else this.withdraw();
    if (!holdsVisit(me)) this.awayActive = false;
    if (focusRuns(src.myFocus, now) && seat !== "seated") this.owner.endFocusQuietly();
  }

  // ---- Heartbeat -------------------------------------------------------------

  /** One beat; `strict` beats report their failure instead of ignoring it. */
  async beat(strict = false): Promise<void> {
    if (!this.core.src.userId) return;
    const gen = this.core.generation;
    let visitOpen: boolean;
    try {
      ({ visitOpen } = await this.core.deps.backend.heartbeat());
    } catch (failure) {
      const error = this.core.asFailure(failure);
      if (this.endedSession(error, gen)) return;
      if (strict) throw error;
      return;
    }
    if (gen !== this.core.generation || visitOpen) return;
    this.stopHeartbeat();
    this.owner.presence.trackedVisit = null;
    this.clearAway();
    void this.quietRefresh();
  }

  // ---- Away sources ----------------------------------------------------------

  onSystemEvent(event: SystemEvent): void {
    switch (event.kind) {
      case "away":
        this.addSource("os", event.reason || "unknown");
        break;
      case "back":
        this.removeSource("os");
        break;
      case "window_hidden":
        this.addSource("window", "window_closed");
        break;
      case "window_shown":
        this.removeSource("window");
        break;
      case "quit":
        void this.quit();
        break;
      case "online":
        this.online();
        break;
    }
  }

  onIdleSeconds(seconds: number): void {
    if (this.core.src.auth !== "signed_in") return;
    if (Number.isFinite(seconds) && seconds >= this.core.deps.idleAwaySeconds) this.addSource("idle", "idle");
    else this.removeSource("idle");
  }

  private addSource(source: AwaySource, reason: string): void {
    this.sources.set(source, reason);
    if (!this.awayActive) void this.goAway(reason);
  }

  private removeSource(source: AwaySource): void {
    this.sources.delete(source);
    if (this.sources.size === 0) void this.comeBack();
  }

  private async goAway(reason: string): Promise<void> {
    const { src, deps } = this.core;
    if (src.auth !== "signed_in" || confirmedSeat(src, this.now) !== "seated") return;
    this.awayActive = true;
    this.backFailed = false;
    this.awayStart = this.now;
    const gen = this.core.generation;
    await capped(() => deps.backend.setAway(true), AWAY_WAIT_MS, deps.timers);
    if (gen !== this.core.generation) return;
    deps.analytics.track("desktop_system_away", { reason });
    this.withdraw();
    void this.quietRefresh();
  }

  private async comeBack(): Promise<void> {
    if (!this.awayActive || this.core.src.auth !== "signed_in") return;
    const gen = this.core.generation;
    try {
      await this.comeBackProcedure();
      this.backFailed = false;
    } catch (failure) {
      const error = this.core.asFailure(failure);
      if (this.endedSession(error, gen)) return;
      this.backFailed = true;
      this.core.debug(`system back failed, retried on online: ${error.message}`);
    }
  }

  /** Back at the desk after being away; also `set_away` false and the launch resume. */
  async comeBackProcedure(): Promise<void> {
    const core = this.core;
    const gen = core.generation;
    try {
      await core.deps.backend.setAway(false);
    } catch (failure) {
      const error = core.asFailure(failure);
      if (error.code !== "desks_full") throw error;
      if (gen === core.generation) {
        this.deskTaken();
        void this.quietRefresh();
      }
      return;
    }
    core.debug("system come_back: setAway(false) done");
    const { visitOpen } = await core.deps.backend.heartbeat();
    if (gen !== core.generation) return;
    this.clearAway();
    const me = confirmedMe(core.src);
    if (visitOpen && me?.visitId) {
      if (this.awayStart !== null) {
        const minutes = Math.max(0, Math.floor((this.now - this.awayStart) / 60_000));
        core.deps.analytics.track("desktop_system_back", { away_minutes: minutes });
      }
      this.announce(me.visitId);
    } else {
      this.withdraw();
    }
    this.awayStart = null;
    void this.quietRefresh();
  }

  /** Someone else sat at the desk while the user was away: they must sit down again. */
  deskTaken(): void {
    this.core.src.deskTaken = true;
    this.clearAway();
    this.awayStart = null;
    this.withdraw();
    this.core.debug("desk taken while away: beats stop until Sit down");
    this.core.publish();
  }

  // ---- Resume, online, quit --------------------------------------------------

  async launchResume(): Promise<void> {
    const gen = this.core.generation;
    if (this.manualAway) return;
    this.launchResumeFailed = false;
    try {
      const seat = confirmedSeat(this.core.src, this.now);
      if (seat === "away") await this.comeBackProcedure();
      else if (seat === "seated") await this.beat(true);
    } catch (failure) {
      const error = this.core.asFailure(failure);
      if (this.endedSession(error, gen) || gen !== this.core.generation) return;
      this.launchResumeFailed = true;
      this.core.debug(`launch resume failed, retried on online: ${error.message}`);
    }
  }

  private online(): void {
    if (this.backFailed && this.awayActive) void this.comeBack();
    else if (this.launchResumeFailed) void this.launchResume();
    else if (this.heartbeatRuns) void this.beat();
  }

  async quit(): Promise<void> {
    const { src, deps } = this.core;
    if (src.auth === "signed_in" && holdsVisit(confirmedMe(src))) {
      await capped(() => deps.backend.leaveRoom(), QUIT_WAIT_MS, deps.timers);
    }
    try {
      await deps.shell.quitReady?.();
    } catch {
      // The shell quits on its own after its wait.
    }
  }

  // ---- Away by choice ----------------------------------------------------------

  async setAway(away: boolean): Promise<void> {
    const core = this.core;
    const seat = confirmedSeat(core.src, this.now);
    if (away && seat !== "seated") {
      core.src.error = SIT_DOWN_FIRST;
      core.publish();
      return;
    }
    if (!away && seat !== "away") return;
    const gen = core.generation;
    core.src.busyCount += 1;
    core.publish();
    try {
      if (away) {
        await core.deps.backend.setAway(true);
        if (gen === core.generation) {
          this.manualAway = true;
          this.clearAway();
          this.awayStart = null;
          this.withdraw();
          void this.quietRefresh();
        }
      } else {
        await this.comeBackProcedure();
      }
    } catch (failure) {
      const error = core.asFailure(failure);
      if (!this.endedSession(error, gen) && gen === core.generation) core.src.error = error.message;
    } finally {
      if (gen === core.generation) {
        core.src.busyCount = Math.max(0, core.src.busyCount - 1);
        core.publish();
      }
    }
  }
}
