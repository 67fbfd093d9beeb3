// Which buttons the main window's desk bar shows.

import type { SeatState } from "./snapshot";

export type DeskBarAction = "step" | "focus_end" | "focus" | "done_decorating" | "decorate" | "leave";

export const holdsDesk = (mySeat: SeatState) => mySeat !== "out";
export const isSeated = (mySeat: SeatState) => mySeat === "seated";
export const isAway = (mySeat: SeatState) => mySeat === "away";

export function canAct({
  mySeat,
  deskTaken,
  decorating,
}: {
  mySeat: SeatState;
  deskTaken: boolean;
  decorating: boolean;
}): boolean {
  return isSeated(mySeat) && !deskTaken && !decorating;
}

export function canJoinFocus({
  isMe,
  theyFocus,
  canJoin,
  iFocus,
}: {
  isMe: boolean;
  theyFocus: boolean;
  canJoin: boolean;
  iFocus: boolean;
}): boolean {
  return !isMe && theyFocus && canJoin && !iFocus;
}

export function canDecorate({ mySeat, canDecorate }: { mySeat: SeatState; canDecorate: boolean }): boolean {
  return (isSeated(mySeat) || isAway(mySeat)) && canDecorate;
}

export function showDeskBar({ mySeat, deskTaken }: { mySeat: SeatState; deskTaken: boolean }): boolean {
  return holdsDesk(mySeat) || deskTaken;
}

export function deskBarActions(input: {
  mySeat: SeatState;
  deskTaken: boolean;
  focusing: boolean;
  focusOn: boolean;
  decorating: boolean;
  canDecorate: boolean;
}): DeskBarAction[] {
  const { mySeat, deskTaken, focusing, focusOn, decorating } = input;
  const out: DeskBarAction[] = [];
  if (!deskTaken) {
    if (isAway(mySeat)) out.push("step");
    if (holdsDesk(mySeat) && focusing) out.push("focus_end");
    else if (isSeated(mySeat) && focusOn) out.push("focus");
  }
  if (input.canDecorate) out.push(decorating ? "done_decorating" : "decorate");
  if (!deskTaken && holdsDesk(mySeat)) out.push("leave");
  return out;
}

export type Rect = { x: number; y: number; width: number; height: number };

export function rectsOverlap(a: Rect, b: Rect): boolean {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
