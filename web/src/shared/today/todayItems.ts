// Items of a today list and the rules of their states: which one is current,
// how a list is normalised, and how backend rows become a list.

export type TodayState = "now" | "todo" | "stuck" | "done";

export interface TodayItem {
  /** The backend's id, or a local id "t" followed by a counter until the item is saved. */
  id: string;
  text: string;
  state: TodayState;
  stuckNote?: string;
  cheers: number;
  doneAt?: string;
  celebratingUntil?: string;
}

export interface TodayList {
  /** "me" for the user's own list, else the person's id. */
  userId: string;
  items: TodayItem[];
}

export const OPEN_ITEM_LIMIT = 5;
export const HELP_NOTE_MAX = 80;

const LOCAL_ID = /^t\d+$/;

export function isLocalId(id: string): boolean {
  return LOCAL_ID.test(id);
}

/** The first item that is not done; it may be stuck. */
export function currentItem(list: TodayList | undefined): TodayItem | undefined {
  return list?.items.find((item) => item.state !== "done");
}

export function stuckItem(list: TodayList | undefined): TodayItem | undefined {
  return list?.items.find((item) => item.state === "stuck");
}

export function openCount(items: readonly TodayItem[]): number {
  return items.filter((item) => item.state !== "done").length;
}

/** At most one item is "now": the current one, unless it is stuck. */
export function normalise(items: readonly TodayItem[]): TodayItem[] {
  const current = items.find((item) => item.state !== "done");
  return items.map((item) => {
    if (item.state !== "now" && item.state !== "todo") return item;
    const state: TodayState = item === current ? "now" : "todo";
    return item.state === state ? item : { ...item, state };
  });
}

export function needsHelpText(text: string): string {
  return `✋ Needs help: ${text}`;
}

/** The help note as it is kept: trimmed, cut to 80 characters, absent when empty. */
export function helpNote(note: string | null | undefined): string | undefined {
  const trimmed = (note ?? "").trim();
  return trimmed === "" ? undefined : [...trimmed].slice(0, HELP_NOTE_MAX).join("");
}

function text(value: unknown): string {
  return typeof value === "string" ? value : value === null || value === undefined ? "" : String(value);
}

/** Rows of today_items as today_get and today_save answer them; dropped rows are not part of the list. */
export function listFromRows(userId: string, rows: unknown): TodayList {
  const items: TodayItem[] = [];
  for (const raw of Array.isArray(rows) ? rows : []) {
    if (raw === null || typeof raw !== "object") continue;
    const r = raw as Record<string, unknown>;
    if (r.state === "dropped") continue;
    const state: TodayState = r.state === "stuck" || r.state === "done" ? r.state : r.is_now === true ? "now" : "todo";
    const item: TodayItem = {
      id: text(r.id),
      text: text(r.text),
      state,
      cheers: typeof r.cheers === "number" && Number.isFinite(r.cheers) ? r.cheers : 0,
    };
    if (typeof r.help_note === "string" && r.help_note !== "") item.stuckNote = r.help_note;
    if (typeof r.done_at === "string") item.doneAt = r.done_at;
    if (typeof r.celebrating_until === "string") item.celebratingUntil = r.celebrating_until;
    items.push(item);
  }
  return { userId, items: normalise(items) };
}

/** today_room rows → user id → the time of their last status change in milliseconds, or null. */
export function statusTimesFromRows(rows: unknown): Map<string, number | null> {
  const times = new Map<string, number | null>();
  for (const raw of Array.isArray(rows) ? rows : []) {
    if (raw === null || typeof raw !== "object") continue;
    const r = raw as Record<string, unknown>;
    if (typeof r.user_id !== "string") continue;
    const at = typeof r.status_changed_at === "string" ? Date.parse(r.status_changed_at) : NaN;
    times.set(r.user_id, Number.isFinite(at) ? at : null);
  }
  return times;
}
