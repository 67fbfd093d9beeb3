// The one entry point the overlay view and the settings previews call.

import type { OverlaySize, OverlayStyleName } from "../snapshot";
import { layoutBar, layoutStack } from "./barStack";
import { statusBubbles } from "./bubbles";
import { layoutGrid, layoutHeads, layoutRow } from "./deskModes";
import { finishLayout } from "./finish";
import { placeNotice, placeNoticeOnPill } from "./notice";
import {
  type Align,
  type Dock,
  type LayoutBuddy,
  type LayoutNotice,
  type OverlayLayout,
  type SelfActions,
  MAX_SHOWN,
  normaliseSize,
  normaliseStyle,
} from "./records";
import { effectiveQuiet, selectBuddies } from "./selection";

export interface LayoutOptions {
  /** The visible buddies, in snapshot order; figures refer to them by index. */
  buddies: readonly LayoutBuddy[];
  size: OverlaySize;
  /** The layout preference is "quiet". */
  quiet: boolean;
  /** Defaults to the overlay's first corner, bottom-right. */
  align?: Align;
  style?: OverlayStyleName;
  dock?: Dock;
  notice?: LayoutNotice | null;
  roomName?: string | null;
  selfActions?: SelfActions | null;
}

/** Up to this many buddies a desk shows a row of full figures. */
const ROW_MAX_BUDDIES = 5;

export function layoutOverlay(options: LayoutOptions): OverlayLayout {
  const { buddies } = options;
  const size = normaliseSize(options.size);
  const style = normaliseStyle(options.style ?? "desk");
  const align: Align = options.align === "left" ? "left" : "right";
  const dock: Dock = options.dock === "down" ? "down" : "up";
  const notice = options.notice ?? null;
  const quiet = effectiveQuiet(size, options.quiet === true);
  const { shown, rest } = selectBuddies(buddies, quiet, MAX_SHOWN);

  if (style === "bar" || style === "stack") {
    const layout =
      style === "bar"
        ? layoutBar(size, shown, rest, quiet, dock, options.roomName, options.selfActions)
        : layoutStack(size, shown, rest, quiet, align, options.selfActions);
    return notice ? placeNoticeOnPill(layout, notice, dock, align, style) : layout;
  }

  const layout =
    size === "large"
      ? layoutGrid(shown, rest, align)
      : buddies.length <= ROW_MAX_BUDDIES
        ? layoutRow(size, shown, rest, quiet, align)
        : layoutHeads(size, shown, rest, quiet, align);
  const bubbles = statusBubbles(layout, buddies);
  if (notice) return placeNotice(layout, bubbles, notice);
  if (bubbles.length === 0) return layout;
  return finishLayout({ ...layout, bubbles });
}
