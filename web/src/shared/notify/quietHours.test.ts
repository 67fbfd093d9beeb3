import { afterEach, describe, expect, it } from "vitest";
import {
  parseNotifyPrefs,
  DEFAULT_NOTIFY_PREFS,
  NOTIFY_PREFS_KEY,
  readNotifyPrefs,
  setNotifyPrefs,
  subscribeNotifyPrefs,
} from "./notifyPrefs";
import { HALF_HOURS, inQuietHours, opensUpward, parseQuietHours, rangeLabel, timeLabel } from "./quietHours";

const at = (hh: number, mm: number) => new Date(2025, 0, 1, hh, mm);

describe("inQuietHours", () => {
  it.each([
    ["22:00", "08:00", 23, 59, true],
    ["22:00", "08:00", 7, 59, true],
    ["22:00", "08:00", 8, 0, false],
    ["22:00", "08:00", 22, 0, true],
    ["22:00", "08:00", 21, 59, false],
    ["09:00", "17:00", 9, 0, true],
    ["09:00", "17:00", 17, 0, false],
    ["09:00", "09:00", 9, 0, false],
    ["00:00", "00:30", 0, 15, true],
  ] as const)("%s–%s at %i:%i -> %s", (start, end, h, m, quiet) => {
    expect(inQuietHours(at(h, m), start, end)).toBe(quiet);
  });
});

describe("clock texts", () => {
  it("labels times on a 12-hour clock", () => {
    expect(["00:00", "00:30", "11:59", "12:00", "13:05", "23:30"].map(timeLabel)).toEqual([
      "12:00 AM",
      "12:30 AM",
      "11:59 AM",
      "12:00 PM",
      "1:05 PM",
      "11:30 PM",
    ]);
    expect(rangeLabel("22:00", "08:00")).toBe("10:00 PM – 8:00 AM");
    expect(HALF_HOURS).toHaveLength(48);
    expect([HALF_HOURS[0], HALF_HOURS[1], HALF_HOURS[47]]).toEqual(["00:00", "00:30", "23:30"]);
    expect([opensUpward(593, 600), opensUpward(592, 600)]).toEqual([true, false]);
  });
});

describe("stored preferences", () => {
  afterEach(() => localStorage.clear());

  it.each([
    [null, {}],
    ['{"chat":"yes"}', {}],
    ["[true]", {}],
    ["not json", {}],
    ['{"chat":true,"hand":false,"extra":true}', { chat: true, hand: false }],
  ])("notify prefs from %j", (text, changes) => {
    expect(parseNotifyPrefs(text)).toEqual({ ...DEFAULT_NOTIFY_PREFS, ...changes });
  });

  it.each([
    [null, false, "22:00", "08:00"],
    ['{"on":true,"start":"21:30","end":"07:00"}', true, "21:30", "07:00"],
    ['{"on":true,"start":"9:30","end":"07:00"}', false, "22:00", "08:00"],
    ['{"on":"yes","start":"21:30","end":"07:00"}', false, "22:00", "08:00"],
    ['{"on":true,"start":"21:30:00","end":"07:00"}', false, "22:00", "08:00"],
  ])("quiet hours from %j", (text, on, start, end) => {
    expect(parseQuietHours(text)).toEqual({ on, start, end });
  });

  it("writes through, notifies this window and follows another window's change", () => {
    let heard = 0;
    const stop = subscribeNotifyPrefs(() => (heard += 1));
    setNotifyPrefs({ ...readNotifyPrefs(), chat: true });
    expect(JSON.parse(localStorage.getItem(NOTIFY_PREFS_KEY)!).chat).toBe(true);
    window.dispatchEvent(new StorageEvent("storage", { key: NOTIFY_PREFS_KEY, newValue: '{"enabled":false}' }));
    expect(readNotifyPrefs()).toEqual({ ...DEFAULT_NOTIFY_PREFS, enabled: false });
    window.dispatchEvent(new StorageEvent("storage", { key: NOTIFY_PREFS_KEY, newValue: null }));
    expect(readNotifyPrefs()).toEqual(DEFAULT_NOTIFY_PREFS);
    expect(heard).toBe(3);
    stop();
  });
});
