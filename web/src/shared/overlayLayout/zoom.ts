// The user's overlay zoom. The native side will not make the overlay larger
// than 900 × 600, so the zoom is capped by what still fits.

import { finishLayout } from "./finish";
import type { Align, Dock, OverlayLayout, Rect } from "./records";

export const ZOOM_MIN = 0.7;
export const ZOOM_MAX = 2;
const WINDOW_LIMIT_W = 900;
const WINDOW_LIMIT_H = 600;
const WHEEL_RATE = 0.01;

function round2(value: number): number {
  return Math.round(value * 100) / 100;
}

type Sized = Pick<OverlayLayout, "width" | "height">;

export function clampZoom(zoom: number, layout: Sized): number {
  const fit = Math.min(WINDOW_LIMIT_W / Math.max(1, layout.width), WINDOW_LIMIT_H / Math.max(1, layout.height));
  const upper = Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, fit));
  const z = Number.isFinite(zoom) ? zoom : 1;
  return round2(Math.min(upper, Math.max(ZOOM_MIN, z)));
}

export function zoomFromStorage(text: string | null | undefined): number {
  if (text === null || text === undefined || text.trim() === "") return 1;
  const value = Number(text);
  return Number.isFinite(value) && value >= ZOOM_MIN && value <= ZOOM_MAX ? value : 1;
}

export interface ZoomDrag {
  zoom0: number;
  /** Pointer movement on screen since the drag began. */
  dx: number;
  dy: number;
  /** The unzoomed layout. */
  base: Sized;
  align: Align;
  dock: Dock;
}

/** Dragging the chevron away from the anchored corner enlarges. */
export function zoomByDrag({ zoom0, dx, dy, base, align, dock }: ZoomDrag): number {
  const dirX = align === "right" ? -1 : 1;
  const dirY = dock === "up" ? -1 : 1;
  const w = Math.max(1, base.width);
  const h = Math.max(1, base.height);
  return clampZoom(zoom0 + (dirX * dx * w + dirY * dy * h) / (w * w + h * h), base);
}

export function zoomByWheel(zoom: number, deltaY: number, layout: Sized): number {
  return clampZoom(zoom * Math.exp(-deltaY * WHEEL_RATE), layout);
}

function scaled<T extends Rect>(r: T, z: number): T {
  const out = Object.assign({}, r);
  out.x = r.x * z;
  out.y = r.y * z;
  out.w = r.w * z;
  out.h = r.h * z;
  return out;
}

function scaleShared(layout: OverlayLayout, z: number): OverlayLayout {
  return {
    ...layout,
    items: layout.items.map((i) => scaled(i, z)),
    chip: layout.chip && scaled(layout.chip, z),
    panels: layout.panels.map((p) => ({
      ...p,
      rect: scaled(p.rect, z),
      ...(p.anchorX !== undefined ? { anchorX: p.anchorX * z } : {}),
    })),
    pill: layout.pill && scaled(layout.pill, z),
    box: scaled(layout.box, z),
    bubbles: layout.bubbles.map((b) => ({ ...scaled(b, z), ...(b.close ? { close: scaled(b.close, z) } : {}) })),
  };
}

/** Keeps the grip and chevron of a desk at their own size, 14 from the content. */
const DESK_GRIP_OFFSET = 14;
const CHEVRON_LIFT = 28;
const CHEVRON_MIN = 5;

export function applyZoom(layout: OverlayLayout, zoom: number): OverlayLayout {
  if (zoom === 1) return layout;
  const z = zoom;
  const common = scaleShared(layout, z);
  if (layout.mode === "bar" || layout.mode === "stack") {
    return finishLayout({
      ...common,
      width: Math.ceil(layout.width * z),
      height: Math.ceil(layout.height * z),
      actions: layout.actions.map((a) => scaled(a, z)),
      grip: scaled(layout.grip, z),
      label: layout.label && scaled(layout.label, z),
    });
  }

  const g = layout.grip;
  const grip: Rect = {
    ...g,
    x: (g.x - DESK_GRIP_OFFSET) * z + DESK_GRIP_OFFSET,
    y: Math.max(0, (g.y + g.h / 2) * z - g.h / 2),
  };
  let chevron: Rect | null = null;
  if (layout.chevron) {
    const c = layout.chevron;
    // A chevron on the grip's side (its centre right of the grip's left
    // edge) stays flush with the grip; the other one scales with the content.
    const withGrip = c.x + c.w / 2 > g.x;
    const x = withGrip ? grip.x + grip.w - c.w : c.x * z;
    const y = (c.y + CHEVRON_LIFT) * z - CHEVRON_LIFT - 2;
    chevron = { ...c, x: Math.max(CHEVRON_MIN, x), y: Math.max(CHEVRON_MIN, y) };
  }
  const width = Math.ceil(Math.max(layout.width * z, grip.x + grip.w + 7, chevron ? chevron.x + chevron.w + 5 : 0));
  const height = Math.ceil(Math.max(layout.height * z, grip.y + grip.h + 7));
  return finishLayout({ ...common, width, height, grip, chevron, label: null });
}
