// The three small state machines that follow a quick action from the click
// until the engine's result (and the undo window after it): a cheer, a tap
// ("on it", a wave, a cheer) and a typed reply. Pure: the overlay's and the
// panel's hooks feed them snapshots and ticks.

import type { OverlayResult } from "../snapshot";
import { QUICK_ACTION } from "../statusWords";

/** Which of a buddy's two texts a reply answers. */
export type ReplyTarget = "stuck" | "status";

export const CHEER_FAILED = "Could not cheer. Try again.";
export const SEND_FAILED = "Could not send. Try again.";
export const UNDO_FAILED = "Could not undo. Try again.";

// ---- cheer -------------------------------------------------------------

export interface CheerState {
  userId: string;
  shown: boolean;
  before: boolean;
  pending: boolean;
  requestId: string;
  error: string | null;
}

/** Whether the buddy's cheer is on as far as this view knows. */
export function cheerShown(
  state: CheerState | null,
  userId: string,
  cheeredUsers: readonly string[] | undefined,
): boolean {
  if (state && state.userId === userId) return state.shown;
  // A cheer made elsewhere (the main window, the panel) reaches us only
  // through the snapshot; starting from it keeps a click from silently
  // removing that cheer.
  return (cheeredUsers ?? []).includes(userId);
}

export function cheerClick(
  state: CheerState | null,
  userId: string,
  requestId: string,
  cheeredUsers: readonly string[] | undefined,
): { cheer: CheerState; startsTap: boolean } {
  const before = cheerShown(state, userId, cheeredUsers);
  const shown = !before;
  return { cheer: { userId, shown, before, pending: true, requestId, error: null }, startsTap: shown };
}

export function cheerResult(state: CheerState | null, result: OverlayResult | null | undefined): CheerState | null {
  if (!state || !result || result.requestId !== state.requestId) return state;
  if (result.kind === "cheer" && state.pending) {
    if (result.ok) return { ...state, shown: result.cheered ?? state.shown, pending: false };
    return { ...state, shown: state.before, pending: false, error: result.message || CHEER_FAILED };
  }
  if (result.kind === "undo" && result.ok && result.cheered !== undefined && state.shown !== result.cheered) {
    return { ...state, shown: result.cheered };
  }
  return state;
}

// ---- tap ---------------------------------------------------------------

export type TapKind = "cheer" | "on_it" | "wave";
export type TapPhase = "sending" | "done" | "failed" | "undoing";

export interface TapState {
  kind: TapKind;
  userId: string;
  requestId: string;
  phase: TapPhase;
  left: number;
  error: string | null;
}

export const TAPPED_WORDS: Readonly<Record<TapKind, string>> = {
  cheer: "Cheered",
  on_it: "You're on it",
  wave: "Waved",
};

export function tapStart(kind: TapKind, userId: string, requestId: string): TapState {
  return { kind, userId, requestId, phase: "sending", left: QUICK_ACTION.undoSeconds, error: null };
}

export function tapTick(tap: TapState | null): TapState | null {
  if (!tap || tap.phase === "failed" || tap.phase === "undoing" || tap.left <= 0) return tap;
  return { ...tap, left: tap.left - 1 };
}

/** null ends the tap. */
export function tapResult(tap: TapState | null, result: OverlayResult | null | undefined): TapState | null {
  if (!tap || !result || result.requestId !== tap.requestId) return tap;
  if (tap.phase === "sending" && result.kind !== "undo") {
    if (!result.ok) return { ...tap, phase: "failed", error: result.message || SEND_FAILED };
    if (tap.kind === "cheer" && result.cheered === false) return null;
    return { ...tap, phase: "done" };
  }
  if (tap.phase === "undoing" && result.kind === "undo") {
    return result.ok ? null : { ...tap, phase: "done", error: result.message || UNDO_FAILED };
  }
  return tap;
}

export function canUndo(tap: TapState | null): boolean {
  return tap !== null && tap.phase === "done";
}

export function tapUndo(tap: TapState): TapState {
  return tap.phase === "done" ? { ...tap, phase: "undoing", error: null } : tap;
}

/** The tap's undo window ran out: the tap ends and its pop-up closes. */
export function tapExpired(tap: TapState | null): boolean {
  return tap !== null && tap.phase === "done" && tap.left <= 0;
}

export function undoLabel(tap: TapState): string {
  return tap.phase === "undoing" ? "Undoing…" : `Undo · ${tap.left}`;
}

// ---- reply -------------------------------------------------------------

export type ReplyPhase = "typing" | "sending" | "sent" | "failed";

export interface ReplyState {
  userId: string;
  target: ReplyTarget;
  text: string;
  phase: ReplyPhase;
  error: string | null;
  requestId: string;
  /** Where the field is: the mini chat keeps it open for the next line. */
  surface: ReplySurface;
}

export type ReplySurface = "card" | "quick" | "chat";

export function replyOpen(userId: string, target: ReplyTarget, surface: ReplySurface = "card"): ReplyState {
  return { userId, target, text: "", phase: "typing", error: null, requestId: "", surface };
}

export function replyType(reply: ReplyState, text: string): ReplyState {
  if (reply.phase === "sending" || reply.phase === "sent") return reply;
  return { ...reply, text, phase: "typing", error: null };
}

/** The text a send would carry, or null when there is nothing to send. */
export function replyText(text: string): string | null {
  const trimmed = text.trim().slice(0, QUICK_ACTION.replyMax);
  return trimmed === "" ? null : trimmed;
}

export function replySend(reply: ReplyState, text: string, requestId: string): ReplyState | null {
  const body = replyText(text);
  if (body === null || reply.phase === "sending") return null;
  return { ...reply, text: body, phase: "sending", error: null, requestId };
}

export function replyResult(reply: ReplyState | null, result: OverlayResult | null | undefined): ReplyState | null {
  if (!reply || !result || reply.phase !== "sending" || result.requestId !== reply.requestId) return reply;
  if (!result.ok) return { ...reply, phase: "failed", error: result.message || SEND_FAILED };
  return reply.surface === "chat"
    ? { ...reply, phase: "typing", text: "", requestId: "" }
    : { ...reply, phase: "sent" };
}

/** While typing (or after a failure) the overlay needs the keyboard. */
export function wantsKeyFocus(reply: ReplyState | null): boolean {
  return reply !== null && (reply.phase === "typing" || reply.phase === "failed");
}
