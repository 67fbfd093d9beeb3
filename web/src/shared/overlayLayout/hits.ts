// Padded hit rectangles for the native side's click-through shape. Pads make
// small targets easier to hit but must never make two targets overlap or
// reach outside the window.

import { bottom, right } from "./geometry";
import type { LayoutHit, OverlayLayout, Rect } from "./records";

interface Pads {
  left: number;
  right: number;
  top: number;
  bottom: number;
}

function padded(r: Rect, p: Pads): Rect {
  return { x: r.x - p.left, y: r.y - p.top, w: r.w + p.left + p.right, h: r.h + p.top + p.bottom };
}

/** Whether the two rectangles overlap once padded (touching edges do not). */
function paddedOverlap(a: Rect, pa: Pads, b: Rect, pb: Pads): boolean {
  const aLeft = a.x - pa.left;
  const aTop = a.y - pa.top;
  const bLeft = b.x - pb.left;
  const bTop = b.y - pb.top;
  return (
    aLeft < bLeft + (b.w + pb.left + pb.right) &&
    bLeft < aLeft + (a.w + pa.left + pa.right) &&
    aTop < bTop + (b.h + pb.top + pb.bottom) &&
    bTop < aTop + (a.h + pa.top + pa.bottom)
  );
}

export function hitRects(layout: Pick<OverlayLayout, "width" | "height" | "hits">): Rect[] {
  const { width, height, hits } = layout;
  const rects = hits.map((h) => h.rect);
  // Room to an edge may be negative: a rectangle poking out is trimmed back.
  const pads: Pads[] = hits.map(({ rect: r, pad }) => ({
    left: Math.min(pad, r.x),
    right: Math.min(pad, width - right(r)),
    top: Math.min(pad, r.y),
    bottom: Math.min(pad, height - bottom(r)),
  }));
  for (let i = 0; i < rects.length; i++) {
    for (let j = i + 1; j < rects.length; j++) {
      const a = rects[i]!;
      const b = rects[j]!;
      const pa = pads[i]!;
      const pb = pads[j]!;
      if (!paddedOverlap(a, pa, b, pb)) continue;
      if (right(a) <= b.x || right(b) <= a.x) {
        const [l, r, pl, pr] = right(a) <= b.x ? [a, b, pa, pb] : [b, a, pb, pa];
        const half = (r.x - right(l)) / 2;
        pl.right = Math.min(pl.right, half);
        pr.left = Math.min(pr.left, half);
      } else if (bottom(a) <= b.y || bottom(b) <= a.y) {
        const [u, d, pu, pd] = bottom(a) <= b.y ? [a, b, pa, pb] : [b, a, pb, pa];
        const half = (d.y - bottom(u)) / 2;
        pu.bottom = Math.min(pu.bottom, half);
        pd.top = Math.min(pd.top, half);
      }
    }
  }
  return rects.map((r, i) => padded(r, pads[i]!));
}

export function hitAt(layout: Pick<OverlayLayout, "hits">, index: number | null | undefined): LayoutHit | null {
  if (index === null || index === undefined || !Number.isInteger(index) || index < 0) return null;
  return layout.hits[index] ?? null;
}
