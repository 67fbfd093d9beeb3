// The overlay layout record and the fixed numbers every arrangement reads.
// Everything here is plain data so the overlay view and the settings
// previews compute identical geometry.

import type { Buddy, OverlayBackground, OverlayLayoutMode, OverlaySize, OverlayStyleName } from "../snapshot";

export type Corner = "top-left" | "top-right" | "bottom-left" | "bottom-right";
export type Align = "left" | "right";
export type Dock = "up" | "down";
export type LayoutMode = "row" | "grid" | "heads" | "bar" | "stack";
export type SelfActionKind = "focus" | "help";
export type PanelKind = "card" | "menu" | "toast" | "quick" | "chat";

/** The engine reads only who a buddy is and how they are doing. */
export type LayoutBuddy = Pick<Buddy, "isMe" | "status">;

export interface Rect {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface LayoutItem extends Rect {
  buddyIndex: number;
  kind: "sprite" | "head";
  z: number;
  scale: number;
}

export interface OverflowChip extends Rect {
  count: number;
  buddyIndexes: number[];
}

export interface StatusBubble extends Rect {
  /** -1 for a notice anchored to the chip or the grip. */
  buddyIndex: number;
  notice?: true;
  close?: Rect;
}

export interface LayoutLabel extends Rect {
  text: string;
  fontSize: number;
}

export interface LayoutAction extends Rect {
  action: SelfActionKind;
}

export interface PlacedPanel {
  kind: PanelKind;
  rect: Rect;
  anchorX?: number;
}

export type LayoutHit =
  | { kind: "item"; rect: Rect; pad: number; buddyIndex: number }
  | { kind: "bubble"; rect: Rect; pad: number; buddyIndex: number }
  | { kind: "dismiss"; rect: Rect; pad: number }
  | { kind: "chip"; rect: Rect; pad: number; chip: OverflowChip }
  | { kind: "action"; rect: Rect; pad: number; action: SelfActionKind }
  | { kind: "grip" | "chevron" | "pill" | PanelKind; rect: Rect; pad: number };

export interface OverlayLayout {
  size: OverlaySize;
  mode: LayoutMode;
  quiet: boolean;
  width: number;
  height: number;
  /** Highest z first. */
  items: LayoutItem[];
  chip: OverflowChip | null;
  grip: Rect;
  chevron: Rect | null;
  panels: PlacedPanel[];
  pill: Rect | null;
  showNames: boolean;
  box: Rect;
  bubbles: StatusBubble[];
  label: LayoutLabel | null;
  actions: LayoutAction[];
  hits: LayoutHit[];
}

export interface LayoutNotice {
  buddyIndex: number | null;
  text: string;
}

export interface SelfActions {
  focus: boolean;
  help: boolean;
}

// ---- preferences -------------------------------------------------------

export const OVERLAY_SIZES: readonly OverlaySize[] = ["small", "medium", "large"];
export const OVERLAY_LAYOUTS: readonly OverlayLayoutMode[] = ["auto", "quiet"];
export const OVERLAY_STYLES: readonly OverlayStyleName[] = ["desk", "bar", "stack"];
export const OVERLAY_BACKGROUNDS: readonly OverlayBackground[] = ["none", "soft", "room"];

export const SIZE_LABELS: Readonly<Record<OverlaySize, string>> = {
  small: "Compact",
  medium: "Standard",
  large: "Expanded",
};
export const STYLE_LABELS: Readonly<Record<OverlayStyleName, string>> = {
  desk: "Desk buddies",
  bar: "Floating bar",
  stack: "Side stack",
};
export const STYLE_SHORT_LABELS: Readonly<Record<OverlayStyleName, string>> = {
  desk: "Desks",
  bar: "Bar",
  stack: "Stack",
};

function oneOf<T extends string>(values: readonly T[], fallback: T) {
  return (value: unknown): T => ((values as readonly unknown[]).includes(value) ? (value as T) : fallback);
}

export const normaliseSize = oneOf(OVERLAY_SIZES, "small");
export const normaliseLayout = oneOf(OVERLAY_LAYOUTS, "auto");
export const normaliseStyle = oneOf(OVERLAY_STYLES, "desk");
export const normaliseBackground = oneOf(OVERLAY_BACKGROUNDS, "none");

export function alignFromCorner(corner: Corner): Align {
  return corner.endsWith("left") ? "left" : "right";
}

export function dockFromCorner(corner: Corner): Dock {
  return corner.startsWith("bottom") ? "up" : "down";
}

// ---- per-size numbers --------------------------------------------------

interface SizeRow {
  topBase: number;
  room: number;
  dot: number;
  border: number;
  bottomPad: number;
  nameSpace: number;
  spriteWidth: number;
  gap: number;
  showNames: boolean;
  headSize: number;
  headStep: number;
  chipHeight: number;
}

// Large has no heads mode (it always uses the grid), so its head numbers
// are never read; they repeat medium's to keep the record total.
const SIZE_TABLE: Readonly<Record<OverlaySize, SizeRow>> = {
  small: {
    topBase: 46,
    room: 16,
    dot: 12,
    border: 1.5,
    bottomPad: 4,
    nameSpace: 0,
    spriteWidth: 39,
    gap: 3,
    showNames: false,
    headSize: 36,
    headStep: 28,
    chipHeight: 20,
  },
  medium: {
    topBase: 84,
    room: 20,
    dot: 16,
    border: 2,
    bottomPad: 6,
    nameSpace: 16,
    spriteWidth: 88,
    gap: 4,
    showNames: true,
    headSize: 44,
    headStep: 48,
    chipHeight: 24,
  },
  large: {
    topBase: 44,
    room: 20,
    dot: 16,
    border: 2,
    bottomPad: 6,
    nameSpace: 28,
    spriteWidth: 120,
    gap: 0,
    showNames: true,
    headSize: 44,
    headStep: 48,
    chipHeight: 24,
  },
};

/** Full-body art is 260 × 344. */
const SPRITE_ASPECT = 344 / 260;

export interface SizeMetrics {
  dot: number;
  room: number;
  border: number;
  tipGap: number;
}

export interface SpriteMetrics {
  spriteWidth: number;
  spriteHeight: number;
  gap: number;
  showNames: boolean;
  top: number;
  bottomPad: number;
}

export function sizeMetrics(size: OverlaySize): SizeMetrics {
  const row = SIZE_TABLE[normaliseSize(size)];
  return { dot: row.dot, room: row.room, border: row.border, tipGap: row.room + 4 };
}

export function spriteMetrics(size: OverlaySize): SpriteMetrics {
  const row = SIZE_TABLE[normaliseSize(size)];
  return {
    spriteWidth: row.spriteWidth,
    spriteHeight: Math.round(row.spriteWidth * SPRITE_ASPECT),
    gap: row.gap,
    showNames: row.showNames,
    top: row.topBase + row.room,
    bottomPad: row.bottomPad,
  };
}

export function nameSpace(size: OverlaySize): number {
  return SIZE_TABLE[normaliseSize(size)].nameSpace;
}

export function headMetrics(size: OverlaySize): { headSize: number; headStep: number } {
  const row = SIZE_TABLE[normaliseSize(size)];
  return { headSize: row.headSize, headStep: row.headStep };
}

export function chipHeight(size: OverlaySize): number {
  return SIZE_TABLE[normaliseSize(size)].chipHeight;
}

export const MAX_SHOWN = 10;
export const SIDE_MARGIN = 8;
export const GRIP_W = 14;
export const GRIP_H = 28;
/** Between the content's right end and the grip. */
export const GRIP_GAP = 14;
export const CHEVRON = 18;
/** How far the chevron sits above the figures' top. */
export const CHEVRON_LIFT = 28;
export const CHIP_GAP = 6;
export const SPRITE_CHIP_MIN = 36;
export const BUBBLE_H = 90;
export const BUBBLE_W = 128;
export const GRID_BUBBLE_W = 112;
export const BUBBLE_LIFT = 4;
export const BUBBLE_SPACING = 6;
