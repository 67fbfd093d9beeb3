// Which messages carry the per-message menu, and what it says. A message
// menu reports the line or hides its author; the backend keeps both.

import type { ChatLine } from "../../shared/snapshot";

/** How long the thanks stays before the menu closes by itself. */
export const THANKS_CLOSE_MS = 1800;
/** Marks the menus' "…" triggers, so the menu's outside-press checks let them toggle it. */
export const MSG_MORE_ATTR = "data-msg-more";
export const MSG_MORE_SELECTOR = `[${MSG_MORE_ATTR}]`;

export type MessageMenuView = "menu" | "confirm";
export type MessageMenuAction = "idle" | "busy" | "thanks";

/** Another person's ordinary message with a known author. */
export function hasMessageMenu(line: Pick<ChatLine, "kind" | "authorId">, myId: string | null): boolean {
  return line.kind === "chat" && line.authorId !== null && line.authorId !== "" && line.authorId !== myId;
}

/** The name up to its first white space; null when nothing is left. */
export function firstName(name: string | null | undefined): string | null {
  const first = (name ?? "").trim().split(/\s+/)[0] ?? "";
  return first === "" ? null : first;
}

export const MESSAGE_MENU_TEXTS = {
  label: "Message options",
  trigger: (name: string | null) => (name ? `More options for ${name}'s message` : "More options for this message"),
  report: "Report message",
  hideMessages: (first: string | null) => (first ? `Hide ${first}'s messages` : "Hide their messages"),
  hidePerson: (first: string | null) => (first ? `Hide ${first}` : "Hide them"),
  confirm: "Report this message?",
  cancel: "Cancel",
  confirmReport: "Report",
  thanksTitle: "Thanks, we got it",
  thanksText: (first: string | null) => `A person reads every report. ${first ?? "They"} won't be told who sent it.`,
  failed: "Something went wrong. Try again.",
} as const;
