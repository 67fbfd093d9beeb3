// The chat notice: a bubble previewing the newest unread line beside its
// author, or beside the chip or grip when the author is not on screen. It
// may grow the window, never cover another figure or bubble when avoidable.

import { finishLayout } from "./finish";
import { bottom, centreX, centreY, clampLow, overlaps, right, shiftLayout } from "./geometry";
import type { Align, Dock, LayoutNotice, OverlayLayout, Rect, StatusBubble } from "./records";

const NOTICE_MAX_W = 232;
const NOTICE_GAP = 4;
const CHARS_PER_LINE = 26;
const LINE_H = 14;
const NOTICE_PAD = 10;
const MAX_LINES = 8;
const NOTICE_MIN_H = 30;
const DISMISS = 28;

// The same notice is measured on every render while it shows.
let measured: { text: string; height: number } | null = null;

export function noticeHeight(text: string): number {
  if (measured?.text === text) return measured.height;
  const chars = Array.from(text.replace(/\s+/g, " ").trim()).length;
  const lines = Math.min(MAX_LINES, Math.max(1, Math.ceil(chars / CHARS_PER_LINE)));
  const height = Math.max(NOTICE_MIN_H, lines * LINE_H + NOTICE_PAD);
  measured = { text, height };
  return height;
}

interface Anchor {
  rect: Rect;
  buddyIndex: number;
}

function noticeAnchor(layout: OverlayLayout, notice: LayoutNotice): Anchor {
  if (notice.buddyIndex !== null) {
    const figure = layout.items.find((i) => i.buddyIndex === notice.buddyIndex);
    if (figure) return { rect: figure, buddyIndex: figure.buddyIndex };
  }
  return { rect: layout.chip ?? layout.grip, buddyIndex: -1 };
}

function centredX(anchor: Rect, w: number, windowWidth: number): number {
  return clampLow(centreX(anchor) - w / 2, 0, windowWidth - w);
}

/**
 * Adds the notice as the last bubble. Anything left of or above the window
 * pushes the whole layout right and down so nothing is cut off.
 */
export function insertNotice(layout: OverlayLayout, rect: Rect, buddyIndex: number): OverlayLayout {
  const dx = Math.max(0, -rect.x);
  const dy = Math.max(0, -rect.y);
  const shifted = shiftLayout(layout, dx, dy);
  const x = rect.x + dx;
  const y = rect.y + dy;
  const bubble: StatusBubble = {
    buddyIndex,
    x,
    y,
    w: rect.w,
    h: rect.h,
    notice: true,
    close: { x: x + rect.w - DISMISS, y, w: DISMISS, h: DISMISS },
  };
  return finishLayout({
    ...shifted,
    width: Math.max(layout.width + dx, Math.ceil(x + rect.w)),
    height: Math.max(layout.height + dy, Math.ceil(y + rect.h)),
    bubbles: [...shifted.bubbles, bubble],
  });
}

/** Desk style: `bubbles` are the status bubbles the notice must avoid. */
export function placeNotice(
  layout: OverlayLayout,
  bubbles: readonly StatusBubble[],
  notice: LayoutNotice,
): OverlayLayout {
  const anchor = noticeAnchor(layout, notice);
  const kept = anchor.buddyIndex >= 0 ? bubbles.filter((b) => b.buddyIndex !== anchor.buddyIndex) : [...bubbles];
  const w = Math.min(NOTICE_MAX_W, layout.width - 8);
  const h = noticeHeight(notice.text);
  const x = centredX(anchor.rect, w, layout.width);
  const obstacles: Rect[] = [...layout.items, ...(layout.chip ? [layout.chip] : []), layout.grip, ...kept];
  const at = (y: number): Rect => ({ x, y, w, h });
  const free = (r: Rect) => !obstacles.some((o) => overlaps(r, o));

  const aboveY = anchor.rect.y - NOTICE_GAP - h;
  const belowY = bottom(anchor.rect) + NOTICE_GAP;
  let rect: Rect;
  if (aboveY >= 0 && free(at(aboveY))) {
    rect = at(aboveY);
  } else if (belowY + h <= layout.height && free(at(belowY))) {
    rect = at(belowY);
  } else {
    rect = at(aboveY);
    for (let step = 0; step <= obstacles.length; step++) {
      const hit = obstacles.filter((o) => overlaps(rect, o));
      if (hit.length === 0) break;
      const highest = Math.min(...hit.map((o) => o.y));
      rect = at(highest - NOTICE_GAP - h);
    }
  }
  return insertNotice({ ...layout, bubbles: kept }, rect, anchor.buddyIndex);
}

/** Bar and stack: the notice is the only bubble there. */
export function placeNoticeOnPill(
  layout: OverlayLayout,
  notice: LayoutNotice,
  dock: Dock,
  align: Align,
  style: "bar" | "stack",
): OverlayLayout {
  const anchor = noticeAnchor(layout, notice);
  const pill = layout.pill ?? layout.box;
  const h = noticeHeight(notice.text);
  let rect: Rect;
  if (style === "stack") {
    const w = NOTICE_MAX_W;
    const x = align === "left" ? right(pill) + NOTICE_GAP : pill.x - NOTICE_GAP - w;
    const y = clampLow(centreY(anchor.rect) - h / 2, 0, Math.max(0, layout.height - h));
    rect = { x, y, w, h };
  } else {
    const w = Math.min(NOTICE_MAX_W, layout.width - 8);
    const x = centredX(anchor.rect, w, layout.width);
    const above: Rect = { x, y: pill.y - NOTICE_GAP - h, w, h };
    const below: Rect = { x, y: bottom(pill) + NOTICE_GAP, w, h };
    const [preferred, other] = dock === "up" ? [above, below] : [below, above];
    const fits = (r: Rect) => r.x >= 0 && r.y >= 0 && right(r) <= layout.width && bottom(r) <= layout.height;
    rect = fits(preferred) || !fits(other) ? preferred : other;
  }
  return insertNotice({ ...layout, bubbles: [] }, rect, anchor.buddyIndex);
}
