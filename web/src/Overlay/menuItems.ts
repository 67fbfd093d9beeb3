// The overlay menu: which items show in which state, and its size.

import { SIZE_LABELS, STYLE_SHORT_LABELS, OVERLAY_SIZES, OVERLAY_STYLES } from "../shared/overlayLayout";
import type { OverlaySize, OverlayStyleName, Pose, SeatState } from "../shared/snapshot";

export type MenuItemId =
  | "update"
  | "open_chat"
  | "status"
  | "hand"
  | "stand"
  | "div-look"
  | "size"
  | "style"
  | "div-widget"
  | "reset"
  | "hide"
  | "open";

export type MenuItem =
  | { id: "div-look" | "div-widget"; kind: "divider" }
  | { id: "size"; kind: "choice"; label: string; choices: Array<{ value: OverlaySize; label: string }> }
  | { id: "style"; kind: "choice"; label: string; choices: Array<{ value: OverlayStyleName; label: string }> }
  | { id: Exclude<MenuItemId, "div-look" | "div-widget" | "size" | "style">; kind: "item"; label: string };

export interface MenuState {
  updateReady: boolean;
  unread: number;
  myPose: Pose | null;
  mySeat: SeatState;
  busy: boolean;
}

export const MENU_WIDTH = 236;
const MENU_BASE_HEIGHT = 274;
const OPTIONAL_ITEM_HEIGHT = 30;

export function menuItems(state: MenuState): MenuItem[] {
  const items: MenuItem[] = [];
  if (state.updateReady) items.push({ id: "update", kind: "item", label: "Update ready · Restart" });
  if (state.unread > 0) items.push({ id: "open_chat", kind: "item", label: "Open chat" });
  items.push({ id: "status", kind: "item", label: "Update status" });
  items.push({ id: "hand", kind: "item", label: state.myPose === "need_hand" ? "No longer stuck" : "I'm stuck" });
  if (state.mySeat !== "out" && !state.busy) items.push({ id: "stand", kind: "item", label: "Stand up" });
  items.push({ id: "div-look", kind: "divider" });
  items.push({
    id: "size",
    kind: "choice",
    label: "Size",
    choices: OVERLAY_SIZES.map((value) => ({ value, label: SIZE_LABELS[value] })),
  });
  items.push({
    id: "style",
    kind: "choice",
    label: "Style",
    choices: OVERLAY_STYLES.map((value) => ({ value, label: STYLE_SHORT_LABELS[value] })),
  });
  items.push({ id: "div-widget", kind: "divider" });
  items.push({ id: "reset", kind: "item", label: "Reset position" });
  items.push({ id: "hide", kind: "item", label: "Hide widget" });
  items.push({ id: "open", kind: "item", label: "Open Rarederuza" });
  return items;
}

export function menuHeight(state: MenuState): number {
  const optional = [state.updateReady, state.unread > 0, state.mySeat !== "out" && !state.busy].filter(Boolean).length;
  return MENU_BASE_HEIGHT + OPTIONAL_ITEM_HEIGHT * optional;
}
