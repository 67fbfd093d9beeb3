// The user's quiet hours, shared by all three windows, and the clock texts
// the settings picker shows.

import { storedPref, useStoredPref } from "./storedPref";

export const QUIET_HOURS_KEY = "rarederuza.quietHours";

export interface QuietHours {
  on: boolean;
  start: string;
  end: string;
}

export const DEFAULT_QUIET_HOURS: Readonly<QuietHours> = Object.freeze({ on: false, start: "22:00", end: "08:00" });

const CLOCK_TEXT = /^\d\d:\d\d$/;

export function parseQuietHours(text: string | null): QuietHours {
  if (text === null) return { ...DEFAULT_QUIET_HOURS };
  try {
    const stored: unknown = JSON.parse(text);
    if (stored !== null && typeof stored === "object" && !Array.isArray(stored)) {
      const { on, start, end } = stored as Record<string, unknown>;
      if (
        typeof on === "boolean" &&
        typeof start === "string" &&
        typeof end === "string" &&
        CLOCK_TEXT.test(start) &&
        CLOCK_TEXT.test(end)
      ) {
        return { on, start, end };
      }
    }
  } catch {
    // Unreadable: the defaults below.
  }
  return { ...DEFAULT_QUIET_HOURS };
}

const store = storedPref(QUIET_HOURS_KEY, parseQuietHours);

export const readQuietHours = (): QuietHours => store.read();
export const setQuietHours = (value: QuietHours): void => store.set({ ...value });
export const subscribeQuietHours = store.subscribe;
export const useQuietHours = (): QuietHours => useStoredPref(store);

/** The 48 half-hour times of a day, "00:00" to "23:30". */
export const HALF_HOURS: readonly string[] = Array.from(
  { length: 48 },
  (_, i) => `${String(Math.floor(i / 2)).padStart(2, "0")}:${i % 2 === 0 ? "00" : "30"}`,
);

function minutesOf(time: string): number {
  const [h, m] = time.split(":").map(Number);
  return (h ?? 0) * 60 + (m ?? 0);
}

export function timeLabel(time: string): string {
  const [h = 0, m = 0] = time.split(":").map(Number);
  const hour = h % 12 === 0 ? 12 : h % 12;
  return `${hour}:${String(m).padStart(2, "0")} ${h < 12 ? "AM" : "PM"}`;
}

export function rangeLabel(start: string, end: string): string {
  return `${timeLabel(start)} – ${timeLabel(end)}`;
}

/** Local time of day; a range whose end comes before its start runs past midnight. */
export function inQuietHours(date: Date, start: string, end: string): boolean {
  const from = minutesOf(start);
  const to = minutesOf(end);
  if (from === to) return false;
  const m = date.getHours() * 60 + date.getMinutes();
  return from < to ? from <= m && m < to : m >= from || m < to;
}

/** The picker opens above its button when it would run off the bottom. */
export function opensUpward(bottom: number, viewportHeight: number): boolean {
  return bottom > viewportHeight - 8;
}
