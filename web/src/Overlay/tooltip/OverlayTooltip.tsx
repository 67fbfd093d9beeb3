// The overlay's own tooltip for a hovered figure or the overflow chip. It is
// placed by hand because the window is only as big as the overlay: the tip
// must fit inside it, beside the stack or above or below the figures.

import { useLayoutEffect, useRef, useState } from "react";
import { sizeMetrics, type Align, type Dock, type LayoutHit, type OverlayLayout } from "../../shared/overlayLayout";
import type { Buddy, OverlayStyleName } from "../../shared/snapshot";
import { NameTag } from "../../shared/NameTag";
import { TIP_TAG_WIDTH, tipAnchor, tipContent, tipMaxWidth, tipPlace } from "./tooltipPlace";
import "./tooltip.css";

export interface OverlayTooltipProps {
  /** The hovered hit, or null while nothing is hovered or a pop-up or toast shows. */
  hit: LayoutHit | null;
  placed: OverlayLayout;
  style: OverlayStyleName;
  dock: Dock;
  align: Align;
  zoom: number;
  shown: readonly Buddy[];
  now: number;
}

export function OverlayTooltip({ hit, placed, style, dock, align, zoom, shown, now }: OverlayTooltipProps) {
  const content = tipContent(hit ?? undefined, style, shown, now);
  const element = useRef<HTMLDivElement>(null);
  const [measured, setMeasured] = useState({ w: 0, h: 0 });
  // Measures after every drawing; it sets state only when the size changed.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  useLayoutEffect(() => {
    const el = element.current;
    if (!el) return;
    const w = el.offsetWidth;
    const h = el.offsetHeight;
    if (w !== measured.w || h !== measured.h) setMeasured({ w, h });
  });
  if (!hit || !content) return null;

  const { anchor, bubble } = tipAnchor(hit, placed);
  const window = { width: placed.width, height: placed.height };
  const tagWidth = content.kind === "tag" ? TIP_TAG_WIDTH : null;
  const tip = { w: tagWidth ?? measured.w, h: measured.h };
  const { x, y } = tipPlace({
    anchor,
    bubble,
    deskFigure: hit.kind === "item",
    tip,
    window,
    style,
    dock,
    align,
    deskGap: sizeMetrics(placed.size).tipGap * zoom,
  });
  return (
    <div
      ref={element}
      role="tooltip"
      className={`overlay-tip is-${content.kind}`}
      data-testid="overlay-tooltip"
      style={{ left: x, top: y, maxWidth: tipMaxWidth({ anchor, window, style, align }), width: tagWidth ?? undefined }}
    >
      {content.kind === "tag" ? <NameTag tag={content.tag} /> : content.text}
    </div>
  );
}
