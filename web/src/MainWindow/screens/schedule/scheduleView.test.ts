import { describe, expect, it } from "vitest";
import { makePlan } from "../../../testing/factories";
import { dayAxis } from "../../../shared/time/dayAxis";
import type { PersonIntervals, Range } from "../../../shared/time/freeRanges";
import type { Availability, ScheduleMember } from "../../backend/plansRecords";
import {
  chips,
  commitDays,
  daySummary,
  dayTabs,
  everyonesTime,
  findOverlaps,
  headerText,
  headsUp,
  planGroups,
  planHereEnds,
  planHereRange,
  planHereStarts,
  planHereTimes,
  postTimes,
  strokeRanges,
} from "./scheduleView";

const H = 60;
const day = (userId: string, ...ranges: [number, number][]): PersonIntervals => ({
  userId,
  filled: true,
  intervals: ranges.map(([a, b]) => ({ start: a * H, end: b * H })),
});
const unfilled = (userId: string): PersonIntervals => ({ userId, filled: false, intervals: [] });
const hours = (r: Range) => [r.start / H, r.end / H];

const UTC_DAY = dayAxis("2026-03-10", "UTC");

describe("findOverlaps", () => {
  it.each([
    {
      name: "three free 9–11, 9–12 and 10–12",
      days: [day("a", [9, 11]), day("b", [9, 12]), day("c", [10, 12])],
      best: [[10, 11, 3]],
      faint: [
        [9, 10, 2],
        [11, 12, 2],
      ],
    },
    { name: "one person alone has no overlap", days: [day("a", [9, 17]), unfilled("b")], best: [], faint: [] },
    {
      name: "pieces at the top count join across a change of people",
      days: [day("a", [9, 10], [10, 12]), day("b", [9, 10.5]), day("c", [10.5, 12])],
      best: [[9, 12, 2]],
      faint: [],
    },
    {
      name: "windows under 30 minutes are dropped",
      days: [day("a", [9, 9.25], [13, 15]), day("b", [9, 12]), day("c", [14, 18])],
      best: [[14, 15, 2]],
      faint: [],
    },
  ])("$name", ({ days, best, faint }) => {
    const found = findOverlaps(days);
    expect(found.best.map((w) => [...hours(w), w.count])).toEqual(best);
    expect(found.faint.map((w) => [...hours(w), w.count])).toEqual(faint);
  });

  it("counts only the people who filled the day in the total", () => {
    const found = findOverlaps([day("a", [9, 11]), day("b", [10, 12]), unfilled("c")]);
    expect(found.best[0]).toMatchObject({ count: 2, total: 2, userIds: ["a", "b"] });
  });
});

describe("day summaries", () => {
  it.each([
    {
      name: "the user has not filled it",
      days: [unfilled("me"), day("a", [9, 11])],
      summary: "add yours",
      good: false,
      fill: true,
    },
    {
      name: "two others have not",
      days: [day("me", [9, 11]), unfilled("a"), unfilled("b")],
      summary: "2 to add",
      good: false,
      fill: true,
    },
    {
      name: "everyone overlaps",
      days: [day("me", [9, 11]), day("a", [9, 12]), day("b", [10, 12])],
      summary: "3/3 · 10–11a",
      good: true,
      fill: false,
    },
    {
      name: "two of three across noon",
      days: [day("me", [9, 13]), day("a", [9, 13]), day("b", [15, 16])],
      summary: "2/3 · 9a–1p",
      good: false,
      fill: false,
    },
    {
      name: "nobody overlaps",
      days: [day("me", [9, 10]), day("a", [11, 12])],
      summary: "no overlap",
      good: false,
      fill: false,
    },
  ])("$name", ({ days, summary, good, fill }) => {
    expect(daySummary(days, "me", UTC_DAY)).toEqual({ summary, good, fill });
  });

  it("labels a week of tabs and marks the first one waiting on the user", () => {
    const members: ScheduleMember[] = [
      { userId: "me", name: "Dana", avatarKey: null, avatarId: null, timeZone: "UTC", isMe: true },
    ];
    const rows: Availability[] = [
      { userId: "me", localDate: "2026-03-11", tz: "UTC", ranges: [{ start: 540, end: 600 }], updatedAt: null },
    ];
    const tabs = dayTabs("2026-03-10", "UTC", members, rows, "me");
    expect(tabs.map((t) => t.label)).toEqual(["Today", "Tomorrow", "Thu 12", "Fri 13", "Sat 14", "Sun 15", "Mon 16"]);
    expect(tabs[0]).toMatchObject({ summary: "add yours", classes: ["is-fill", "is-first-add"] });
    expect(tabs[1]).toMatchObject({ summary: "no overlap", classes: [] });
    expect(tabs[2]?.classes).toEqual(["is-fill"]);
  });
});

