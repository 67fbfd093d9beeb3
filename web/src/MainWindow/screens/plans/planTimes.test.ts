import { describe, expect, it } from "vitest";
import {
  dayChoiceOf,
  dayLabel,
  earliestStartFor,
  earliestStartToday,
  endOptions,
  maskLabel,
  maskOfDays,
  nextDateWithWeekday,
  optionLabel,
  postSummary,
  repeatMask,
  startOptions,
  titleCounter,
  validatePlan,
  datePickerBounds,
  type PlanDraft,
} from "./planTimes";

const minutes = (hhmm: string) => Number(hhmm.slice(0, 2)) * 60 + Number(hhmm.slice(3));

describe("the half-hour grid", () => {
  it.each([
    ["09:14", minutes("09:30")],
    ["09:15", minutes("09:30")],
    ["09:16", minutes("10:00")],
    ["00:00", minutes("00:30")],
    ["23:14", minutes("23:30")],
    // ceil((1400 + 15) / 30) × 30 = 1440, past the last start.
    ["23:20", null],
    ["23:59", null],
  ])("at %s the earliest start today is %s", (now, start) => {
    expect(earliestStartToday(minutes(now))).toBe(start);
  });

  it("offers every half-hour of another day, and 23:30 today once nothing is left", () => {
    expect(earliestStartFor("2027-01-06", "2027-01-05", minutes("23:20"))).toBe(0);
    expect(earliestStartFor("2027-01-05", "2027-01-05", minutes("23:20"))).toBe(1410);
    expect(earliestStartFor("2027-01-05", "2027-01-05", minutes("09:14"))).toBe(570);
  });

  it("starts on each of the 48 half-hours and ends on whole half-hours after, never past midnight", () => {
    expect(startOptions()).toHaveLength(48);
    expect(startOptions().at(-1)).toBe(1410);
    const fromEight = endOptions(minutes("20:00"));
    expect([fromEight[0], fromEight.at(-1), fromEight.length]).toEqual([1230, 1440, 8]);
    const fromNine = endOptions(minutes("09:00"));
    expect([fromNine[0], fromNine.at(-1)]).toEqual([570, 1020]);
    expect(endOptions(1410)).toEqual([1440]);
  });

  it.each([
    [0, "12:00 AM"],
    [570, "9:30 AM"],
    [720, "12:00 PM"],
    [1410, "11:30 PM"],
    [1440, "12:00 AM"],
  ])("labels %s as %s", (minute, label) => {
    expect(optionLabel(minute)).toBe(label);
  });
});

describe("days", () => {
  it.each([
    ["2027-01-05", "today", "Today"],
    ["2027-01-06", "tomorrow", "Tomorrow"],
    ["2027-01-07", "pick", "Thu"],
    ["2027-01-10", "pick", "Sun"],
    ["2027-01-12", "pick", "Tue 12 Jan"],
  ])("%s from Tuesday 5 January is %s, %s", (date, choice, label) => {
    expect(dayChoiceOf(date, "2027-01-05")).toBe(choice);
    expect(dayLabel(date, "2027-01-05")).toBe(label);
  });

  it("finds the next date on a weekday within the week, today included", () => {
    expect(nextDateWithWeekday("2027-01-05", 2)).toBe("2027-01-05");
    expect(nextDateWithWeekday("2027-01-05", 1)).toBe("2027-01-11");
    expect(nextDateWithWeekday("2027-01-05", 7)).toBe("2027-01-10");
  });

  it("lets a day be picked up to 60 days ahead", () => {
    expect(datePickerBounds("2027-01-05")).toEqual({ min: "2027-01-05", max: "2027-03-06" });
  });
});

describe("repeats", () => {
  const days = (...on: number[]) => Array.from({ length: 7 }, (_, i) => on.includes(i));
  it("sends Monday, Wednesday and Friday as mask 21, weekdays as 31 and once as none", () => {
    expect(maskOfDays(days(0, 2, 4))).toBe(21);
    expect(repeatMask("custom", days(0, 2, 4))).toBe(21);
    expect(repeatMask("weekdays", days(6))).toBe(31);
    expect(repeatMask("once", days(0))).toBeNull();
  });

  it.each([
    [31, "Weekdays"],
    [127, "Every day"],
    [21, "Mon, Wed, Fri"],
    [96, "Sat, Sun"],
  ])("labels mask %s as %s", (mask, label) => {
    expect(maskLabel(mask)).toBe(label);
  });
});

describe("validation", () => {
  const draft = (changes: Partial<PlanDraft>): PlanDraft => ({
    title: "Deep work",
    start: 540,
    end: 600,
    repeat: "once",
    days: Array(7).fill(false),
    ...changes,
  });
  it.each([
    ["a fine draft", {}, null],
    [
      "a blank title, before any other rule",
      { title: "   ", end: 540, repeat: "custom" },
      "Say what you will work on.",
    ],
    ["a long title, before the times", { title: "x".repeat(61), end: 540 }, "Keep it to 60 characters."],
    ["60 characters after trimming", { title: ` ${"x".repeat(60)} ` }, null],
    ["an end at the start", { end: 540 }, "The end must be after the start."],
    ["an end 10 minutes on", { end: 550 }, "The end must be after the start."],
    ["more than 8 hours", { end: 540 + 510 }, "Up to 8 hours at a time."],
    ["times before days", { end: 540, repeat: "custom" }, "The end must be after the start."],
    ["a custom repeat without days", { repeat: "custom" }, "Pick at least one day."],
  ] as const)("%s", (_case, changes, error) => {
    expect(validatePlan(draft(changes))).toBe(error);
  });

  it("counts the trimmed title, an emoji as one", () => {
    expect(titleCounter("  Deep work 🎯 ")).toBe("11/60");
  });
});

describe("the post summary", () => {
  const base = { today: "2027-01-05", start: 570, end: 630, roomName: "Studio" };
  it.each([
    [{ repeat: "once", mask: null, date: "2027-01-05" }, "Time posted: today 9:30–10:30am in Studio"],
    [{ repeat: "once", mask: null, date: "2027-01-06" }, "Time posted: tomorrow 9:30–10:30am in Studio"],
    [{ repeat: "once", mask: null, date: "2027-01-08" }, "Time posted: Fri 9:30–10:30am in Studio"],
    [{ repeat: "weekdays", mask: 31, date: "2027-01-06" }, "Time posted: Weekdays 9:30–10:30am in Studio"],
    [{ repeat: "custom", mask: 21, date: "2027-01-06" }, "Time posted: Mon, Wed, Fri 9:30–10:30am in Studio"],
  ] as const)("%o", (posted, text) => {
    expect(postSummary({ ...base, ...posted })).toBe(text);
  });
});
