// The two pill styles: a centred horizontal bar with the room's name and the
// user's own buttons, and a narrow column at a side edge.

import type { OverlaySize } from "../snapshot";
import { finishLayout } from "./finish";
import type {
  Align,
  Dock,
  LayoutAction,
  LayoutItem,
  LayoutLabel,
  OverflowChip,
  OverlayLayout,
  Rect,
  SelfActionKind,
  SelfActions,
} from "./records";
import { chipWidth } from "./selection";

const BAR_HEAD: Readonly<Record<OverlaySize, number>> = { small: 34, medium: 38, large: 44 };
const BAR_HEAD_GAP = 8;
const PILL_PAD = 6;
const LABEL_LEFT = 12;
const LABEL_GAP = 10;
const LABEL_MAX = 140;
const LABEL_FONT: Readonly<Record<OverlaySize, number>> = { small: 11.5, medium: 12, large: 13 };
/** Average glyph width of the label font, as a share of its size. */
const LABEL_GLYPH = 0.66;
const BAR_GRIP_W = 14;
const BAR_MARGIN = 14;
const BAR_SIDE_RESERVE = 64;
const BAR_MIN_WIDTH = 320;
/** Room on the dock side for bubbles and pop-ups. */
const BAR_DOCK_RESERVE = 80;
const BUTTON_W: Readonly<Record<SelfActionKind, number>> = { focus: 78, help: 108 };
const BUTTON_H = 30;
const BUTTON_GAP = 8;

const STACK_HEAD = 34;
const STACK_GAP = 9;
const STACK_PILL_W = 46;
const STACK_TOP_PAD = 9;
const STACK_GRIP_H = 20;
const STACK_BUTTON = 30;
const STACK_SIDE_RESERVE = 272;
const STACK_MARGIN = 14;

export function selfActionKinds(selfActions: SelfActions | null | undefined): SelfActionKind[] {
  const kinds: SelfActionKind[] = [];
  if (selfActions?.focus) kinds.push("focus");
  if (selfActions?.help) kinds.push("help");
  return kinds;
}

function head(buddyIndex: number, i: number, x: number, y: number, size: number): LayoutItem {
  return { buddyIndex, kind: "head", x, y, w: size, h: size, z: i + 1, scale: 1 };
}

function chipRecord(rect: Rect, rest: readonly number[]): OverflowChip {
  return { ...rect, count: rest.length, buddyIndexes: [...rest] };
}

export function labelWidth(text: string, size: OverlaySize): number {
  return Math.min(LABEL_MAX, Math.ceil(Array.from(text).length * LABEL_FONT[size] * LABEL_GLYPH) + 2);
}

