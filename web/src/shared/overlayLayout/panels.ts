// Pop-up panels (card, menu, toast, quick reply, mini chat) open inside the overlay's
// own window, so the window grows to hold them on the side away from its
// anchored corner.

import { finishLayout } from "./finish";
import { bottom, centreX, clampLow, right, shiftLayout } from "./geometry";
import type { Align, Dock, OverlayLayout, PanelKind, PlacedPanel, Rect } from "./records";

export interface PanelRequest {
  kind: PanelKind;
  w: number;
  h: number;
  /** Window x the panel should centre on. */
  anchorX?: number;
  /** Top of what the panel points at. */
  anchorY?: number;
}

const PANEL_GAP = 6;
const DESK_EDGE = 8;
const BAR_EDGE = 14;
const STACK_MARGIN = 14;

function widest(requests: readonly PanelRequest[]): number {
  return Math.max(...requests.map((r) => r.w));
}

function panel(req: PanelRequest, rect: Rect, anchorX?: number): PlacedPanel {
  return anchorX === undefined ? { kind: req.kind, rect } : { kind: req.kind, rect, anchorX };
}

/** Tops of panels stacked upward from `line`, the first request lowest. */
function stackUp(requests: readonly PanelRequest[], line: number): number[] {
  let edge = line;
  return requests.map((r) => {
    const y = edge - r.h;
    edge = y - PANEL_GAP;
    return y;
  });
}

function stackDown(requests: readonly PanelRequest[], line: number): number[] {
  let edge = line;
  return requests.map((r) => {
    const y = edge;
    edge = y + r.h + PANEL_GAP;
    return y;
  });
}

function placeDesk(layout: OverlayLayout, requests: readonly PanelRequest[], dock: Dock, align: Align): OverlayLayout {
  const width = Math.max(layout.width, Math.ceil(widest(requests) + 2 * DESK_EDGE));
  const shiftX = align === "right" ? width - layout.width : 0;
  const stackHeight = requests.reduce((sum, r) => sum + r.h, 0) + PANEL_GAP * requests.length;
  let growTop = 0;
  let tops: number[];
  let height: number;
  if (dock === "up") {
    const reference = Math.max(0, Math.min(...requests.map((r) => r.anchorY ?? 0)));
    growTop = Math.max(0, stackHeight - reference);
    tops = stackUp(requests, reference + growTop - PANEL_GAP);
    height = layout.height + growTop;
  } else {
    tops = stackDown(requests, layout.height + PANEL_GAP);
    height = layout.height + stackHeight;
  }
  const panels = requests.map((r, i) => {
    const y = tops[i]!;
    if (r.anchorX === undefined) {
      const x = align === "right" ? width - DESK_EDGE - r.w : DESK_EDGE;
      return panel(r, { x, y, w: r.w, h: r.h });
    }
    const anchorX = r.anchorX + shiftX;
    return panel(r, { x: clampLow(anchorX - r.w / 2, DESK_EDGE, width - DESK_EDGE - r.w), y, w: r.w, h: r.h }, anchorX);
  });
  const shifted = shiftLayout(layout, shiftX, growTop);
  return finishLayout({ ...shifted, width, height, panels: [...shifted.panels, ...panels] });
}

function placeBar(
  layout: OverlayLayout,
  pill: Rect,
  requests: readonly PanelRequest[],
  dock: Dock,
  align: Align,
): OverlayLayout {
  const width = Math.max(layout.width, Math.ceil(widest(requests) + 2 * BAR_EDGE));
  const shiftX = align === "right" ? width - layout.width : 0;
  const tops = dock === "up" ? stackUp(requests, pill.y - PANEL_GAP) : stackDown(requests, bottom(pill) + PANEL_GAP);
  const highest = Math.min(...tops);
  const lowest = Math.max(...requests.map((r, i) => tops[i]! + r.h));
  const move = Math.max(0, BAR_EDGE - highest);
  const height = Math.max(layout.height + move, lowest + move + BAR_EDGE);
  const panels = requests.map((r, i) => {
    const anchorX = (r.anchorX ?? centreX(pill)) + shiftX;
    const x = clampLow(anchorX - r.w / 2, BAR_EDGE, width - BAR_EDGE - r.w);
    return panel(r, { x, y: tops[i]! + move, w: r.w, h: r.h }, anchorX);
  });
  const shifted = shiftLayout(layout, shiftX, move);
  return finishLayout({ ...shifted, width, height, panels: [...shifted.panels, ...panels] });
}

function placeStack(
  layout: OverlayLayout,
  pill: Rect,
  requests: readonly PanelRequest[],
  dock: Dock,
  align: Align,
): OverlayLayout {
  const stackHeight = requests.reduce((sum, r) => sum + r.h, 0) + PANEL_GAP * (requests.length - 1);
  const width = Math.max(layout.width, Math.ceil(2 * STACK_MARGIN + pill.w + PANEL_GAP + widest(requests)));
  const height = Math.max(layout.height, Math.ceil(stackHeight + 2 * STACK_MARGIN));
  const shiftX = align === "right" ? width - layout.width : 0;
  const shiftY = dock === "up" ? height - layout.height : 0;
  const moved: Rect = { ...pill, x: pill.x + shiftX, y: pill.y + shiftY };
  const tops = dock === "up" ? stackUp(requests, bottom(moved)) : stackDown(requests, moved.y);
  const panels = requests.map((r, i) => {
    const x = align === "right" ? moved.x - PANEL_GAP - r.w : right(moved) + PANEL_GAP;
    return panel(r, { x, y: tops[i]!, w: r.w, h: r.h }, r.anchorX === undefined ? undefined : r.anchorX + shiftX);
  });
  const shifted = shiftLayout(layout, shiftX, shiftY);
  return finishLayout({ ...shifted, width, height, panels: [...shifted.panels, ...panels] });
}

export function placePanels(
  layout: OverlayLayout,
  requests: readonly PanelRequest[],
  dock: Dock,
  align: Align,
): OverlayLayout {
  if (requests.length === 0) return layout;
  if (layout.mode === "bar" && layout.pill) return placeBar(layout, layout.pill, requests, dock, align);
  if (layout.mode === "stack" && layout.pill) return placeStack(layout, layout.pill, requests, dock, align);
  return placeDesk(layout, requests, dock, align);
}
