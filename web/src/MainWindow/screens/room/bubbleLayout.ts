// Where the name tags, bubbles and join chips of the room scene go, so that
// none covers another and none leaves the stage: tags under the figures,
// bubbles in the free space above each head, chips wherever they fit
// nearest to their tag, and crowded bubbles of a row spread sideways and
// lifted while their tails stay over their people.

import { tagType } from "../../../shared/nameTags";
import type { Box } from "../../stage/deskLayout";
import type { DeskSlot } from "../../stage/stageGeometry";
import { nameplateWidth } from "../../stage/nameplateWidth";

export const TAG_CHAR_PX = 6.2;
export const TAG_H = 34;
export const TAG_GAP = 2;
export const BUBBLE_OFFSET = 24;
export const TOP_LIMIT = 92;
export const CHIP_H = 28;
export const CHIP_MIN_W = 96;
export const CHIP_MARGIN = 4;
export const OVERLAP_ALLOWED = 6;
export const TAIL_MARGIN = 14;
const CHIP_STEP = 2;
const CHAT_LINE_H = 14;
const CHAT_PAD = 20;
const STATUS_PAD = 17;

export type LayoutKind = "chat" | "status" | "none";

export interface LayoutPerson {
  id: string;
  slot: DeskSlot;
  kind: LayoutKind;
  name: string;
  time: string | null;
  profession: string | null;
  joinable: boolean;
  /** A stuck bubble: it gets a line even where there is hardly room. */
  urgent: boolean;
}

export interface PlacedBubble {
  box: Box;
  lines: number;
}

export interface SceneLayout {
  widths: Record<string, number>;
  tags: Record<string, Box>;
  chips: Record<string, Box | null>;
  bubbles: Record<string, PlacedBubble | null>;
  font: 11 | 12;
  statusLineH: number;
}

export const centreX = (box: Box) => box.x + box.width / 2;
const bottom = (box: Box) => box.y + box.height;

