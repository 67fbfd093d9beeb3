import { describe, expect, it } from "vitest";
import {
  clockLabel,
  deskTime,
  detailLine,
  longDay,
  metaLine,
  shareText,
  shortDay,
  timelineLine,
  totalsLine,
  weekRange,
  weekTitle,
} from "./taskLabels";
import { readTaskWeek, readTimeline, type FinishedTask, type WeekTotals } from "./taskRecords";

const task = (patch: Partial<FinishedTask>): FinishedTask => ({
  id: "t",
  text: "Ship it",
  day: "2026-03-10",
  time: "09:05",
  addedDay: "2026-03-10",
  deskMinutes: 0,
  cheers: 0,
  by: [],
  rooms: [],
  helper: null,
  ...patch,
});

const totals = (patch: Partial<WeekTotals>): WeekTotals => ({
  done: 0,
  cheers: 0,
  helped: 0,
  avgDays: 0,
  longest: null,
  mostHelpFrom: null,
  ...patch,
});

describe("week labels", () => {
  it.each([
    ["a week over two months", "2027-02-28", "28 Feb – 6 Mar"],
    ["a week inside one month", "2026-03-09", "9–15 Mar"],
  ])("%s", (_name, monday, want) => {
    expect(weekRange(monday)).toBe(want);
  });

  it.each([
    [0, "This week"],
    [1, "Last week"],
    [2, "23 Feb – 1 Mar"],
  ])("offset %i is titled %s", (offset, want) => {
    expect(weekTitle(offset, "2026-02-23")).toBe(want);
  });

  it("names days short and long", () => {
    expect([shortDay("2026-03-10"), longDay("2026-03-15")]).toEqual(["Tue 10", "Sunday 15"]);
  });

  it.each([
    ["09:05", "9:05a"],
    ["12:30", "12:30p"],
    ["00:10", "12:10a"],
    ["23:59", "11:59p"],
    ["", ""],
  ])("the clock %s reads %s", (time, want) => {
    expect(clockLabel(time)).toBe(want);
  });

  it.each([
    [95, "1h 35m"],
    [120, "2h"],
    [45, "45m"],
    [0, "0m"],
  ])("%i desk minutes read %s", (minutes, want) => {
    expect(deskTime(minutes)).toBe(want);
  });
});

describe("totals and share text", () => {
  it.each([
    [
      "this week, one person",
      0,
      totals({ done: 4, cheers: 3, helped: 1 }),
      "4 done this week · 🎉 3 cheers · you helped 1 person",
    ],
    ["that week, nobody", 2, totals({ done: 0 }), "0 done that week · 🎉 0 cheers · you helped 0 people"],
  ])("%s", (_name, offset, t, want) => {
    expect(totalsLine(t, offset)).toBe(want);
  });

  it("tells the details only when something was done, the longest only past a day", () => {
    expect(detailLine(totals({ done: 0 }))).toBeNull();
    expect(detailLine(totals({ done: 2, avgDays: 1, longest: { text: "Poster", days: 1 } }))).toBe(
      "avg 1.0 days per task",
    );
    const week = totals({ done: 2, avgDays: 1.5, longest: { text: "Poster", days: 2.5 }, mostHelpFrom: "Ben" });
    expect(detailLine(week)).toBe("avg 1.5 days per task · longest: Poster (2.5 days) · most help from Ben");
    expect(shareText(week, 0)).toBe(
      "2 done this week · 🎉 0 cheers · you helped 0 people\navg 1.5 days per task · longest: Poster (2.5 days) · most help from Ben",
    );
  });
});

describe("a task's meta line", () => {
  it.each([
    ["same day at the desk", task({ deskMinutes: 95 }), "Same day · 1h 35m at your desk"],
    ["over days", task({ addedDay: "2026-03-09", day: "2026-03-11" }), "Added Mon · done Wed · 3 days"],
    [
      "helped and cheered by two",
      task({ helper: "Ben", cheers: 2, by: ["Ana", "Cy"] }),
      "Same day · 0m at your desk · Helped by Ben · 🎉 2 · Ana, Cy",
    ],
    [
      "cheered from two rooms by many",
      task({ cheers: 5, by: ["Ana", "Cy", "Dee"], rooms: ["Studio", "Loft"] }),
      "Same day · 0m at your desk · 🎉 5 from 2 rooms · Ana, Cy +3",
    ],
  ])("%s", (_name, t, want) => {
    expect(metaLine(t)).toBe(want);
  });
});

describe("timeline lines", () => {
  const at = new Date(2026, 2, 10, 9, 5).toISOString();
  it.each([
    [{ kind: "added", at, name: null, text: null }, "Added Tue 10, 9:05a"],
    [{ kind: "stuck", at, name: null, text: "CI fails" }, "Needs help Tue 10, 9:05a · “CI fails”"],
    [{ kind: "helper", at: null, name: "Ben", text: null }, "Ben helped"],
    [{ kind: "unstuck", at, name: null, text: "the cache" }, "Unstuck Tue 10, 9:05a · thanks: “the cache”"],
    [{ kind: "done", at, name: null, text: null }, "Done Tue 10, 9:05a"],
    [{ kind: "cheer", at, name: null, text: null }, "Someone cheered Tue 10, 9:05a"],
    [{ kind: "renamed", at, name: null, text: null }, null],
  ])("%j", (event, want) => {
    expect(timelineLine(event)).toBe(want);
  });
});

describe("reading the week", () => {
  it("fills what is missing and keeps distinct first names of cheerers", () => {
    const week = readTaskWeek({
      days: [
        {
          day: "2026-03-10",
          items: [
            {
              id: "a",
              text: "Ship",
              cheers: "3",
              helpers: [{ name: "  Ben Ode " }, { name: "Cy" }],
              cheerers_by_room: [{ cheerers: [{ name: "Ana Lee" }, { name: "Cy" }] }, { cheerers: [{ name: "Ana" }] }],
              rooms: [{ name: "Studio" }, "junk"],
            },
          ],
        },
        "junk",
      ],
      done_count: 1,
      longest_task: { text: "Ship", days: 2.26 },
    });
    expect(week.items).toEqual([
      expect.objectContaining({
        id: "a",
        day: "2026-03-10",
        addedDay: "2026-03-10",
        cheers: 3,
        helper: "Ben",
        by: ["Ana", "Cy"],
        rooms: ["Studio"],
        deskMinutes: 0,
      }),
    ]);
    expect(week.totals).toEqual({
      done: 1,
      cheers: 0,
      helped: 0,
      avgDays: 0,
      longest: { text: "Ship", days: 2.3 },
      mostHelpFrom: null,
    });
    expect(readTaskWeek(null).items).toEqual([]);
    expect(readTimeline([{ kind: "done" }, null])).toEqual([
      { kind: "done", at: null, name: null, text: null },
      { kind: "", at: null, name: null, text: null },
    ]);
  });
});
