// Where the room page puts its chat: the stored choice, what the window's
// width lets it be, and the bounds of the column width and the stage height.

export type LayoutMode = "side" | "below" | "max";

export const LAYOUT_KEY = "rarederuza.homeLayout";
export const SIDE_WIDTH_KEY = "rarederuza.homeSideWidth";
export const COLLAPSED_KEY = "rarederuza.homeChatCollapsed";

/** A window this wide or narrower has no room for the chat below or a hidden chat. */
export const NARROW_MAX_WIDTH = 1039;
export const SIDE_WIDTH_DEFAULT = 300;
export const SIDE_WIDTH_MIN = 280;
export const SIDE_WIDTH_MAX = 560;
/** What the stage keeps beside the column, and the gap between them. */
const STAGE_MIN_WIDTH = 480;
const SPLIT_GAP = 16;
export const STAGE_HEIGHT_DEFAULT = 420;
export const STAGE_HEIGHT_MIN = 280;
/** What the chat keeps below the stage. */
const CHAT_MIN_HEIGHT = 200;
export const SPLIT_STEP = 16;

const MODES: readonly LayoutMode[] = ["side", "below", "max"];

export function storedLayout(value: string | null): LayoutMode {
  return MODES.includes(value as LayoutMode) ? (value as LayoutMode) : "side";
}

/** A stored width counts only as a whole number inside the widest range. */
export function storedSideWidth(value: string | null): number {
  if (value === null || !/^\d+$/.test(value.trim())) return SIDE_WIDTH_DEFAULT;
  const width = Number(value);
  return width >= SIDE_WIDTH_MIN && width <= SIDE_WIDTH_MAX ? width : SIDE_WIDTH_DEFAULT;
}

export const storedCollapsed = (value: string | null): boolean => value === "1";

export const isNarrow = (windowWidth: number): boolean => windowWidth <= NARROW_MAX_WIDTH;

export function effectiveLayout(input: { hasRoom: boolean; windowWidth: number; stored: LayoutMode }): LayoutMode {
  if (!input.hasRoom) return "side";
  if (isNarrow(input.windowWidth)) return input.stored === "max" ? "max" : "side";
  return input.stored;
}

/** The column's widest: what leaves the stage its least beside it, never under the narrowest. */
export function sideWidthMax(pageWidth: number | null): number {
  if (pageWidth === null) return SIDE_WIDTH_MAX;
  return Math.max(SIDE_WIDTH_MIN, Math.min(SIDE_WIDTH_MAX, pageWidth - SPLIT_GAP - STAGE_MIN_WIDTH));
}

export function clampSideWidth(width: number, pageWidth: number | null): number {
  return Math.min(sideWidthMax(pageWidth), Math.max(SIDE_WIDTH_MIN, Math.round(width)));
}

/** Without a known page height only the lower bound holds. */
export function clampStageHeight(height: number, pageHeight: number | null): number {
  const low = Math.max(STAGE_HEIGHT_MIN, Math.round(height));
  if (pageHeight === null) return low;
  return Math.min(Math.max(STAGE_HEIGHT_MIN, pageHeight - SPLIT_GAP - CHAT_MIN_HEIGHT), low);
}

/** The chat can hide only where it has a place of its own. */
export const collapseApplies = (narrow: boolean, mode: LayoutMode): boolean => !narrow && mode !== "max";

export interface LayoutChoice {
  stored: LayoutMode;
  /** The layout Restore goes back to. */
  restore: "side" | "below";
}

/** Choosing "max" remembers the layout in effect before it, for Restore. */
export function chooseLayout(state: LayoutChoice, current: LayoutMode, choice: LayoutMode): LayoutChoice {
  if (choice === "max") return { stored: "max", restore: current === "max" ? state.restore : current };
  return { stored: choice, restore: choice };
}