export function overlaps(a: Box, b: Box): boolean {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/** To the nearest other figure of the same row, less 4 px; the plate's width for a figure alone in its row. */
export function availableWidths(people: readonly Pick<LayoutPerson, "id" | "slot">[]): Record<string, number> {
  const widths: Record<string, number> = {};
  for (const p of people) {
    const x = centreX(p.slot.sprite);
    let nearest = Infinity;
    for (const q of people) {
      if (q !== p && q.slot.row === p.slot.row) nearest = Math.min(nearest, Math.abs(centreX(q.slot.sprite) - x));
    }
    widths[p.id] = Number.isFinite(nearest) ? nearest - 4 : p.slot.plate.width;
  }
  return widths;
}

/** The tag's rest: profession and local time. */
export function tagRest(time: string | null, profession: string | null): string | null {
  const parts = [profession, time].filter((p): p is string => p !== null && p !== "");
  return parts.length === 0 ? null : parts.join(" · ");
}

/** Whether name and rest share one line at the tag's estimated character width. */
export function tagOnOneLine(name: string, rest: string | null, width: number): boolean {
  if (rest === null) return true;
  return [...`${name} · ${rest}`].length * TAG_CHAR_PX <= width;
}

export function tagBox(person: LayoutPerson, available: number, stageHeight: number): Box {
  // The tag draws the time after the profession, so both are measured as its second line.
  const rest = tagRest(person.time, person.profession);
  const width = nameplateWidth(person.name, null, rest, tagType(available).fontPx, available);
  const { sprite, plate } = person.slot;
  return {
    x: centreX(sprite) - width / 2,
    y: Math.min(plate.y, stageHeight - 3 - plate.height),
    width,
    height: TAG_H,
  };
}

/** A status bubble's widest: 84 px (136 when stuck) or its box plus 16, 150 at most, whichever is larger. */
export function statusMaxWidth(boxWidth: number, urgent: boolean): number {
  return Math.max(urgent ? 136 : 84, Math.min(150, Math.round(boxWidth) + 16));
}

export interface StageSize {
  width: number;
  height: number;
}

/**
 * The cheapest free place for a chip near its tag: first choice 2 px under
 * it, second centred on its middle, searched sideways from the tag's centre.
 * A place costs its sideways distance plus twice its drop from the first
 * choice. Null when nothing is free.
 */
export function placeChip(
  tag: Box,
  chipWidth: number,
  reach: number,
  blocked: readonly Box[],
  stage: StageSize,
): Box | null {
  const firstY = tag.y + tag.height + TAG_GAP;
  const rows = [firstY, tag.y + tag.height / 2 - CHIP_H / 2];
  const x0 = centreX(tag) - chipWidth / 2;
  const free = (box: Box) =>
    box.x >= CHIP_MARGIN &&
    box.x + box.width <= stage.width - CHIP_MARGIN &&
    box.y >= 0 &&
    box.y + box.height <= stage.height &&
    !blocked.some((b) => overlaps(box, b));
  let best: { box: Box; cost: number } | null = null;
  for (let dx = 0; dx <= reach; dx += CHIP_STEP) {
    if (best && dx >= best.cost) break;
    for (const y of rows) {
      const cost = dx + 2 * Math.abs(y - firstY);
      if (best && cost >= best.cost) continue;
      for (const x of dx === 0 ? [x0] : [x0 - dx, x0 + dx]) {
        const box = { x, y, width: chipWidth, height: CHIP_H };
        if (free(box)) {
          best = { box, cost };
          break;
        }
      }
    }
  }
  return best?.box ?? null;
}

/** Chips for every joinable person, each kept clear of the given boxes and of the chips placed before it. */
export function placeChips(
  people: readonly LayoutPerson[],
  tags: Readonly<Record<string, Box>>,
  widths: Readonly<Record<string, number>>,
  blocked: readonly Box[],
  stage: StageSize,
): Record<string, Box | null> {
  const chips: Record<string, Box | null> = {};
  const taken: Box[] = [];
  for (const p of people) {
    if (!p.joinable) continue;
    const tag = tags[p.id]!;
    const available = widths[p.id]!;
    const width = Math.min(available, Math.max(tag.width, CHIP_MIN_W));
    const chip = placeChip(tag, width, available + width, [...blocked, ...taken], stage);
    chips[p.id] = chip;
    if (chip) taken.push(chip);
  }
  return chips;
}

/** Back row first, then in the order given. */
const backToFront = (people: readonly LayoutPerson[]) =>
  people
    .map((p, i) => ({ p, i }))
    .sort((a, b) => a.p.slot.row - b.p.slot.row || a.i - b.i)
    .map(({ p }) => p);

export function layoutScene(people: readonly LayoutPerson[], stage: StageSize): SceneLayout {
  const widths = availableWidths(people);
  const tags: Record<string, Box> = {};
  for (const p of people) tags[p.id] = tagBox(p, widths[p.id]!, stage.height);
  const font: 11 | 12 = Object.values(widths).some((w) => w < 96) ? 11 : 12;
  const statusLineH = Math.round((15 * font) / 12);

  const obstacles: Box[] = [...people.map((p) => p.slot.sprite), ...Object.values(tags)];
  const wide: Box[] = [];
  const bubbles: Record<string, PlacedBubble | null> = {};
  for (const p of backToFront(people)) {
    bubbles[p.id] = null;
    if (p.kind === "none") continue;
    const width = widths[p.id]!;
    const x = centreX(p.slot.sprite) - width / 2;
    const foot = p.slot.bubble.y + BUBBLE_OFFSET;
    let ceiling = TOP_LIMIT;
    for (const o of obstacles) {
      const across = o.x < x + width && x < o.x + o.width;
      if (across && bottom(o) <= foot) ceiling = Math.max(ceiling, bottom(o));
    }
    const space = foot - ceiling + 2;
    let lines =
      p.kind === "chat"
        ? Math.min(4, Math.floor((space - CHAT_PAD) / CHAT_LINE_H))
        : Math.min(3, Math.floor((space - STATUS_PAD) / statusLineH));
    if (p.kind === "status" && p.urgent) lines = Math.max(1, lines);
    if (lines <= 0) continue;
    const height = p.kind === "chat" ? CHAT_PAD + lines * CHAT_LINE_H : STATUS_PAD + lines * statusLineH;
    const box = { x, y: foot - height, width, height };
    bubbles[p.id] = { box, lines };
    obstacles.push(box);
    const wideWidth = statusMaxWidth(width, p.urgent);
    wide.push({ ...box, x: centreX(box) - wideWidth / 2, width: wideWidth });
  }
  const chips = placeChips(people, tags, widths, [...obstacles, ...wide], stage);
  return { widths, tags, chips, bubbles, font, statusLineH };
}

/**
 * The narrowest width that keeps a bubble's height at its widest, found by
 * halving. `measure` lays the bubble out at a width (the DOM in the scene, a
 * fake in tests).
 */
export function narrowWidth(
  widest: number,
  measure: (width: number) => { height: number; overflows: boolean },
): number {
  const target = measure(widest).height;
  let low = Math.min(widest, 28);
  let high = widest;
  const keeps = (w: number) => {
    const m = measure(w);
    return m.height <= target && !m.overflows;
  };
  if (keeps(low)) return low;
  while (high - low > 1) {
    const mid = Math.floor((low + high) / 2);
    if (keeps(mid)) high = mid;
    else low = mid;
  }
  return high;
}

export interface DrawnBubble {
  id: string;
  row: number;
  /** The person's centre, where the tail points. */
  centre: number;
  width: number;
  top: number;
  height: number;
}

export interface BubbleShift {
  /** Sideways, applied as a left margin with the tail moved back by as much. */
  shift: number;
  /** Upwards, applied as a negative top margin. */
  lift: number;
}

/**
 * Spreads the drawn bubbles of each row: packed left to right in blocks
 * that merge while they would overlap by more than the allowance, each
 * block centred on its members' wishes, each shift kept small enough that
 * the tail stays over its person; whatever still overlaps is lifted.
 */
export function spreadBubbles(drawn: readonly DrawnBubble[], stageWidth: number): Record<string, BubbleShift> {
  const result: Record<string, BubbleShift> = {};
  const rows = [...new Set(drawn.map((b) => b.row))];
  for (const row of rows) {
    const members = drawn.filter((b) => b.row === row).sort((a, b) => a.centre - b.centre);
    const wanted = members.map((b) => b.centre - b.width / 2);
    type Block = { first: number; last: number; left: number };
    const blocks: Block[] = [];
    const widthOf = (block: Block) => members.slice(block.first, block.last + 1).reduce((sum, b) => sum + b.width, 0);
    // Each member wants the block's left edge where it would put that member at its own wanted place.
    const placeBlock = (block: Block) => {
      let offset = 0;
      let sum = 0;
      for (let i = block.first; i <= block.last; i++) {
        sum += wanted[i]! - offset;
        offset += members[i]!.width;
      }
      const mean = sum / (block.last - block.first + 1);
      block.left = Math.max(CHIP_MARGIN, Math.min(stageWidth - CHIP_MARGIN - widthOf(block), mean));
    };
    members.forEach((_, i) => {
      let block: Block = { first: i, last: i, left: 0 };
      placeBlock(block);
      while (blocks.length > 0) {
        const before = blocks[blocks.length - 1]!;
        if (before.left + widthOf(before) - block.left <= OVERLAP_ALLOWED) break;
        blocks.pop();
        block = { first: before.first, last: block.last, left: 0 };
        placeBlock(block);
      }
      blocks.push(block);
    });
    const packed: number[] = [];
    for (const block of blocks) {
      let x = block.left;
      for (let i = block.first; i <= block.last; i++) {
        packed[i] = x;
        x += members[i]!.width;
      }
    }
    const placed: Box[] = [];
    members.forEach((b, i) => {
      const most = Math.max(0, b.width / 2 - TAIL_MARGIN);
      const shift = Math.max(-most, Math.min(most, packed[i]! - wanted[i]!));
      const box = { x: wanted[i]! + shift, y: b.top, width: b.width, height: b.height };
      let lift = 0;
      for (const other of placed) {
        const across = Math.min(box.x + box.width, other.x + other.width) - Math.max(box.x, other.x);
        const upDown = Math.min(box.y + box.height, other.y + other.height) - Math.max(box.y, other.y);
        if (across > OVERLAP_ALLOWED && upDown > OVERLAP_ALLOWED) lift = Math.max(lift, upDown - OVERLAP_ALLOWED);
      }
      lift = Math.max(0, Math.min(lift, b.top - TOP_LIMIT));
      placed.push({ ...box, y: box.y - lift });
      result[b.id] = { shift, lift };
    });
  }
  return result;
}
