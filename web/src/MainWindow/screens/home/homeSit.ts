// Sitting down from the home page, in any of the user's rooms: switch first
// when it is another room, sit once that room is open, then set the status
// from the list. One at a time; a run that has not finished in 15 s stops
// and says so, and frees the buttons.

import type { AppCommand, ViewSnapshot } from "../../../shared/snapshot";
import { SitDownFlow, type RememberedStatus } from "../room/controls/sitRules";

type SitSnapshot = Pick<ViewSnapshot, "room" | "mySeat" | "busy" | "error" | "needsCheckIn"> &
  Partial<Pick<ViewSnapshot, "myVisitJoinedAt">>;

/**
 * The engine shows a sit-down at once, before the backend has answered; the
 * seat is only really taken once the visit has its start time. Until then
 * the sit-down counts as running.
 */
function confirmed(snapshot: SitSnapshot): SitSnapshot {
  if (snapshot.mySeat === "out" || snapshot.myVisitJoinedAt) return snapshot;
  return { ...snapshot, mySeat: "out", busy: true };
}

interface Run {
  roomId: string;
  status: RememberedStatus | null;
  phase: "switching" | "sitting";
  seenBusy: boolean;
  errorAtStart: string | null;
}

export class HomeSitFlow {
  private run: Run | null = null;
  private readonly sitting = new SitDownFlow();

  /** The room a sit-down is running for, or null. */
  get target(): string | null {
    return this.run?.roomId ?? null;
  }

  /** The commands that start a sit-down; none while one is running or when already seated there. */
  start(shown: SitSnapshot, roomId: string, status: RememberedStatus | null): AppCommand[] {
    const snapshot = confirmed(shown);
    if (this.run) return [];
    if (snapshot.room?.id === roomId) {
      if (snapshot.mySeat !== "out") return [];
      this.run = { roomId, status, phase: "sitting", seenBusy: false, errorAtStart: snapshot.error };
      const sit = this.sitting.start(snapshot, status);
      return sit ? [sit] : [];
    }
    this.run = { roomId, status, phase: "switching", seenBusy: false, errorAtStart: snapshot.error };
    return [{ type: "switch_room", roomId }];
  }

  /** Called with every snapshot; answers what to send next. */
  onSnapshot(shown: SitSnapshot): AppCommand[] {
    const snapshot = confirmed(shown);
    const run = this.run;
    if (!run) return [];
    if (run.phase === "switching") {
      if (snapshot.room?.id === run.roomId) {
        if (snapshot.mySeat !== "out") {
          // Already at a desk there: nothing is left to do.
          this.run = null;
          return [];
        }
        run.phase = "sitting";
        const sit = this.sitting.start(snapshot, run.status);
        return sit ? [sit] : [];
      }
      if (snapshot.busy) run.seenBusy = true;
      else if (snapshot.error && (run.seenBusy || run.errorAtStart === null)) this.run = null;
      return [];
    }
    const waiting = this.sitting.waiting;
    const step = this.sitting.onSnapshot(snapshot);
    if (waiting && !this.sitting.waiting) this.run = null;
    return step.commands;
  }

  /** The time is up: true when a run was stopped. */
  expire(): boolean {
    if (!this.run) return false;
    this.run = null;
    this.sitting.cancel();
    return true;
  }
}
