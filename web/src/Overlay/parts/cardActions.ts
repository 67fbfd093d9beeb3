// What a buddy's card and quick reply offer, by the buddy's status and the
// user's own seat: the buttons, the chips, the suggestions, the state pill.

import type { Buddy, SeatState } from "../../shared/snapshot";
import { awayText, justSat, pillWord, toneOf } from "../../shared/statusWords";
import type { ReplyTarget } from "../../shared/quickActions/quickActions";

export type CardAction = "join_focus" | "wave" | "on_it" | "cheer" | "reply" | "poke";

export interface CardButton {
  action: CardAction;
  primary: boolean;
}

export interface CardContext {
  /** The user holds a desk (seated or away). */
  holdsDesk: boolean;
  mySeat: SeatState;
  /** The user's own focus session runs. */
  iFocus: boolean;
  quiet: boolean;
  now: number;
}

export const ACTION_LABELS: Readonly<Record<CardAction, string>> = {
  join_focus: "Join focus",
  wave: "Wave",
  on_it: "On it",
  cheer: "Cheer",
  reply: "Reply",
  poke: "Poke",
};

/** Someone else who sat down in the last few minutes and is at work. */
export function justSatDown(buddy: Buddy, ctx: Pick<CardContext, "quiet" | "now">): boolean {
  return !buddy.isMe && buddy.status === "working" && !ctx.quiet && justSat(buddy, ctx.now);
}

export function cardActions(buddy: Buddy, ctx: CardContext): CardButton[] {
  const holds = ctx.holdsDesk && !buddy.isMe;
  const canJoin = ctx.mySeat === "seated" && !ctx.iFocus;
  const b = (action: CardAction, primary: boolean): CardButton => ({ action, primary });
  switch (buddy.status) {
    case "working":
      if (buddy.focusing && canJoin) return [b("join_focus", true), b("reply", false)];
      if (justSatDown(buddy, ctx) && holds) return [b("wave", true)];
      return [b("poke", false), b("reply", false)];
    case "needs_hand":
      return holds ? [b("on_it", true), b("reply", false)] : [b("reply", true)];
    case "celebrating":
      return holds ? [b("cheer", true), b("reply", false)] : [b("reply", true)];
    case "away":
      return [b("poke", false)];
  }
}

export function replyTargetOf(buddy: Pick<Buddy, "status">): ReplyTarget | null {
  if (buddy.status === "needs_hand") return "stuck";
  if (buddy.status === "celebrating" || buddy.status === "working") return "status";
  return null;
}

/** Chips that fill the card's reply field. */
export function replySuggestions(buddy: Pick<Buddy, "status">): string[] {
  if (buddy.status === "needs_hand") return ["Hit this too", "Want to pair?", "What've you tried?"];
  if (buddy.status === "celebrating") return ["Congrats!", "How did you do it?"];
  return ["Hit this too", "Want to pair?"];
}

export type QuickChip = { kind: "action"; action: "on_it" | "cheer"; label: string } | { kind: "text"; label: string };

/** The quick reply's chips: an action chip acts at once, a text chip is sent at once. */
export function quickChips(buddy: Pick<Buddy, "status" | "isMe">, holdsDesk: boolean): QuickChip[] {
  const holds = holdsDesk && !buddy.isMe;
  const text = (label: string): QuickChip => ({ kind: "text", label });
  if (buddy.status === "needs_hand") {
    return [
      ...(holds ? [{ kind: "action", action: "on_it", label: "On it" } as const] : []),
      text("Want to pair?"),
      text("Hit this too"),
      text("What've you tried?"),
    ];
  }
  if (buddy.status === "celebrating") {
    return [
      ...(holds ? [{ kind: "action", action: "cheer", label: "Cheer" } as const] : []),
      text("Congrats!"),
      text("How did you do it?"),
    ];
  }
  return [];
}

/** The card band's pill: "Away {n} min", "Working", or the capitals word. */
export function cardPill(buddy: Buddy, now: number, focusMinutesLeft: number | null): string {
  const tone = toneOf(buddy);
  if (tone === "away") return awayText(buddy.awaySince, now);
  if (tone === "working") return "Working";
  return pillWord(buddy, focusMinutesLeft);
}

export function openPersonView(buddy: Pick<Buddy, "status">): "stuck" | "status" {
  return buddy.status === "needs_hand" ? "stuck" : "status";
}
