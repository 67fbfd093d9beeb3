import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { addDays, daysSet, localDay, streak, weekStartOf, weekStrip } from "./taskDays";

// Every case runs in a zone with summer time, where local-midnight arithmetic would slip a day.
const zone = process.env.TZ;
beforeAll(() => {
  process.env.TZ = "Europe/Berlin";
});
afterAll(() => {
  process.env.TZ = zone;
});

describe("day arithmetic", () => {
  it.each([
    ["over the spring change in Berlin", "2026-03-28", 1, "2026-03-29"],
    ["onto the day after the spring change", "2026-03-29", 1, "2026-03-30"],
    ["back over the autumn change", "2026-10-26", -1, "2026-10-25"],
    ["across a month and a year", "2026-12-31", 1, "2027-01-01"],
    ["a leap day", "2028-02-28", 1, "2028-02-29"],
  ])("adds days %s", (_name, day, n, want) => {
    expect(addDays(day, n)).toBe(want);
  });

  it("takes Monday as the week's start, also in a week with a clock change", () => {
    expect(weekStartOf("2026-03-29")).toBe("2026-03-23");
    expect(weekStartOf("2026-03-23")).toBe("2026-03-23");
    expect(weekStartOf("2026-10-25")).toBe("2026-10-19");
  });

  it("reads the local day of an instant in the device's zone", () => {
    // 23:30 UTC is already the next day in Berlin.
    expect(localDay(Date.UTC(2026, 2, 28, 23, 30))).toBe("2026-03-29");
  });
});

describe("streaks", () => {
  it.each([
    ["today and the two days before", ["2026-03-30", "2026-03-29", "2026-03-28"], 3],
    ["nothing today, but yesterday and the day before", ["2026-03-29", "2026-03-28"], 2],
    ["a gap yesterday", ["2026-03-30", "2026-03-28"], 1],
    ["only two days ago", ["2026-03-28"], 0],
    ["nothing", [], 0],
  ])("%s", (_name, days, want) => {
    expect(streak(new Set(days), "2026-03-30")).toBe(want);
  });

  it("counts today when asked, over a clock change", () => {
    const set = daysSet([{ day: "2026-03-29" }, { day: "2026-03-28" }], "2026-03-30", true);
    expect(streak(set, "2026-03-30")).toBe(3);
  });
});

describe("the week strip", () => {
  it("runs Monday to Sunday of today's week, across the spring change", () => {
    const strip = weekStrip("2026-03-25", new Set(["2026-03-23", "2026-03-29"]));
    expect(strip.map((d) => [d.day, d.letter, d.name, d.checked, d.today])).toEqual([
      ["2026-03-23", "M", "Mon", true, false],
      ["2026-03-24", "T", "Tue", false, false],
      ["2026-03-25", "W", "Wed", false, true],
      ["2026-03-26", "T", "Thu", false, false],
      ["2026-03-27", "F", "Fri", false, false],
      ["2026-03-28", "S", "Sat", false, false],
      ["2026-03-29", "S", "Sun", true, false],
    ]);
  });
});
