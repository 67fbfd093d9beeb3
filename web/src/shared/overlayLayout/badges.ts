// Unread-count badges drawn over the grip and over a chat author's figure.

import { bottom, right } from "./geometry";
import type { LayoutItem, Rect } from "./records";

const BADGE_H = 16;

/** The count as a badge shows it. */
export function badgeLabel(count: number): string {
  return count > 99 ? "99+" : String(count);
}

export function badgeWidth(label: string): number {
  return Math.max(BADGE_H, 8 + 6 * Array.from(label).length);
}

export function gripBadgeRect(grip: Rect, label: string): Rect {
  const w = badgeWidth(label);
  return { x: right(grip) + 8 - w, y: grip.y - 8, w, h: BADGE_H };
}

export function senderBadgeRect(item: Pick<LayoutItem, "kind" | "x" | "y" | "w" | "h">, label: string): Rect {
  const w = badgeWidth(label);
  const head = item.kind === "head";
  const inset = (head ? 0.55 : 0.7) * w;
  return { x: right(item) - inset, y: head ? item.y - 4 : bottom(item) - BADGE_H + 2, w, h: BADGE_H };
}
