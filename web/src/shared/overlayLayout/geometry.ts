// Small rectangle helpers shared by the layout steps.

import type { OverlayLayout, Rect } from "./records";

export function right(r: Rect): number {
  return r.x + r.w;
}

export function bottom(r: Rect): number {
  return r.y + r.h;
}

export function centreX(r: Rect): number {
  return r.x + r.w / 2;
}

export function centreY(r: Rect): number {
  return r.y + r.h / 2;
}

/** Touching edges do not count as overlapping. */
export function overlaps(a: Rect, b: Rect): boolean {
  return a.x < right(b) && b.x < right(a) && a.y < bottom(b) && b.y < bottom(a);
}

// Records of many shapes pass through here; copying with Object.assign stays
// fast where a spread would not, and keeps every field in its place.
export function moved<T extends Rect>(r: T, dx: number, dy: number): T {
  const out = Object.assign({}, r);
  out.x = r.x + dx;
  out.y = r.y + dy;
  return out;
}

/** Keeps `lo` when the range is empty. */
export function clampLow(value: number, lo: number, hi: number): number {
  return Math.max(lo, Math.min(value, hi));
}

/**
 * Moves everything the layout has drawn; the window size and the hit list
 * are the caller's business (it finishes the layout again).
 */
export function shiftLayout(layout: OverlayLayout, dx: number, dy: number): OverlayLayout {
  if (dx === 0 && dy === 0) return layout;
  return {
    ...layout,
    items: layout.items.map((i) => moved(i, dx, dy)),
    chip: layout.chip && moved(layout.chip, dx, dy),
    grip: moved(layout.grip, dx, dy),
    chevron: layout.chevron && moved(layout.chevron, dx, dy),
    pill: layout.pill && moved(layout.pill, dx, dy),
    box: moved(layout.box, dx, dy),
    label: layout.label && moved(layout.label, dx, dy),
    actions: layout.actions.map((a) => moved(a, dx, dy)),
    bubbles: layout.bubbles.map((b) => ({
      ...moved(b, dx, dy),
      ...(b.close ? { close: moved(b.close, dx, dy) } : {}),
    })),
    panels: layout.panels.map((p) => ({
      ...p,
      rect: moved(p.rect, dx, dy),
      ...(p.anchorX !== undefined ? { anchorX: p.anchorX + dx } : {}),
    })),
  };
}
