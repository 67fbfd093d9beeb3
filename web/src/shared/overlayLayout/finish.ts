// Every arrangement ends here: defaults filled in and the hit list rebuilt.
// A hit's index is what the native hover event and the view's clicks refer
// to, so the order below is part of the contract with the native side.

import type { LayoutHit, OverlayLayout } from "./records";

export type PartialLayout = Pick<OverlayLayout, "size" | "mode" | "width" | "height" | "items" | "grip"> &
  Partial<Omit<OverlayLayout, "hits">>;

function isPillStyle(mode: OverlayLayout["mode"]): boolean {
  return mode === "bar" || mode === "stack";
}

export function buildHits(layout: Omit<OverlayLayout, "hits">): LayoutHit[] {
  const pill = isPillStyle(layout.mode);
  const hits: LayoutHit[] = [];
  for (const item of layout.items) {
    const pad = item.kind === "head" ? 4 : layout.size === "small" ? 6 : 4;
    hits.push({ kind: "item", rect: rectOf(item), pad, buddyIndex: item.buddyIndex });
  }
  for (const bubble of layout.bubbles) {
    if (bubble.close) hits.push({ kind: "dismiss", rect: rectOf(bubble.close), pad: 0 });
    hits.push({ kind: "bubble", rect: rectOf(bubble), pad: 2, buddyIndex: bubble.buddyIndex });
  }
  if (layout.chip) hits.push({ kind: "chip", rect: rectOf(layout.chip), pad: 4, chip: layout.chip });
  for (const action of layout.actions) {
    hits.push({ kind: "action", rect: rectOf(action), pad: 4, action: action.action });
  }
  hits.push({ kind: "grip", rect: rectOf(layout.grip), pad: pill ? 0 : 7 });
  if (layout.chevron) hits.push({ kind: "chevron", rect: rectOf(layout.chevron), pad: 5 });
  if (pill && layout.pill) hits.push({ kind: "pill", rect: rectOf(layout.pill), pad: 0 });
  for (const panel of layout.panels) hits.push({ kind: panel.kind, rect: rectOf(panel.rect), pad: 0 });
  return hits;
}

function rectOf(r: { x: number; y: number; w: number; h: number }) {
  return { x: r.x, y: r.y, w: r.w, h: r.h };
}

/** Highest z first; a later step usually hands over items already in that order. */
function byZ(items: OverlayLayout["items"]): OverlayLayout["items"] {
  for (let i = 1; i < items.length; i++) {
    if (items[i - 1]!.z < items[i]!.z) return [...items].sort((a, b) => b.z - a.z);
  }
  return items.slice();
}

export function finishLayout(partial: PartialLayout): OverlayLayout {
  const width = Math.ceil(partial.width);
  const height = Math.ceil(partial.height);
  const layout: OverlayLayout = {
    size: partial.size,
    mode: partial.mode,
    quiet: partial.mode === "grid" ? false : (partial.quiet ?? false),
    width,
    height,
    items: byZ(partial.items),
    chip: partial.chip ?? null,
    grip: partial.grip,
    chevron: partial.chevron ?? null,
    panels: partial.panels ?? [],
    pill: partial.pill ?? null,
    showNames: partial.showNames ?? false,
    box: partial.box ?? { x: 0, y: 0, w: width, h: height },
    bubbles: partial.bubbles ?? [],
    label: partial.label ?? null,
    actions: partial.actions ?? [],
    hits: [],
  };
  layout.hits = buildHits(layout);
  return layout;
}
