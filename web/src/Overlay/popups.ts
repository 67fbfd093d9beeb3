// Which pop-up is open: a buddy's card (or quick reply), the menu, the ask form.

import type { ReplyTarget } from "../shared/quickActions/quickActions";

export type CardKind = "card" | "quick";

export interface PopupState {
  /** The user id whose card or quick reply is open. */
  card: string | null;
  menu: boolean;
  cardKind: CardKind;
  /** A bar or stack card opened by a click stays when the pointer wanders. */
  pinned: boolean;
  /** The today item whose ask-for-help form is open. */
  askId: string | null;
  /** What a quick reply answers. */
  quickTarget: ReplyTarget | null;
  /** The chat notice a mini chat was opened from. */
  miniChat: { userId: string; lineId: string } | null;
}

export const CLOSED: PopupState = Object.freeze({
  card: null,
  menu: false,
  cardKind: "card",
  pinned: false,
  askId: null,
  quickTarget: null,
  miniChat: null,
}) as PopupState;

export function anyOpen(p: PopupState): boolean {
  return p.card !== null || p.menu || p.miniChat !== null;
}

export function openCard(userId: string, pinned: boolean, askId: string | null = null): PopupState {
  return { ...CLOSED, card: userId, cardKind: "card", pinned, askId };
}

export function openQuick(userId: string, target: ReplyTarget): PopupState {
  return { ...CLOSED, card: userId, cardKind: "quick", quickTarget: target };
}
