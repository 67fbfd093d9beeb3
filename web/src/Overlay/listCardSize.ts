// The bar and stack list card's size, which the window must grow to hold.

import type { TodayItem, TodayList, TodayState } from "../shared/today/todayItems";

export const LIST_CARD_WIDTH = 252;
export const LIST_CARD_ROWS = 5;

const ROW_RANK: Readonly<Record<TodayState, number>> = { stuck: 0, now: 1, todo: 2, done: 3 };

/** The rows the card shows: stuck, current, to do, done, the list's own order within each. */
export function listCardRows(list: TodayList | undefined): TodayItem[] {
  return (list?.items ?? [])
    .map((item, i) => ({ item, i }))
    .sort((a, b) => ROW_RANK[a.item.state] - ROW_RANK[b.item.state] || a.i - b.i)
    .slice(0, LIST_CARD_ROWS)
    .map(({ item }) => item);
}

export function listCardHeight(list: TodayList | undefined, askOpen: boolean): number {
  // Counted over the rows actually shown, so a stuck note beyond the first
  // five items in list order still gets its line.
  const rows = listCardRows(list);
  const notes = rows.filter((item) => item.state === "stuck" && (item.stuckNote ?? "") !== "").length;
  return Math.min(320, 38 + rows.length * 30 + notes * 16 + (rows.length === 0 ? 30 : 0) + (askOpen ? 104 : 0) + 20);
}