export function layoutBar(
  size: OverlaySize,
  shown: readonly number[],
  rest: readonly number[],
  quiet: boolean,
  dock: Dock,
  roomName: string | null | undefined,
  selfActions: SelfActions | null | undefined,
): OverlayLayout {
  const h = BAR_HEAD[size];
  const pitch = h + BAR_HEAD_GAP;
  const n = shown.length;
  const pillTop = BAR_MARGIN + (dock === "up" ? BAR_DOCK_RESERVE : 0);
  const text = (roomName ?? "").trim();
  const lw = text ? labelWidth(text, size) : 0;
  const kinds = selfActionKinds(selfActions);
  const actionsWidth = kinds.length
    ? BUTTON_GAP + kinds.reduce((sum, k) => sum + BUTTON_W[k], 0) + BUTTON_GAP * (kinds.length - 1)
    : 0;
  const headsWidth = n > 0 ? n * pitch - BAR_HEAD_GAP : 0;
  const cw = chipWidth(rest.length, h);
  const chipSpan = rest.length ? cw + (n > 0 ? BAR_HEAD_GAP : 0) : 0;
  const lead = text ? LABEL_LEFT + lw + LABEL_GAP : PILL_PAD;
  const pillWidth = lead + headsWidth + chipSpan + actionsWidth + PILL_PAD + PILL_PAD + BAR_GRIP_W;

  const width = Math.ceil(Math.max(BAR_MIN_WIDTH, pillWidth + 2 * BAR_MARGIN + 2 * BAR_SIDE_RESERVE));
  const pillLeft = Math.round((width - pillWidth) / 2);
  const rowY = pillTop + PILL_PAD;

  const label: LayoutLabel | null = text
    ? { text, fontSize: LABEL_FONT[size], x: pillLeft + LABEL_LEFT, y: rowY, w: lw, h }
    : null;
  let cursor = lead;
  const items = shown.map((b, i) => head(b, i, pillLeft + cursor + i * pitch, rowY, h));
  cursor += headsWidth;

  let chip: OverflowChip | null = null;
  if (rest.length) {
    if (n > 0) cursor += BAR_HEAD_GAP;
    chip = chipRecord({ x: pillLeft + cursor, y: rowY, w: cw, h }, rest);
    cursor += cw;
  }

  const actions: LayoutAction[] = [];
  kinds.forEach((action) => {
    cursor += BUTTON_GAP;
    const w = BUTTON_W[action];
    actions.push({ action, x: pillLeft + cursor, y: rowY + (h - BUTTON_H) / 2, w, h: BUTTON_H });
    cursor += w;
  });

  const grip = { x: pillLeft + cursor + PILL_PAD, y: rowY, w: BAR_GRIP_W, h };
  return finishLayout({
    size,
    mode: "bar",
    quiet,
    width,
    height: Math.ceil(h + 2 * PILL_PAD + 2 * BAR_MARGIN + BAR_DOCK_RESERVE),
    items,
    chip,
    grip,
    pill: { x: pillLeft, y: pillTop, w: pillWidth, h: h + 2 * PILL_PAD },
    label,
    actions,
  });
}

export function layoutStack(
  size: OverlaySize,
  shown: readonly number[],
  rest: readonly number[],
  quiet: boolean,
  align: Align,
  selfActions: SelfActions | null | undefined,
): OverlayLayout {
  const n = shown.length;
  const pillLeft = STACK_MARGIN + (align === "right" ? STACK_SIDE_RESERVE : 0);
  const pillTop = STACK_MARGIN;
  const pitch = STACK_HEAD + STACK_GAP;
  const headX = pillLeft + (STACK_PILL_W - STACK_HEAD) / 2;

  // The cursor runs down from the pill's top and always rests on the bottom
  // edge of the last thing placed.
  let cursor = STACK_TOP_PAD;
  const items = shown.map((b, i) => head(b, i, headX, pillTop + cursor + i * pitch, STACK_HEAD));
  if (n > 0) cursor += n * pitch - STACK_GAP;

  let chip: OverflowChip | null = null;
  if (rest.length) {
    if (n > 0) cursor += STACK_GAP;
    chip = chipRecord({ x: headX, y: pillTop + cursor, w: STACK_HEAD, h: STACK_HEAD }, rest);
    cursor += STACK_HEAD;
  }

  const actions: LayoutAction[] = [];
  const kinds = selfActionKinds(selfActions);
  if (kinds.length) {
    cursor += STACK_GAP + 2;
    kinds.forEach((action, i) => {
      if (i > 0) cursor += STACK_GAP;
      actions.push({
        action,
        x: pillLeft + (STACK_PILL_W - STACK_BUTTON) / 2,
        y: pillTop + cursor,
        w: STACK_BUTTON,
        h: STACK_BUTTON,
      });
      cursor += STACK_BUTTON;
    });
  }

  const gripOffset = cursor + 4;
  const pillHeight = gripOffset + STACK_GRIP_H + 2;
  return finishLayout({
    size,
    mode: "stack",
    quiet,
    width: STACK_PILL_W + 2 * STACK_MARGIN + STACK_SIDE_RESERVE,
    height: Math.ceil(pillHeight + 2 * STACK_MARGIN),
    items,
    chip,
    grip: { x: pillLeft, y: pillTop + gripOffset, w: STACK_PILL_W, h: STACK_GRIP_H },
    pill: { x: pillLeft, y: pillTop, w: STACK_PILL_W, h: pillHeight },
    actions,
  });
}
