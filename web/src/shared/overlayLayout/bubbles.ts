// Speech bubbles over desk figures. They may not overlap each other or leave
// the window, so each row of bubbles is spread out after centring.

import { centreX, right } from "./geometry";
import {
  type LayoutBuddy,
  type OverlayLayout,
  type StatusBubble,
  BUBBLE_H,
  BUBBLE_LIFT,
  BUBBLE_SPACING,
  BUBBLE_W,
  GRID_BUBBLE_W,
} from "./records";

const KNOWN_STATUSES = new Set(["working", "needs_hand", "celebrating", "away"]);

function wantsBubble(mode: OverlayLayout["mode"], status: string): boolean {
  if (mode === "grid") return KNOWN_STATUSES.has(status) && status !== "away";
  return status === "needs_hand" || status === "celebrating";
}

/** Spreads one row of bubbles (sorted by x) in place. */
function spreadRow(row: StatusBubble[], windowWidth: number): void {
  for (let i = 1; i < row.length; i++) {
    const b = row[i]!;
    b.x = Math.max(b.x, right(row[i - 1]!) + BUBBLE_SPACING);
  }
  for (let i = row.length - 1; i >= 0; i--) {
    const b = row[i]!;
    const limit = i === row.length - 1 ? windowWidth - b.w : row[i + 1]!.x - BUBBLE_SPACING - b.w;
    b.x = Math.min(b.x, limit);
  }
  for (let i = 0; i < row.length; i++) {
    const b = row[i]!;
    const floor = i === 0 ? 0 : right(row[i - 1]!) + BUBBLE_SPACING;
    b.x = Math.max(0, Math.min(Math.max(b.x, floor), windowWidth - b.w));
  }
}

/** Bubbles in figure order (the order the figures were placed). */
export function statusBubbles(layout: OverlayLayout, buddies: readonly LayoutBuddy[]): StatusBubble[] {
  if (!layout.showNames) return [];
  const w = layout.mode === "grid" ? GRID_BUBBLE_W : BUBBLE_W;
  const figures = [...layout.items].sort((a, b) => a.z - b.z);
  const bubbles: StatusBubble[] = [];
  for (const item of figures) {
    const buddy = buddies[item.buddyIndex];
    if (!buddy || !wantsBubble(layout.mode, buddy.status)) continue;
    bubbles.push({
      buddyIndex: item.buddyIndex,
      x: centreX(item) - w / 2,
      y: item.y - BUBBLE_LIFT - BUBBLE_H,
      w,
      h: BUBBLE_H,
    });
  }
  const rows = new Map<number, StatusBubble[]>();
  for (const b of bubbles) {
    const row = rows.get(b.y);
    if (row) row.push(b);
    else rows.set(b.y, [b]);
  }
  for (const row of rows.values())
    spreadRow(
      row.sort((a, b) => a.x - b.x),
      layout.width,
    );
  return bubbles;
}
