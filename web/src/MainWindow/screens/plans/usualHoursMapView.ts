// What the heat map "When people are here" draws: the grid of half-hours
// from 07:00 to 20:00, its blocks, and the pop-over of one block.

import { timeRangeLabel } from "../../../shared/time/planLabels";
import type { UsualTimeCell } from "../../backend/plansRecords";
import { SLOT_MINUTES, WEEK_DAYS } from "./planTimes";
import { heatBlocks, type HeatBlock } from "./usualHours";
import { USUAL_HOURS_TEXTS as T } from "./usualHoursMapTexts";

export const FIRST_SLOT = 14;
export const END_SLOT = 40;
export const ROW_PX = 28;
export const POPOVER_WIDTH = 252;
const EDGE = 8;

/** "7 AM" … "7 PM", one every hour from 07:00. */
export function hourLabels(): { slot: number; label: string }[] {
  const out: { slot: number; label: string }[] = [];
  for (let slot = FIRST_SLOT; slot < END_SLOT; slot += 2) {
    const hour = slot / 2;
    out.push({ slot, label: `${hour % 12 === 0 ? 12 : hour % 12} ${hour < 12 ? "AM" : "PM"}` });
  }
  return out;
}

export interface MapBlock extends HeatBlock {
  dow: number;
  label: string;
  top: number;
  height: number;
  className: string;
}

/** Each weekday's blocks, Monday first, placed on the grid. */
export function mapColumns(cells: readonly UsualTimeCell[]): { dow: number; name: string; blocks: MapBlock[] }[] {
  return WEEK_DAYS.map((name, i) => {
    const dow = i + 1;
    return {
      dow,
      name,
      blocks: heatBlocks(cells, dow, FIRST_SLOT, END_SLOT).map((block) => ({
        ...block,
        dow,
        label: `${name} ${timeRangeLabel(block.from * SLOT_MINUTES, block.to * SLOT_MINUTES)}`,
        top: (block.from - FIRST_SLOT) * ROW_PX,
        height: (block.to - block.from) * ROW_PX,
        className: `k-${block.view.kind} t${block.view.tint ?? 0}`,
      })),
    };
  });
}

/** Beside the block, inside the window. */
export function popoverPlace(
  block: { top: number; right: number },
  windowWidth: number,
): { top: number; left: number } {
  return {
    top: Math.max(EDGE, block.top),
    left: Math.max(EDGE, Math.min(block.right + EDGE, windowWidth - POPOVER_WIDTH - EDGE)),
  };
}

/**
 * The people line: in a room of three or fewer nobody is named; otherwise
 * the names when every one is known.
 */
export function peopleLine(
  block: Pick<HeatBlock, "people" | "who">,
  memberCount: number,
  names: ReadonlyMap<string, string>,
): string {
  if (memberCount <= 3) return T.smallRoom;
  const known = block.who.map((id) => names.get(id));
  if (known.length > 0 && known.every((name): name is string => !!name)) return T.usuallyHereNamed(block.people, known);
  return T.usuallyHere(block.people);
}

export function popoverLines(block: HeatBlock, memberCount: number, names: ReadonlyMap<string, string>): string[] {
  const lines: string[] = [];
  const { kind, dot } = block.view;
  if (kind === "people" || kind === "overlap") lines.push(peopleLine(block, memberCount, names));
  if (kind === "overlap") lines.push(T.youToo);
  if (kind === "me") lines.push(T.onlyYou);
  if (kind === "blank") lines.push(T.nobody);
  if (dot) lines.push(T.posted);
  return lines;
}
