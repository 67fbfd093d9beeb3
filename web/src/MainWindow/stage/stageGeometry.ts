// The room stage: the room's picture covering a box of any size, the floor
// under it, and the desks with their sprites, plates and bubbles. Every
// length is in the stage box's CSS pixels; depth runs from 0 at the wall to 1
// at the front of the floor.

import { builtInAsset } from "../../shared/looks/builtInArt";
import {
  BOTTOM_MARGIN,
  MOST_DESKS,
  PLATE_GAP,
  PLATE_H,
  clampCount,
  deskRowPlan,
  feetAt,
  fitSpriteWidth,
  floorLineAt,
  placeDesks,
  widthClassPlan,
  type Box,
  type DeskFloor,
  type PlacedDesk,
} from "./deskLayout";
import { DEFAULT_FLOOR, stageThemeOf, wideArtFile, type FloorSpans } from "./stageThemes";

export const ART_W = 1536;
export const ART_H = 1024;
/** The wall line lands at this fraction of the stage's height. */
export const WALL_TARGET = 0.45;
/** Room kept below a plate: 2 px and the 24 px of the row's controls. */
export const BELOW_PLATE = 26;
export const DEFAULT_FOCUS_X = 0.5;
/** Drawn room art without a usable wall line; its tall picture has its own. */
export const DRAWN_WALL_Y = 0.45;
export const DRAWN_TALL_WALL_Y = 0.43;

/** The stage's view of a room picture. */
export interface RoomArtGeometry {
  wideUrl: string;
  /** Fraction 0..1 of the picture's height where the wall meets the floor. */
  wallY: number;
  /** Fraction 0..1 of the picture's width the stage centres on. */
  focusX: number;
  floor: FloorSpans;
}

export interface CoverBox {
  left: number;
  top: number;
  width: number;
  height: number;
  /** Stage y of the picture's wall line. */
  wallY: number;
}

export interface StageGeometry {
  width: number;
  height: number;
  cover: CoverBox;
  floor: FloorSpans;
}

/** A desk of the room: its row (0 back, 1 front), depth, boxes and drawing order, and whether it is the user's. */
export interface DeskSlot extends PlacedDesk {
  isMe: boolean;
}

/**
 * A built-in theme's geometry. An unknown theme has no picture and lays out
 * like drawn art without geometry, so a scene still has a floor.
 */
export function themeArtGeometry(theme: string, pictureOf: (file: string) => string = builtInAsset): RoomArtGeometry {
  const known = stageThemeOf(theme);
  if (!known) return { wideUrl: "", wallY: DRAWN_WALL_Y, focusX: DEFAULT_FOCUS_X, floor: DEFAULT_FLOOR };
  return { wideUrl: pictureOf(wideArtFile(theme)), wallY: known.wallY, focusX: DEFAULT_FOCUS_X, floor: known.floor };
}

const isFraction = (v: unknown): v is number => typeof v === "number" && v > 0 && v < 1;
const isUnit = (v: unknown): v is number => typeof v === "number" && v >= 0 && v <= 1;
const isSpan = (v: unknown): v is [number, number] =>
  Array.isArray(v) && v.length === 2 && isUnit(v[0]) && isUnit(v[1]);

function field(value: unknown, key: string): unknown {
  return value !== null && typeof value === "object" ? (value as Record<string, unknown>)[key] : undefined;
}

function floorOf(value: unknown): FloorSpans {
  const wall = field(value, "wall");
  const front = field(value, "front");
  return isSpan(wall) && isSpan(front) ? { wall: [wall[0], wall[1]], front: [front[0], front[1]] } : DEFAULT_FLOOR;
}

/**
 * Drawn room art's wide geometry from its stored meta. Each value that is
 * missing or out of range takes its default on its own, so a meta with a
 * good wall line and a broken floor keeps its wall line.
 */
export function drawnArtGeometry(wideUrl: string, meta: unknown): RoomArtGeometry {
  const wide = field(meta, "wide");
  const wallY = field(wide, "wallY");
  const focusX = field(wide, "focusX");
  return {
    wideUrl,
    wallY: isFraction(wallY) ? wallY : DRAWN_WALL_Y,
    focusX: isUnit(focusX) ? focusX : DEFAULT_FOCUS_X,
    floor: floorOf(field(wide, "floor")),
  };
}

/** The tall (phone) picture's geometry of drawn room art. */
export function tallArtGeometry(meta: unknown): { wallY: number; focusX: number } {
  const tall = field(meta, "tall");
  const wallY = field(tall, "wallY");
  const focusX = field(tall, "focusX");
  return { wallY: isFraction(wallY) ? wallY : DRAWN_TALL_WALL_Y, focusX: isUnit(focusX) ? focusX : DEFAULT_FOCUS_X };
}

