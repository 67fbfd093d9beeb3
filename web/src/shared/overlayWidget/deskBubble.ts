// What a figure's bubble says in the desk and bar styles: tagged for a buddy
// who is stuck or celebrating, plain otherwise.

import type { Buddy } from "../snapshot";
import { currentItem, stuckItem, type TodayList } from "../today/todayItems";

export interface DeskBubble {
  tag: "NEEDS HELP" | "CELEBRATING" | null;
  text: string;
  /** Cheers of the last finished item, on a celebrating bubble. */
  cheers: number | null;
  /** Share of a 25-minute run still ahead, 0..100, on a focusing bubble. */
  focusFill: number | null;
  focusMinutes: number | null;
}

function lastDone(list: TodayList | undefined) {
  const done = (list?.items ?? []).filter((i) => i.state === "done");
  return done.reduce<(typeof done)[number] | undefined>(
    (best, i) => (!best || (Date.parse(i.doneAt ?? "") || 0) >= (Date.parse(best.doneAt ?? "") || 0) ? i : best),
    undefined,
  );
}

export function deskBubble(
  buddy: Buddy,
  list: TodayList | undefined,
  focusMinutesLeft: number | null,
): DeskBubble | null {
  if (buddy.status === "away") return null;
  const stuck = stuckItem(list);
  const current = currentItem(list);
  const base = { cheers: null, focusFill: null, focusMinutes: null };
  if (stuck || buddy.status === "needs_hand") {
    const text = (stuck?.text ?? buddy.text).trim() || buddy.text.trim();
    return text === "" ? null : { ...base, tag: "NEEDS HELP", text };
  }
  if (buddy.status === "celebrating") {
    const done = lastDone(list);
    const text = (buddy.text.trim() || done?.text || "").trim();
    return text === ""
      ? null
      : { ...base, tag: "CELEBRATING", text, cheers: done && done.cheers > 0 ? done.cheers : null };
  }
  const text = (current?.text ?? buddy.text).trim();
  if (text === "") return null;
  if (buddy.focusing && focusMinutesLeft !== null) {
    return {
      ...base,
      tag: null,
      text,
      focusFill: Math.min(100, (focusMinutesLeft / 25) * 100),
      focusMinutes: focusMinutesLeft,
    };
  }
  return { ...base, tag: null, text };
}
