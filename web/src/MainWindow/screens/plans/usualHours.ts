// Usual hours as the plan screens draw them: how a weekday's half-hour looks
// on the heat map, how busy it is on the composer's day bars, and the runs of
// equal half-hours the heat map draws as one block.

import type { UsualTimeCell } from "../../backend/plansRecords";
import { SLOTS_PER_DAY } from "./planTimes";

export type SlotKind = "people" | "overlap" | "me" | "blank";

export interface SlotView {
  kind: SlotKind;
  tint: 1 | 2 | 3 | null;
  count: number | null;
  /** A time is posted in this half-hour this week. */
  dot: boolean;
}

export function slotView(cell: UsualTimeCell | undefined): SlotView {
  const dot = (cell?.planned ?? 0) > 0;
  const people = cell?.people ?? 0;
  if (people >= 2) {
    return { kind: cell?.me ? "overlap" : "people", tint: people >= 4 ? 3 : people === 3 ? 2 : 1, count: people, dot };
  }
  if (cell?.me) return { kind: "me", tint: null, count: null, dot };
  return { kind: "blank", tint: null, count: null, dot };
}

/** 3 for 4 or more people, 2 for 3, 1 for 2, else 0. */
export function busyLevel(people: number): number {
  return people >= 4 ? 3 : people === 3 ? 2 : people === 2 ? 1 : 0;
}

/** The cells of one weekday by half-hour. */
export function cellsOf(cells: readonly UsualTimeCell[], dow: number): Map<number, UsualTimeCell> {
  return new Map(cells.filter((c) => c.dow === dow).map((c) => [c.slot, c]));
}

/** 24 hourly busy levels of a weekday, each the higher of its two halves; null when the weekday has no rows. */
export function dayProfile(cells: readonly UsualTimeCell[], dow: number): number[] | null {
  const day = cellsOf(cells, dow);
  if (day.size === 0) return null;
  const level = (slot: number) => busyLevel(day.get(slot)?.people ?? 0);
  return Array.from({ length: SLOTS_PER_DAY / 2 }, (_, hour) => Math.max(level(hour * 2), level(hour * 2 + 1)));
}

export interface HeatBlock {
  from: number;
  /** Exclusive. */
  to: number;
  view: SlotView;
  people: number;
  who: readonly string[];
  me: boolean;
}

const sameWho = (a: readonly string[], b: readonly string[]) =>
  a.length === b.length && a.every((id, i) => id === b[i]);

/**
 * The blocks of a weekday between two half-hours: a blank half-hour without
 * a posted time draws nothing and ends the block before it; any other joins
 * the block before it when it looks the same and has the same people.
 */
export function heatBlocks(cells: readonly UsualTimeCell[], dow: number, from: number, to: number): HeatBlock[] {
  const day = cellsOf(cells, dow);
  const blocks: HeatBlock[] = [];
  let current: HeatBlock | null = null;
  for (let slot = from; slot < to; slot++) {
    const cell = day.get(slot);
    const view = slotView(cell);
    if (view.kind === "blank" && !view.dot) {
      current = null;
      continue;
    }
    const who = cell?.who ?? [];
    const continues =
      current !== null &&
      current.to === slot &&
      current.view.kind === view.kind &&
      current.view.tint === view.tint &&
      current.view.count === view.count &&
      current.view.dot === view.dot &&
      sameWho(current.who, who);
    if (current && continues) {
      current.to = slot + 1;
    } else {
      current = { from: slot, to: slot + 1, view, people: cell?.people ?? 0, who, me: cell?.me ?? false };
      blocks.push(current);
    }
  }
  return blocks;
}
