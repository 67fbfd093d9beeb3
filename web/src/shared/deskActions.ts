// What the three desk shortcuts (hand, seat, focus) do in the current state,
// and whether the main window offers its "sit down" card. The shortcuts, the
// quick switcher, the room page and the panel all ask these rules.

import { raisePageEvent } from "./pageEvents";
import { activeSession } from "./focus";
import type { AppCommand, MyStatus, Pose, SeatState, ViewSnapshot } from "./snapshot";

export interface DeskActionState {
  hasRoom: boolean;
  mySeat: SeatState;
  myPose: Pose | null;
  needsCheckIn: boolean;
  deskTaken: boolean;
  /** The user's status text for the current pose. */
  statusText: string;
  focusing: boolean;
  featureOn: boolean;
}

export type DeskAction =
  | { kind: "command"; command: AppCommand }
  | { kind: "status"; pose: Pose }
  | { kind: "sit_card" }
  | { kind: "stand_confirm" }
  | { kind: "none"; reason: string };

export const JOIN_ROOM_FIRST = "Join a room first.";
export const SIT_DOWN_FIRST = "Sit down first.";
export const SIT_TO_FOCUS = "Sit down to focus.";
export const FOCUS_OFF = "Focus is off in this build.";

/** The rules' inputs, read from a snapshot at `now`. */
export function deskActionState(snapshot: ViewSnapshot, now: number): DeskActionState {
  return {
    hasRoom: snapshot.room !== null,
    mySeat: snapshot.mySeat,
    myPose: snapshot.myPose,
    needsCheckIn: snapshot.needsCheckIn,
    deskTaken: snapshot.deskTaken,
    statusText: poseText(snapshot.myStatus, snapshot.myPose ?? "working"),
    focusing: activeSession(snapshot.myFocus, now) !== null,
    featureOn: snapshot.features?.focus ?? false,
  };
}

const none = (reason: string): DeskAction => ({ kind: "none", reason });
const command = (cmd: AppCommand): DeskAction => ({ kind: "command", command: cmd });

export function hasText(text: string | null | undefined): boolean {
  return typeof text === "string" && text.trim() !== "";
}

export function poseText(myStatus: MyStatus | null | undefined, pose: Pose): string {
  if (!myStatus) return "";
  const text =
    pose === "working" ? myStatus.workingOn : pose === "need_hand" ? myStatus.stuckWith : myStatus.celebrating;
  return typeof text === "string" ? text.trim() : "";
}

export function handAction(state: DeskActionState): DeskAction {
  if (!state.hasRoom) return none(JOIN_ROOM_FIRST);
  if (state.mySeat !== "seated") return none(SIT_DOWN_FIRST);
  if (state.myPose === "need_hand" && !state.needsCheckIn) return command({ type: "lower_hand" });
  return { kind: "status", pose: "need_hand" };
}

export function seatAction(state: DeskActionState): DeskAction {
  if (!state.hasRoom) return none(JOIN_ROOM_FIRST);
  if (state.mySeat === "out" || state.deskTaken) {
    return hasText(state.statusText) ? command({ type: "sit_down" }) : { kind: "sit_card" };
  }
  return { kind: "stand_confirm" };
}

export function focusAction(state: DeskActionState): DeskAction {
  if (!state.featureOn) return none(FOCUS_OFF);
  if (state.focusing) return command({ type: "end_focus" });
  if (!state.hasRoom) return none(JOIN_ROOM_FIRST);
  if (state.mySeat !== "seated") return none(SIT_TO_FOCUS);
  return command({ type: "start_focus", length: 25 });
}

export type SitCardMode = "none" | "pill" | "card";

export function sitCardMode({ mySeat, dismissed }: { mySeat: SeatState; dismissed: boolean }): SitCardMode {
  if (mySeat !== "out") return "none";
  return dismissed ? "pill" : "card";
}

/** Asks the main window to open its sit card. */
export function openSitCard(): void {
  raisePageEvent("qm:sit-card-open");
}

export function hasFreeDesk({ othersHolding, seatCount }: { othersHolding: number; seatCount: number }): boolean {
  return othersHolding < seatCount;
}

export function roomFull({ hasFreeDesk, deskTaken }: { hasFreeDesk: boolean; deskTaken: boolean }): boolean {
  return !hasFreeDesk && !deskTaken;
}
