// From the snapshot to what the native side needs: layout, zoom, pop-up
// panels, placement and the click-through rectangles, plus the key that says
// whether any of it changed.

import {
  applyZoom,
  clampZoom,
  hitRects,
  layoutOverlay,
  placePanels,
  type Align,
  type Dock,
  type LayoutNotice,
  type OverlayLayout,
  type PanelRequest,
  type Rect,
  type SelfActions,
} from "../shared/overlayLayout";
import type { Buddy, OverlaySize, OverlayStyleName } from "../shared/snapshot";
import { LIST_CARD_WIDTH } from "./listCardSize";
import { MENU_WIDTH } from "./menuItems";
import { MINI_CHAT_WIDTH } from "./parts/miniChatSize";
import type { PopupState } from "./popups";

export const TOAST_SIZE = { w: 200, h: 30 };
export const QUICK_SIZE = { w: 256, h: 172 };
export const DESK_CARD_SIZE = { w: 220, h: 156 };
export const DESK_CARD_REPLY_HEIGHT = 216;

export interface ChainInput {
  shown: readonly Buddy[];
  size: OverlaySize;
  quiet: boolean;
  align: Align;
  dock: Dock;
  style: OverlayStyleName;
  roomName: string | null;
  notice: LayoutNotice | null;
  selfActions: SelfActions | null;
  zoom: number;
  popups: PopupState;
  toast: boolean;
  replyOpen: boolean;
  listCardHeight: (userId: string) => number;
  menuHeight: number;
  /** The open mini chat's height, which follows its lines. */
  miniChatHeight: number;
  resizing: boolean;
  visible: boolean;
}

export interface Chain {
  /** Unzoomed: what the chevron's drag and the stage's own size read. */
  layout: OverlayLayout;
  zoom: number;
  placed: OverlayLayout;
  rects: Rect[];
  key: string;
}

function centreAndTop(r: Rect): { anchorX: number; anchorY: number } {
  return { anchorX: r.x + r.w / 2, anchorY: r.y };
}

export function panelRequests(scaled: OverlayLayout, input: ChainInput): PanelRequest[] {
  const { popups, shown } = input;
  const bar = input.style === "bar" || input.style === "stack";
  const requests: PanelRequest[] = [];
  if (input.toast) requests.push({ kind: "toast", ...TOAST_SIZE });
  const index = popups.card === null ? -1 : shown.findIndex((b) => b.userId === popups.card);
  const figure = scaled.items.find((i) => i.buddyIndex === index);
  if (index >= 0 && popups.cardKind === "quick") {
    const bubble = scaled.bubbles.find((b) => b.buddyIndex === index && !b.notice);
    const at = bubble ?? figure;
    requests.push({ kind: "quick", ...QUICK_SIZE, ...(at ? centreAndTop(at) : {}) });
  } else if (index >= 0) {
    if (bar) {
      const h = input.listCardHeight(popups.card!);
      const anchor = input.style === "bar" && figure ? { anchorX: figure.x + figure.w / 2 } : {};
      requests.push({ kind: "card", w: LIST_CARD_WIDTH, h, ...anchor });
    } else {
      requests.push({
        kind: "card",
        w: DESK_CARD_SIZE.w,
        h: input.replyOpen ? DESK_CARD_REPLY_HEIGHT : DESK_CARD_SIZE.h,
      });
    }
  } else if (popups.menu) {
    const g = scaled.grip;
    const anchor = input.style === "bar" ? { anchorX: g.x + g.w / 2 } : {};
    requests.push({ kind: "menu", w: MENU_WIDTH, h: input.menuHeight, ...anchor });
  } else if (popups.miniChat) {
    requests.push({ kind: "chat", w: MINI_CHAT_WIDTH, h: input.miniChatHeight });
  }
  return requests;
}

export function layoutKey(
  width: number,
  height: number,
  rects: readonly Rect[],
  visible: boolean,
  style: string,
): string {
  return `${width}x${height}|${JSON.stringify(rects)}|${visible}|${style}`;
}

export function renderChain(input: ChainInput): Chain {
  const bar = input.style === "bar" || input.style === "stack";
  const layout = layoutOverlay({
    buddies: input.shown,
    size: input.size,
    quiet: input.quiet,
    align: input.align,
    style: input.style,
    dock: input.dock,
    roomName: input.roomName,
    notice: input.notice,
    selfActions: bar ? input.selfActions : null,
  });
  const zoom = clampZoom(input.zoom, layout);
  const scaled = applyZoom(layout, zoom);
  const placed = input.visible ? placePanels(scaled, panelRequests(scaled, input), input.dock, input.align) : scaled;
  const rects = input.visible ? hitRects(placed) : [];
  if (input.visible && input.resizing) rects.push({ x: 0, y: 0, w: placed.width, h: placed.height });
  return {
    layout,
    zoom,
    placed,
    rects,
    key: layoutKey(placed.width, placed.height, rects, input.visible, input.style),
  };
}