describe("chips", () => {
  const w = (a: number, b: number) => ({ start: a * H, end: b * H, userIds: ["a", "b"], count: 2, total: 3 });

  it("keeps chips inside the lane, shortens one close to the last, and ends at midnight", () => {
    const list = chips([w(0, 1), w(2, 3), w(12, 14), w(22, 24)], UTC_DAY);
    expect(list.map((c) => c.at)).toEqual([14, 14, 54.166666666666664, 86]);
    expect(list.map((c) => c.text)).toEqual([
      "2 free · 12–1 AM",
      "2 free",
      "2 free · 12–2 PM",
      "2 free · 10 PM–midnight",
    ]);
    expect(list[1]?.title).toBe("2 free · 2–3 AM");
    expect(list[3]?.label).toBe("2 of 3 free, 10 PM–midnight, your time. Plan a session here");
  });

  it("writes both halves of the day when the window crosses noon", () => {
    expect(chips([w(9, 13)], UTC_DAY)[0]?.text).toBe("2 free · 9 AM–1 PM");
  });
});

describe("planned groups", () => {
  const at = (hour: number) => new Date(Date.UTC(2026, 2, 10, 0, hour * 60)).toISOString();
  const plan = (planId: string, hour: number, minutes: number) => makePlan({ planId, startsAt: at(hour), minutes });

  it("merges overlapping plans, widens short groups and stops short of the next", () => {
    const groups = planGroups(
      [plan("b", 9.5, 60), plan("a", 9, 60), plan("c", 12, 30), plan("d", 23.5, 60), plan("e", -1, 60)],
      UTC_DAY,
    );
    expect(groups.map((g) => g.plans.map((p) => p.planId))).toEqual([["a", "b"], ["c"], ["d"]]);
    // 20 % of a day is 288 minutes; the first group may reach only 1 % (14.4 minutes) before noon.
    expect(groups.map((g) => [g.start, g.end, g.drawnEnd])).toEqual([
      [540, 630, 720 - 14.4],
      [720, 750, 1008],
      [1410, 1440, 1440],
    ]);
  });
});

describe("saving the user's hours", () => {
  it("paints 23:00–01:00 only up to the axis's end", () => {
    const painted = strokeRanges({ kind: "add", anchor: 23 * H, base: [] }, 25 * H, UTC_DAY);
    expect(painted).toEqual([{ start: 1380, end: 1440 }]);
    expect(commitDays(painted, UTC_DAY, "UTC", [])).toEqual([
      { date: "2026-03-10", ranges: [{ start: 1380, end: 1440 }] },
    ]);
  });

  it("saves a whole 25-hour day as one date of 1500 minutes", () => {
    const fallBack = dayAxis("2026-11-01", "America/New_York");
    expect(fallBack.minutes).toBe(1500);
    expect(commitDays([{ start: 0, end: 1500 }], fallBack, "America/New_York", [])).toEqual([
      { date: "2026-11-01", ranges: [{ start: 0, end: 1500 }] },
    ]);
  });

  it("always sends the axis's date, and merges other dates with what is stored", () => {
    const stored: Availability[] = [
      {
        userId: "me",
        localDate: "2026-03-11",
        tz: "Asia/Kolkata",
        ranges: [{ start: 600, end: 660 }],
        updatedAt: null,
      },
    ];
    // 22:00–23:00 UTC is 03:30–04:30 the next day in Kolkata.
    expect(commitDays([{ start: 1320, end: 1380 }], UTC_DAY, "Asia/Kolkata", stored)).toEqual([
      { date: "2026-03-10", ranges: [] },
      {
        date: "2026-03-11",
        ranges: [
          { start: 210, end: 270 },
          { start: 600, end: 660 },
        ],
      },
    ]);
  });

  it.each([
    { name: "a press on a block removes only that block", to: 9.25, ranges: [[13, 14]] },
    {
      name: "a drag of 30 minutes or more cuts a stretch out",
      to: 10,
      ranges: [
        [10, 11],
        [13, 14],
      ],
    },
  ])("$name", ({ to, ranges }) => {
    const base = [
      { start: 9 * H, end: 11 * H },
      { start: 13 * H, end: 14 * H },
    ];
    expect(strokeRanges({ kind: "remove", anchor: 9 * H, base }, to * H, UTC_DAY).map(hours)).toEqual(ranges);
  });

  it("moves a grip but never past the next block", () => {
    const base = [
      { start: 9 * H, end: 10 * H },
      { start: 12 * H, end: 13 * H },
    ];
    expect(strokeRanges({ kind: "grip", index: 0, edge: "end", base }, 14 * H, UTC_DAY).map(hours)).toEqual([[9, 13]]);
  });
});

