// The bar and stack list card's size, which the window must grow to hold.

import type { TodayList } from "../shared/today/todayItems";

export const LIST_CARD_WIDTH = 252;
export const LIST_CARD_ROWS = 5;

export function listCardHeight(list: TodayList | undefined, askOpen: boolean): number {
  const rows = (list?.items ?? []).slice(0, LIST_CARD_ROWS);
  const notes = rows.filter((item) => item.state === "stuck" && (item.stuckNote ?? "") !== "").length;
  return Math.min(320, 38 + rows.length * 30 + notes * 16 + (rows.length === 0 ? 30 : 0) + (askOpen ? 104 : 0) + 20);
}
