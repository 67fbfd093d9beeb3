// The sit-down pill and card: which form shows, which bottom corner the pill
// takes, whom the card's "stuck" banner names, and the status a sit-down
// brings with it once the seat is really taken.

import { hasFreeDesk, roomFull, sitCardMode, type SitCardMode } from "../../../../shared/deskActions";
import { threadState, type StuckThread } from "../../../../shared/threads/threadsApi";
import type { AppCommand, Buddy, Pose, SeatState, ViewSnapshot } from "../../../../shared/snapshot";

export type SitForm = SitCardMode;

export interface SitFormInput {
  mySeat: SeatState;
  /** The others at desks now. */
  othersPresent: number;
  seatCount: number;
  deskTaken: boolean;
}

/** How the form starts whenever the seat or the room changes: a full room offers only the pill. */
export function startsDismissed({ othersPresent, seatCount, deskTaken }: SitFormInput): boolean {
  return roomFull({ hasFreeDesk: hasFreeDesk({ othersHolding: othersPresent, seatCount }), deskTaken });
}

export function sitForm(mySeat: SeatState, dismissed: boolean): SitForm {
  return sitCardMode({ mySeat, dismissed });
}

// ---- The pill's corner -------------------------------------------------------

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

export type Corner = "left" | "right";

export const PILL_ZONE = { width: 320, height: 300, edge: 12, sideSpare: 24, bottomSpare: 56 } as const;

/** The room the pill keeps clear in a bottom corner of the stage. */
export function pillZone(corner: Corner, stage: { width: number; height: number }): Box {
  const width = Math.max(0, Math.min(PILL_ZONE.width, stage.width - PILL_ZONE.sideSpare));
  const height = Math.max(0, Math.min(PILL_ZONE.height, stage.height - PILL_ZONE.bottomSpare));
  const x = corner === "left" ? PILL_ZONE.edge : stage.width - PILL_ZONE.edge - width;
  return { x, y: stage.height - PILL_ZONE.edge - height, width, height };
}

function overlaps(a: Box, b: Box): boolean {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

export interface PillCornerInput {
  stage: { width: number; height: number };
  /** The user's would-be desk, when the stage shows one. */
  desk: Box | null;
  /** Figures, name plates and bubbles of the stuck and celebrating people. */
  marks: readonly Box[];
}

/** The side of the user's would-be desk, unless its zone is in the way and the other is less so. */
export function pillCorner({ stage, desk, marks }: PillCornerInput): Corner {
  const home: Corner = desk && desk.x + desk.width / 2 > stage.width / 2 ? "right" : "left";
  const other: Corner = home === "left" ? "right" : "left";
  const things = desk ? [desk, ...marks] : marks;
  const hits = (corner: Corner) => {
    const zone = pillZone(corner, stage);
    return things.filter((box) => overlaps(zone, box)).length;
  };
  const atHome = hits(home);
  if (atHome === 0) return home;
  return hits(other) < atHome ? other : home;
}

// ---- The stuck banner ----------------------------------------------------------

/** The stuck person the card invites the user to help: the newest open stuck chat, else the first stuck. */
export function stuckBannerPerson(
  buddies: readonly Pick<Buddy, "userId" | "name" | "status" | "isMe">[],
  meId: string | null,
  threads: readonly StuckThread[],
): { userId: string; name: string } | null {
  const stuck = buddies.filter((b) => b.status === "needs_hand" && !b.isMe && b.userId !== meId);
  if (stuck.length === 0) return null;
  let best: { person: (typeof stuck)[number]; since: number } | null = null;
  for (const person of stuck) {
    for (const t of threads) {
      if (t.userId !== person.userId || threadState(t) !== "open") continue;
      const since = Date.parse(t.stuckSince);
      if (Number.isFinite(since) && (!best || since > best.since)) best = { person, since };
    }
  }
  const chosen = best?.person ?? stuck[0]!;
  return { userId: chosen.userId, name: chosen.name };
}

// ---- Sitting down with a status ------------------------------------------------

export interface RememberedStatus {
  text: string;
  pose: Pose;
}

interface Pending {
  roomId: string;
  status: RememberedStatus | null;
  helpUserId: string | null;
  seenBusy: boolean;
  errorAtStart: string | null;
}

export interface SitDownStep {
  commands: AppCommand[];
  /** The stuck person whose chat opens now. */
  openStuckOf: string | null;
}

const NOTHING: SitDownStep = { commands: [], openStuckOf: null };

/** The status a remembered sit-down sets once seated: a check-in when one is due, else the pose. */
export function statusCommand(status: RememberedStatus, needsCheckIn: boolean): AppCommand {
  if (needsCheckIn)
    return status.pose === "working"
      ? { type: "check_in", workingOn: status.text }
      : { type: "check_in", workingOn: status.text, pose: status.pose };
  return { type: "set_pose", pose: status.pose, text: status.text };
}

/**
 * One sit-down at a time, with what it should set once the seat is taken.
 * What it remembers belongs to that sit-down only: a failed sit-down or a
 * room change forgets it, so a seat taken later in another way never sets
 * a stale status or opens a chat nobody asked for.
 */
export class SitDownFlow {
  private pending: Pending | null = null;

  get waiting(): boolean {
    return this.pending !== null;
  }

  /** The command that starts it. */
  start(
    snapshot: Pick<ViewSnapshot, "room" | "error">,
    status: RememberedStatus | null,
    helpUserId: string | null = null,
  ): AppCommand | null {
    const roomId = snapshot.room?.id;
    if (!roomId) return null;
    this.pending = { roomId, status, helpUserId, seenBusy: false, errorAtStart: snapshot.error };
    return { type: "sit_down" };
  }

  /** Called with every snapshot; gives what to send (and whom to help) once seated. */
  onSnapshot(snapshot: Pick<ViewSnapshot, "room" | "mySeat" | "busy" | "error" | "needsCheckIn">): SitDownStep {
    const pending = this.pending;
    if (!pending) return NOTHING;
    if (snapshot.room?.id !== pending.roomId) {
      this.pending = null;
      return NOTHING;
    }
    if (snapshot.mySeat === "seated") {
      this.pending = null;
      return {
        commands: pending.status ? [statusCommand(pending.status, snapshot.needsCheckIn)] : [],
        openStuckOf: pending.helpUserId,
      };
    }
    if (snapshot.busy) {
      pending.seenBusy = true;
      return NOTHING;
    }
    // The sit-down is over without a seat: an error that was already showing
    // says nothing until the sit-down has been seen running.
    if (snapshot.error && (pending.seenBusy || pending.errorAtStart === null)) this.pending = null;
    return NOTHING;
  }

  cancel(): void {
    this.pending = null;
  }
}
