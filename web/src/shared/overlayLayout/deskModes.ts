// The three desk-style arrangements: a row of full-body figures, the large
// grid, and overlapping round heads once a row would get too long.

import type { OverlaySize } from "../snapshot";
import { right } from "./geometry";
import { finishLayout } from "./finish";
import {
  type Align,
  type LayoutItem,
  type OverflowChip,
  type OverlayLayout,
  type Rect,
  CHEVRON,
  CHEVRON_LIFT,
  CHIP_GAP,
  GRIP_GAP,
  GRIP_H,
  GRIP_W,
  SIDE_MARGIN,
  SPRITE_CHIP_MIN,
  chipHeight,
  headMetrics,
  nameSpace,
  spriteMetrics,
} from "./records";
import { chipWidth } from "./selection";

const ROW_MIN_WIDTH = 300;

const GRID_CELL = 128;
const GRID_MIN_WIDTH = 244;
const GRID_MARGIN = 12;
const GRID_TOP = 106;
const GRID_BOTTOM_PAD = 12;
/** Names under each figure, then the gap and the bubble band above the next row. */
const GRID_NAME_SPACE = 28;
const GRID_ROW_EXTRA = GRID_NAME_SPACE + 8 + 94;

const HEADS_PAD = 6;
const HEADS_ROW_GAP = 8;
const HEADS_TWO_ROWS_FROM = 7;

function chipRecord(x: number, y: number, w: number, h: number, rest: readonly number[]): OverflowChip | null {
  if (rest.length === 0) return null;
  return { x, y, w, h, count: rest.length, buddyIndexes: [...rest] };
}

function chevronRect(left: number, span: number, top: number, align: Align): Rect {
  return { x: align === "right" ? left : left + span - CHEVRON, y: top - CHEVRON_LIFT, w: CHEVRON, h: CHEVRON };
}

function sprite(buddyIndex: number, i: number, x: number, y: number, w: number, h: number): LayoutItem {
  return { buddyIndex, kind: "sprite", x, y, w, h, z: i + 1, scale: 1 };
}

export function layoutRow(
  size: OverlaySize,
  shown: readonly number[],
  rest: readonly number[],
  quiet: boolean,
  align: Align,
): OverlayLayout {
  const m = spriteMetrics(size);
  const { spriteWidth: w, spriteHeight: h, gap: g } = m;
  const n = shown.length;
  const showNames = m.showNames && n > 0;

  const contentWidth = n > 0 ? n * w + (n - 1) * g : 0;
  const lastX = (n - 1) * (w + g);
  const ch = chipHeight(size);
  const chip = chipRecord(n > 0 ? lastX + w + CHIP_GAP : 0, h - ch, chipWidth(rest.length, SPRITE_CHIP_MIN), ch, rest);
  const rightEnd = Math.max(contentWidth, chip ? right(chip) : 0);

  const span = rightEnd + GRIP_GAP + GRIP_W;
  let width = Math.ceil(span + 2 * SIDE_MARGIN);
  if (!quiet) width = Math.max(ROW_MIN_WIDTH, width);
  const left = align === "left" ? SIDE_MARGIN : width - SIDE_MARGIN - span;
  const top = m.top;
  const bottomPad = m.bottomPad + (showNames ? nameSpace(size) : 0);

  return finishLayout({
    size,
    mode: "row",
    quiet,
    width,
    height: Math.ceil(top + h + bottomPad),
    items: shown.map((b, i) => sprite(b, i, left + i * (w + g), top, w, h)),
    chip: chip && { ...chip, x: chip.x + left, y: chip.y + top },
    grip: { x: left + rightEnd + GRIP_GAP, y: top + (h - GRIP_H) / 2, w: GRIP_W, h: GRIP_H },
    chevron: chevronRect(left, span, top, align),
    showNames,
  });
}

