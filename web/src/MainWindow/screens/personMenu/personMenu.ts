// The person menu's rules: which entries it offers in which state, their
// words, where the menu stands against its anchor, and how the arrow keys
// move over it. Pure; the scene's clock and the menu's state are passed in.

import type { BuddyStatus } from "../../../shared/snapshot";
import type { QuillmoorState } from "../../backend/peopleRecords";
import { MENU_TEXTS } from "./personMenuTexts";

export type MenuKey =
  | "sitHelp"
  | "sitReply"
  | "help"
  | "cheer"
  | "focusing"
  | "poke"
  | "throw"
  | "reply"
  | "quillmoor"
  | "profile"
  | "report";

export interface MenuItem {
  key: MenuKey;
  label: string;
  disabled: boolean;
  quiet: boolean;
}

/** Where the quillmoor entry stands: not asked yet, a call running, or its result. */
export type QuillmoorStep = "idle" | "sending" | "accepting" | "sent" | "linked";

export interface MenuState {
  name: string;
  status: BuddyStatus;
  seated: boolean;
  canPlay: boolean;
  focusing: boolean;
  /** The person's latest celebrating post, with whether the user cheered it (the optimistic state included). */
  celebratingPost: { cheered: boolean } | null;
  cheerPending: boolean;
  /** null while unread or when the read failed: no quillmoor entry. */
  relation: QuillmoorState | null;
  quillmoorStep: QuillmoorStep;
  pokeWaitMs: number;
}

/** "Poked · 3s" while the wait lasts, rounded up to whole seconds; the plain entry at 0. */
export function pokeLabel(name: string, waitMs: number): { label: string; waiting: boolean } {
  const seconds = Math.ceil(waitMs / 1000);
  return seconds > 0
    ? { label: MENU_TEXTS.poked(seconds), waiting: true }
    : { label: MENU_TEXTS.poke(name), waiting: false };
}

function quillmoorEntry(relation: QuillmoorState | null, step: QuillmoorStep): MenuItem | null {
  const item = (label: string, disabled: boolean): MenuItem => ({ key: "quillmoor", label, disabled, quiet: false });
  if (step === "sending") return item(MENU_TEXTS.sending, true);
  if (step === "accepting") return item(MENU_TEXTS.accepting, true);
  if (step === "sent") return item(MENU_TEXTS.requestSent, true);
  if (step === "linked") return item(MENU_TEXTS.rarederuzaNow, true);
  if (relation === "none") return item(MENU_TEXTS.addQuillmoor, false);
  if (relation === "request_sent") return item(MENU_TEXTS.requestSent, true);
  if (relation === "request_received") return item(MENU_TEXTS.acceptQuillmoor, false);
  return null;
}

export function personMenuItems(s: MenuState): MenuItem[] {
  const items: MenuItem[] = [];
  const add = (key: MenuKey, label: string, disabled = false, quiet = false) =>
    items.push({ key, label, disabled, quiet });
  const stuck = s.status === "needs_hand";
  if (!s.seated) add(stuck ? "sitHelp" : "sitReply", stuck ? MENU_TEXTS.sitHelp : MENU_TEXTS.sitReply);
  else {
    if (stuck) add("help", MENU_TEXTS.help(s.name));
    if (s.status === "celebrating" && s.celebratingPost) {
      const cheered = s.celebratingPost.cheered;
      add("cheer", cheered ? MENU_TEXTS.cheered : MENU_TEXTS.cheer(s.name), cheered || s.cheerPending);
    }
    const away = s.status === "away";
    if (s.canPlay && !away && s.focusing) add("focusing", MENU_TEXTS.focusing(s.name), true);
    if (s.canPlay && !away && !s.focusing) {
      const poke = pokeLabel(s.name, s.pokeWaitMs);
      add("poke", poke.label, poke.waiting);
      add("throw", MENU_TEXTS.throw);
    }
    add("reply", MENU_TEXTS.reply);
    const quillmoor = quillmoorEntry(s.relation, s.quillmoorStep);
    if (quillmoor) items.push(quillmoor);
  }
  add("profile", MENU_TEXTS.profile);
  add("report", MENU_TEXTS.report(s.name), false, true);
  return items;
}

export const MENU_EDGE_X = 140;
export const MENU_EDGE_Y = 8;

/** The menu's height before it is drawn. */
export function menuHeight(entries: number, hasError: boolean): number {
  return 66 + 34 * entries + 14 + (hasError ? 40 : 0);
}

export interface MenuAnchor {
  x: number;
  y: number;
  /** The anchor's lower edge, when known. */
  bottom: number | null;
}

/** The menu's centre x and top: above the anchor when it fits, else below it. */
export function menuPlacement(
  anchor: MenuAnchor,
  window: { width: number; height: number },
  entries: number,
  hasError: boolean,
): { x: number; top: number } {
  const height = menuHeight(entries, hasError);
  const x = Math.max(MENU_EDGE_X, Math.min(window.width - MENU_EDGE_X, anchor.x));
  const above = anchor.y - 10 - height;
  if (above >= MENU_EDGE_Y || anchor.bottom === null) return { x, top: Math.max(MENU_EDGE_Y, above) };
  return { x, top: Math.max(MENU_EDGE_Y, Math.min(anchor.bottom + 6, window.height - height - MENU_EDGE_Y)) };
}

/** The next enabled entry from `from` in a direction, wrapping round; -1 when none is enabled. */
export function nextEnabled(items: readonly Pick<MenuItem, "disabled">[], from: number, step: 1 | -1): number {
  const n = items.length;
  for (let i = 1; i <= n; i++) {
    const at = (((from + step * i) % n) + n) % n;
    if (!items[at]!.disabled) return at;
  }
  return -1;
}

/** The first (or last) enabled entry. */
export function edgeEnabled(items: readonly Pick<MenuItem, "disabled">[], last: boolean): number {
  return last ? nextEnabled(items, 0, -1) : nextEnabled(items, items.length - 1, 1);
}

/** The hover card's centre x: the figure's centre, 130 px from both edges. */
export const HOVER_EDGE_X = 130;
export function hoverCardX(figureCentre: number, windowWidth: number): number {
  return Math.max(HOVER_EDGE_X, Math.min(windowWidth - HOVER_EDGE_X, figureCentre));
}

/** The room info pop-over's left edge: at the button, between 12 px and width − 332 px. */
export function roomInfoLeft(buttonLeft: number, windowWidth: number): number {
  return Math.max(12, Math.min(windowWidth - 332, buttonLeft));
}