/**
 * The picture covers the box, is large enough that its wall line can sit at
 * 45 % of the box's height with picture above and below, centres its focus
 * point and never leaves a gap at either side.
 */
export function coverFit(W: number, H: number, wallY: number, focusX: number = DEFAULT_FOCUS_X): CoverBox {
  const covers = Math.max(W / ART_W, H / ART_H);
  const holdsWallLine = Math.max((WALL_TARGET * H) / (wallY * ART_H), ((1 - WALL_TARGET) * H) / ((1 - wallY) * ART_H));
  const s = Math.max(covers, holdsWallLine);
  const width = ART_W * s;
  const height = ART_H * s;
  const top = WALL_TARGET * H - wallY * height;
  const left = Math.min(0, Math.max(W - width, W / 2 - focusX * width));
  return { left, top, width, height, wallY: top + wallY * height };
}

export function stageGeometry(
  width: number,
  height: number,
  theme: string,
  art?: RoomArtGeometry | null,
): StageGeometry {
  const geometry = art ?? themeArtGeometry(theme);
  return { width, height, cover: coverFit(width, height, geometry.wallY, geometry.focusX), floor: geometry.floor };
}

/** The lowest feet line of a stage: the bottom margin, the plate with its gap and the room below it. */
export function floorBottom(H: number): number {
  return H - BOTTOM_MARGIN - PLATE_GAP - PLATE_H - BELOW_PLATE;
}

function deskFloor(stage: StageGeometry): DeskFloor {
  return {
    width: stage.width,
    wallY: stage.cover.wallY,
    floorBottom: floorBottom(stage.height),
    belowPlate: BELOW_PLATE,
  };
}

export function feetLineY(depth: number, stage: StageGeometry): number {
  return floorLineAt(deskFloor(stage), depth);
}

export function feetY(depth: number, spriteHeight: number, stage: StageGeometry): number {
  return feetAt(deskFloor(stage), depth, spriteHeight);
}

/** The floor's left and right edge in stage x at a depth. */
export function floorSpanAt(stage: StageGeometry, depth: number): [number, number] {
  const X = (f: number) => stage.cover.left + f * stage.cover.width;
  const { wall, front } = stage.floor;
  return [X(wall[0]) * (1 - depth) + X(front[0]) * depth, X(wall[1]) * (1 - depth) + X(front[1]) * depth];
}

export function spriteWidthFor(n: number, stage: StageGeometry): number {
  return fitSpriteWidth(deskFloor(stage), widthClassPlan(n));
}

/** The slots of n desks, the user's own first. */
export function deskSlots(n: number, stage: StageGeometry): DeskSlot[] {
  const desks = clampCount(n, 0, MOST_DESKS);
  if (desks === 0) return [];
  const plan = deskRowPlan(desks);
  const placed = placeDesks(deskFloor(stage), plan, spriteWidthFor(desks, stage));
  // The desk just left of the middle of the front row (its first with three or fewer).
  const front = plan[plan.length - 1]!.count;
  const mine = placed.length - front + Math.max(0, Math.floor(front / 2) - 1);
  const slots = placed.map((desk, i) => ({ isMe: i === mine, ...desk }));
  return [slots[mine]!, ...slots.filter((_, i) => i !== mine)];
}

/**
 * The slots of the other people. Without includeMe, count is the number of
 * others and the user's slot of that room is left out; with it, count is
 * every desk and the first slot is the user's.
 */
export function othersSlots(count: number, stage: StageGeometry, includeMe: boolean = false): DeskSlot[] {
  if (includeMe) return deskSlots(clampCount(count, 0, MOST_DESKS), stage);
  const others = clampCount(count, 0, MOST_DESKS - 1);
  if (others === 0) return [];
  return deskSlots(others + 1, stage).slice(1);
}

export function mySpriteBox(othersCount: number, stage: StageGeometry): Box {
  return deskSlots(clampCount(othersCount, 0, MOST_DESKS - 1) + 1, stage)[0]!.sprite;
}

/** A box as percentages of its stage. */
export interface PercentBox {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** The room preview: the art and every desk's sprite as percentages of a stage of the picture's own size. */
export function previewLayout(count: number, art: RoomArtGeometry): { art: PercentBox; desks: PercentBox[] } {
  const stage = stageGeometry(ART_W, ART_H, "", art);
  const percent = (x: number, y: number, width: number, height: number): PercentBox => ({
    left: (x / ART_W) * 100,
    top: (y / ART_H) * 100,
    width: (width / ART_W) * 100,
    height: (height / ART_H) * 100,
  });
  const { left, top, width, height } = stage.cover;
  return {
    art: percent(left, top, width, height),
    desks: othersSlots(count, stage, true).map(({ sprite }) =>
      percent(sprite.x, sprite.y, sprite.width, sprite.height),
    ),
  };
}
