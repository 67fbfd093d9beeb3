// What the today-list editor may offer for each row, how long texts are
// shown, and the summary other screens read from the user's own list.

import { HELP_NOTE_MAX, OPEN_ITEM_LIMIT, currentItem, openCount, type TodayItem } from "../today/todayItems";
import type { Pose } from "../snapshot";

export { HELP_NOTE_MAX, OPEN_ITEM_LIMIT };
export const ITEM_TEXT_MAX = 40;
export const SHOWN_TEXT_MAX = 80;

export const EMPTY_LIST_TEXT = "Nothing yet. Add what you’ll work on.";
export const FIVE_OPEN_TEXT = "Five open is plenty. Finish one to add another.";

/** An item's text as a row shows it: long texts end in "…" within 80 characters. */
export function shownText(text: string): string {
  const chars = [...text];
  if (chars.length <= SHOWN_TEXT_MAX) return text;
  return `${chars
    .slice(0, SHOWN_TEXT_MAX - 1)
    .join("")
    .trimEnd()}…`;
}

export type HelpControl = "idle" | "asked" | null;

export interface RowControls {
  help: HelpControl;
  up: boolean;
  down: boolean;
  remove: boolean;
}

const open = (item: TodayItem | undefined): item is TodayItem => item !== undefined && item.state !== "done";

export function rowControls(items: readonly TodayItem[], index: number, compact: boolean): RowControls {
  const item = items[index];
  if (!item) return { help: null, up: false, down: false, remove: false };
  const help: HelpControl = item.state === "done" ? null : item.state === "stuck" ? "asked" : "idle";
  if (compact) return { help, up: false, down: false, remove: false };
  return { help, up: open(item) && open(items[index - 1]), down: open(item) && open(items[index + 1]), remove: true };
}

export interface ListCounts {
  openCount: number;
  doneCount: number;
  canAdd: boolean;
  hasOpen: boolean;
}

export function listCounts(items: readonly TodayItem[]): ListCounts {
  const opened = openCount(items);
  return { openCount: opened, doneCount: items.length - opened, canAdd: opened < OPEN_ITEM_LIMIT, hasOpen: opened > 0 };
}

/** The status a list implies: its current item, stuck when any item asks for help. */
export function statusFromList(items: readonly TodayItem[]): { text: string; pose: Pose } | null {
  const current = currentItem({ userId: "me", items: [...items] });
  if (!current) return null;
  return { text: current.text, pose: items.some((i) => i.state === "stuck") ? "need_hand" : "working" };
}

/** The note an ask sends: trimmed and cut to 80 characters. */
export function askNote(note: string): string {
  return [...note.trim()].slice(0, HELP_NOTE_MAX).join("");
}

/** A new item's text as typed: at most 40 characters. */
export function clampItemText(text: string): string {
  return [...text].slice(0, ITEM_TEXT_MAX).join("");
}

export type ListDialogMode = "sit" | "save" | "done";

export const DIALOG_BUTTON: Readonly<Record<ListDialogMode, string>> = { sit: "Sit down", save: "Save", done: "Done" };
export const BUSY_BUTTON = "Sitting down…";
export const DEFAULT_DIALOG_TITLE = "Update your list";