export function layoutGrid(shown: readonly number[], rest: readonly number[], align: Align): OverlayLayout {
  const m = spriteMetrics("large");
  const { spriteWidth: w, spriteHeight: h } = m;
  const n = shown.length;
  const showNames = m.showNames && n > 0;
  const cols = Math.min(n > 8 ? 5 : 4, Math.max(1, n));
  const rows = Math.max(1, Math.ceil(n / cols));
  const pitch = h + GRID_ROW_EXTRA;
  const cellX = (i: number) => (i % cols) * GRID_CELL + (GRID_CELL - w) / 2;
  const cellY = (i: number) => Math.floor(i / cols) * pitch;

  const contentWidth = cols * GRID_CELL;
  const contentHeight = (rows - 1) * pitch + h;
  const ch = chipHeight("large");
  const chipX = n > 0 ? cellX(n - 1) + w + CHIP_GAP : 0;
  const chipY = (n > 0 ? cellY(n - 1) : 0) + h - ch;
  const chip = chipRecord(chipX, chipY, chipWidth(rest.length, SPRITE_CHIP_MIN), ch, rest);
  const rightEnd = Math.max(contentWidth, chip ? right(chip) : 0);

  const span = rightEnd + GRIP_GAP + GRIP_W;
  const width = Math.max(GRID_MIN_WIDTH, Math.ceil(span + 2 * GRID_MARGIN));
  const left = align === "left" ? GRID_MARGIN : width - GRID_MARGIN - span;
  const top = GRID_TOP;

  return finishLayout({
    size: "large",
    mode: "grid",
    quiet: false,
    width,
    height: Math.ceil(top + contentHeight + GRID_BOTTOM_PAD + (showNames ? GRID_NAME_SPACE : 0)),
    items: shown.map((b, i) => sprite(b, i, left + cellX(i), top + cellY(i), w, h)),
    chip: chip && { ...chip, x: chip.x + left, y: chip.y + top },
    grip: { x: left + rightEnd + GRIP_GAP, y: top + (h - GRIP_H) / 2, w: GRIP_W, h: GRIP_H },
    chevron: chevronRect(left, span, top, align),
    showNames,
  });
}

export function layoutHeads(
  size: OverlaySize,
  shown: readonly number[],
  rest: readonly number[],
  quiet: boolean,
  align: Align,
): OverlayLayout {
  const m = spriteMetrics(size);
  const { headSize: r, headStep: s } = headMetrics(size);
  const n = shown.length;
  const showNames = m.showNames && n > 0;
  const twoRows = showNames && n >= HEADS_TWO_ROWS_FROM;
  const perRow = twoRows ? Math.ceil(n / 2) : Math.max(1, n);
  const pitch = r + HEADS_ROW_GAP;
  const rows = twoRows ? 2 : 1;
  const lastRowCount = n - (rows - 1) * perRow;

  const rowWidth = n > 0 ? r + (Math.min(perRow, n) - 1) * s : 0;
  let rightEnd = HEADS_PAD + rowWidth;
  const chipX = HEADS_PAD + (n > 0 ? r + (lastRowCount - 1) * s + CHIP_GAP : 0);
  const chip = chipRecord(chipX, HEADS_PAD + (rows - 1) * pitch, chipWidth(rest.length, r), r, rest);
  if (chip) rightEnd = Math.max(rightEnd, right(chip));

  const gripX = rightEnd + GRIP_GAP;
  const pillW = gripX + GRIP_W + HEADS_PAD;
  const pillH = showNames ? HEADS_PAD + rows * pitch : r + 2 * HEADS_PAD;
  const width = Math.ceil(pillW + 2 * SIDE_MARGIN);
  const left = align === "right" ? width - SIDE_MARGIN - pillW : SIDE_MARGIN;
  const top = m.top;
  // Names hang below the heads as they do below sprites, so the same band is kept.
  const bottomPad = m.bottomPad + (showNames ? nameSpace(size) : 0);

  const items: LayoutItem[] = shown.map((b, i) => ({
    buddyIndex: b,
    kind: "head",
    x: left + HEADS_PAD + (i % perRow) * s,
    y: top + HEADS_PAD + Math.floor(i / perRow) * pitch,
    w: r,
    h: r,
    z: i + 1,
    scale: 1,
  }));

  return finishLayout({
    size,
    mode: "heads",
    quiet,
    width,
    height: Math.ceil(top + pillH + bottomPad),
    items,
    chip: chip && { ...chip, x: chip.x + left, y: chip.y + top },
    grip: { x: left + gripX, y: top + HEADS_PAD + (r - GRIP_H) / 2, w: GRIP_W, h: GRIP_H },
    chevron: chevronRect(left, pillW, top, align),
    pill: { x: left, y: top, w: pillW, h: pillH },
    showNames,
  });
}