describe("plan a session here", () => {
  it("offers two hours either side, within the day", () => {
    const range = planHereRange({ start: 10 * H + 10, end: 11 * H + 10 }, UTC_DAY);
    expect(hours(range)).toEqual([8, 13.5]);
    const starts = planHereStarts(range);
    expect([starts[0], starts[starts.length - 1]]).toEqual([480, 750]);
    expect(planHereTimes({ start: 10 * H + 10, end: 11 * H + 10 }, range)).toEqual({ start: 600, end: 690 });
    expect(hours(planHereRange({ start: 30, end: 23.5 * H }, UTC_DAY))).toEqual([0, 24]);
  });

  it("lets the end run at most eight hours past the start", () => {
    const range = { start: 0, end: 1440 };
    const ends = planHereEnds(range, 60);
    expect([ends[0], ends[ends.length - 1]]).toEqual([90, 540]);
  });

  it("reads the time in everyone's zone with what stands in the way", () => {
    const members: ScheduleMember[] = [
      { userId: "me", name: "Dana", avatarKey: null, avatarId: null, timeZone: "UTC", isMe: true },
      { userId: "k", name: "Kiran", avatarKey: null, avatarId: null, timeZone: "Asia/Kolkata", isMe: false },
      { userId: "n", name: "Nia", avatarKey: null, avatarId: null, timeZone: "America/New_York", isMe: false },
    ];
    const days = [day("me", [18, 20]), day("k", [9, 12]), unfilled("n")];
    const times = everyonesTime(members, days, UTC_DAY, { start: 19 * H, end: 20 * H });
    expect(times.map((t) => [t.who, t.offset, t.when, t.badges])).toEqual([
      ["You", "UTC", "7 PM–8 PM", ["free"]],
      ["Kiran", "UTC+5:30", "Wed 12:30 AM–1:30 AM", ["not free", "night"]],
      ["Nia", "UTC\u22124", "3 PM–4 PM", ["not added"]],
    ]);
    expect(headsUp(times)).toBe("Heads up. Kiran: night there, not free. Nia: not added.");
    expect(headsUp(times.slice(0, 1))).toBeNull();
  });

  it("posts the start as the viewer's own date and clock on a clock-change day", () => {
    const springForward = dayAxis("2026-03-08", "America/New_York");
    expect(springForward.minutes).toBe(1380);
    // Minute 180 of the axis is 4:00, as 2:00–3:00 does not exist that day.
    expect(postTimes(springForward, { start: 180, end: 240 })).toEqual({
      localDate: "2026-03-08",
      startTime: "04:00",
      minutes: 60,
    });
  });
});

describe("the header", () => {
  it.each([
    { zone: "Asia/Kolkata", at: "2026-06-01T12:00:00Z", text: "Everything in your time (Kolkata, UTC+5:30)" },
    { zone: "America/New_York", at: "2026-06-01T12:00:00Z", text: "Everything in your time (New York, UTC\u22124)" },
    {
      zone: "America/Argentina/Buenos_Aires",
      at: "2026-06-01T12:00:00Z",
      text: "Everything in your time (Buenos Aires, UTC\u22123)",
    },
    { zone: "UTC", at: "2026-06-01T12:00:00Z", text: "Everything in your time (UTC, UTC)" },
  ])("$zone", ({ zone, at, text }) => {
    expect(headerText(zone, Date.parse(at))).toBe(text);
  });
});
