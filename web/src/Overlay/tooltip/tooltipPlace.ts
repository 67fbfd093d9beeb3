// What the overlay's tooltip says for the hovered hit and where it sits.

import type { Align, Dock, LayoutHit, OverlayLayout, Rect } from "../../shared/overlayLayout";
import { buddyTag, type NameTag } from "../../shared/nameTags";
import type { Buddy, OverlayStyleName } from "../../shared/snapshot";
import { displayName, stuckTip, toneStyle } from "../../shared/statusWords";

export const TIP_EDGE_MARGIN = 4;
export const TIP_GAP = 8;
export const TIP_STACK_GAP = 14;
export const TIP_MAX_WIDTH = 240;
export const TIP_TAG_WIDTH = 150;

export type TipContent =
  { kind: "stuck"; text: string } | { kind: "tag"; tag: NameTag } | { kind: "chip"; text: string };

/** The people the chip stands for, then how they are doing. */
export function chipTipText(hidden: readonly Buddy[]): string {
  const labels = [...new Set(hidden.map((b) => toneStyle(b).label.toLowerCase()))];
  return `${hidden.map(displayName).join(", ")} · ${labels.join(", ")}`;
}

export function tipContent(
  hit: LayoutHit | undefined,
  style: OverlayStyleName,
  shown: readonly Buddy[],
  now: number,
): TipContent | null {
  if (!hit) return null;
  if (hit.kind === "chip") {
    const hidden = hit.chip.buddyIndexes.flatMap((i) => (shown[i] ? [shown[i]] : []));
    return hidden.length > 0 ? { kind: "chip", text: chipTipText(hidden) } : null;
  }
  if (hit.kind !== "item" || style !== "desk") return null;
  const buddy = shown[hit.buddyIndex];
  if (!buddy) return null;
  return buddy.status === "needs_hand"
    ? { kind: "stuck", text: stuckTip(buddy) }
    : { kind: "tag", tag: buddyTag(buddy, now) };
}

export interface TipPlaceInput {
  anchor: Rect;
  /** A desk figure's bubble, which the tip clears when it has to go above. */
  bubble: Rect | null;
  deskFigure: boolean;
  tip: { w: number; h: number };
  window: { width: number; height: number };
  style: OverlayStyleName;
  dock: Dock;
  align: Align;
  /** The desk size's tip gap, already multiplied by the zoom. */
  deskGap: number;
}

export function tipMaxWidth({
  anchor,
  window,
  style,
  align,
}: Pick<TipPlaceInput, "anchor" | "window" | "style" | "align">): number {
  if (style === "stack") {
    const room = align === "right" ? anchor.x : window.width - (anchor.x + anchor.w);
    return Math.max(0, room - 18);
  }
  return Math.max(0, Math.min(TIP_MAX_WIDTH, window.width - 2 * TIP_EDGE_MARGIN));
}

export function tipPlace(input: TipPlaceInput): { x: number; y: number } {
  const { anchor, tip, window, style } = input;
  let x: number;
  if (style === "stack") {
    // Beside the stack, on the side facing the screen.
    x = input.align === "right" ? anchor.x - TIP_STACK_GAP - tip.w : anchor.x + anchor.w + TIP_STACK_GAP;
  } else {
    x = anchor.x + anchor.w / 2 - tip.w / 2;
  }
  x = Math.max(TIP_EDGE_MARGIN, Math.min(x, window.width - TIP_EDGE_MARGIN - tip.w));

  let y: number;
  if (input.deskFigure) {
    const below = anchor.y + anchor.h + TIP_GAP;
    if (below + tip.h <= window.height) y = below;
    else {
      const top = (input.bubble ?? anchor).y - TIP_GAP - tip.h;
      y = Math.max(0, Math.min(top, window.height - tip.h));
    }
  } else if (style === "stack") {
    y = anchor.y + anchor.h / 2 - tip.h / 2;
  } else if (style === "bar" && input.dock === "down") {
    y = anchor.y + anchor.h + TIP_GAP;
  } else {
    y = anchor.y - (style === "bar" ? TIP_GAP : input.deskGap) - tip.h;
  }
  return { x, y };
}

/** The hit's anchor and, for a desk figure, its bubble, in the placed layout. */
export function tipAnchor(hit: LayoutHit, placed: OverlayLayout): { anchor: Rect; bubble: Rect | null } {
  if (hit.kind === "item") {
    const item = placed.items.find((i) => i.buddyIndex === hit.buddyIndex) ?? hit.rect;
    const bubble = placed.bubbles.find((b) => b.buddyIndex === hit.buddyIndex && !b.notice) ?? null;
    return { anchor: item, bubble };
  }
  if (hit.kind === "chip") return { anchor: placed.chip ?? hit.rect, bubble: null };
  return { anchor: hit.rect, bubble: null };
}
