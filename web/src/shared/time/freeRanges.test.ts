import { describe, expect, it } from "vitest";
import { dayAxis, minuteAt } from "./dayAxis";
import {
  moveRangeEdge,
  nightBlocks,
  normalizeRanges,
  paintRanges,
  personIntervals,
  removeRangeAt,
  toLocalDays,
} from "./freeRanges";
import {
  earliestStart,
  futureRanges,
  offerCount,
  offeredRanges,
  offerStrips,
  offerWindow,
  paintOffer,
  prefillFromSchedule,
  rangeLabel,
  compactRange,
  timeRangeText,
  dayTimeText,
} from "./offerRanges";

const hm = (h: number, m = 0) => h * 60 + m;
const R = (a: number, b: number) => ({ start: a, end: b });

describe("day axes", () => {
  it.each([
    ["an ordinary day", "2026-03-10", "Europe/London", 1440, "2026-03-10T00:00:00.000Z"],
    ["spring forward in New York", "2026-03-08", "America/New_York", 1380, "2026-03-08T05:00:00.000Z"],
    ["fall back in New York", "2026-11-01", "America/New_York", 1500, "2026-11-01T04:00:00.000Z"],
    ["spring forward in London", "2026-03-29", "Europe/London", 1380, "2026-03-29T00:00:00.000Z"],
    ["fall back in London", "2026-10-25", "Europe/London", 1500, "2026-10-24T23:00:00.000Z"],
  ])("%s is %i minutes", (_name, date, tz, minutes, midnight) => {
    const axis = dayAxis(date, tz);
    expect(axis.minutes).toBe(minutes);
    expect(new Date(axis.startMs).toISOString()).toBe(midnight);
  });
});

describe("painting", () => {
  it.each([
    ["a short stroke fills its cell", [], hm(9, 10), hm(9, 20), "add", [R(hm(9), hm(9, 30))]],
    ["a click near midnight", [], hm(23, 50), hm(23, 50), "add", [R(hm(23, 30), 1440)]],
    ["backwards strokes", [], hm(11), hm(9, 40), "add", [R(hm(9, 30), hm(11))]],
    ["touching ranges merge", [R(hm(9), hm(10))], hm(10), hm(10, 30), "add", [R(hm(9), hm(10, 30))]],
    ["removal from the middle", [R(hm(9), hm(12))], hm(10), hm(11), "remove", [R(hm(9), hm(10)), R(hm(11), hm(12))]],
    [
      "removal of a whole range",
      [R(hm(9), hm(10)), R(hm(11), hm(12))],
      hm(8),
      hm(10, 10),
      "remove",
      [R(hm(11), hm(12))],
    ],
    ["a cell at the very end widens backwards", [], 1500, 1500, "add", [R(1470, 1500)]],
  ] as const)("%s", (_name, ranges, a, b, mode, expected) => {
    expect(paintRanges(ranges, a, b, mode)).toEqual(expected);
  });

  it("normalises, moves edges between neighbours and removes by minute", () => {
    expect(normalizeRanges([R(5, 5), R(60, 90), R(0, 30), R(20, 60)])).toEqual([R(0, 90)]);
    const two = [R(hm(9), hm(10)), R(hm(12), hm(13))];
    expect(moveRangeEdge(two, 0, "end", hm(14))).toEqual([R(hm(9), hm(13))]);
    expect(moveRangeEdge(two, 1, "start", hm(12, 50))).toEqual([R(hm(9), hm(10)), R(hm(12, 30), hm(13))]);
    expect(moveRangeEdge(two, 0, "start", -40)).toEqual([R(0, hm(10)), R(hm(12), hm(13))]);
    expect(removeRangeAt(two, hm(12))).toEqual([R(hm(9), hm(10))]);
    expect(removeRangeAt(two, hm(10))).toEqual(two);
  });
});

describe("offering", () => {
  const tz = "Europe/London";
  const axis = dayAxis("2026-03-10", tz);
  const now = minuteAt(axis, hm(9, 40));

  it.each([
    ["before now + 5 adds nothing", hm(7), hm(9, 30), [] as { start: number; end: number }[]],
    ["across the point keeps the later part", hm(8), hm(11), [R(hm(10), hm(11))]],
    ["after the window adds nothing", 1440, 1440, []],
  ])("%s", (_name, a, b, expected) => {
    expect(paintOffer([], axis, now, a, b, "add")).toEqual(expected);
  });

  it("starts the day at 6:00 and no sooner than now + 5 minutes", () => {
    expect(earliestStart(axis, minuteAt(axis, hm(3)))).toBe(360);
    expect(earliestStart(axis, now)).toBe(hm(10));
    expect(earliestStart(axis, minuteAt(axis, hm(9, 25)))).toBe(hm(9, 30));
  });

  it("ends the window at 24:00 on a 1500-minute day", () => {
    expect(offerWindow(dayAxis("2026-10-25", tz))).toEqual({ start: 360, end: 1440 });
    expect(paintOffer([], dayAxis("2026-10-25", tz), 0, 1460, 1490, "add")).toEqual([]);
  });

  it("sends at most 14 long-enough ranges, merged and in order", () => {
    const strips = offerStrips("2026-03-10", tz);
    expect(strips.map((s) => s.label)).toEqual(["Tue 10", "Wed 11", "Thu 12", "Fri 13", "Sat 14", "Sun 15", "Mon 16"]);
    const painted: Record<string, { start: number; end: number }[]> = {};
    for (const s of strips) painted[s.date] = [R(hm(8), hm(9)), R(hm(10), hm(11)), R(hm(14), hm(14, 45))];
    // 7 days × 2 long ranges = 14, plus one more day's worth trimmed away below.
    painted[strips[0]!.date]!.push(R(hm(16), hm(17)));
    const sent = offeredRanges(painted, strips, 60);
    expect(sent).toHaveLength(14);
    expect(sent[2]).toEqual({ startMs: minuteAt(strips[0]!.axis, hm(16)), endMs: minuteAt(strips[0]!.axis, hm(17)) });
    // The 45-minute blocks are too short for a 60-minute session.
    expect(sent.some((r) => r.endMs - r.startMs < 3_600_000)).toBe(false);
    expect(offerCount(sent, tz)).toBe("14 ranges over 7 days");
    expect(offerCount(sent.slice(0, 1), tz)).toBe("1 range over 1 day");
    expect(offerCount([], tz)).toBeNull();
  });

  it("moves ranges past now and drops the ones left too short", () => {
    const ranges = [
      { startMs: minuteAt(axis, hm(9)), endMs: minuteAt(axis, hm(10, 30)) },
      { startMs: minuteAt(axis, hm(9)), endMs: minuteAt(axis, hm(11)) },
    ];
    expect(futureRanges(ranges, 60, now)).toEqual([{ startMs: minuteAt(axis, hm(10)), endMs: minuteAt(axis, hm(11)) }]);
    expect(futureRanges(ranges, 60, minuteAt(axis, hm(11)))).toEqual([]);
  });

  it("prefills from the user's schedule in the row's own zone", () => {
    const strips = offerStrips("2026-03-10", tz);
    const rows = [
      { userId: "me", localDate: "2026-03-10", tz: "Europe/Berlin", ranges: [R(hm(6), hm(12))] },
      { userId: "me", localDate: "2026-03-11", tz, ranges: [R(hm(6), hm(6, 20)), R(hm(13), hm(15))] },
      { userId: "other", localDate: "2026-03-11", tz, ranges: [R(hm(8), hm(9))] },
    ];
    expect(prefillFromSchedule(rows, "me", strips, now)).toEqual({
      // Berlin 6–12 is London 5–11, cut at 10:00 (now + 5 on the grid).
      "2026-03-10": [R(hm(10), hm(11))],
      "2026-03-11": [R(hm(13), hm(15))],
    });
  });
});

describe("reading across zones", () => {
  it("turns a row into axis minutes and tells whether the day is filled", () => {
    const axis = dayAxis("2026-03-10", "Europe/London");
    // New York's evening of the 9th is London's small hours of the 10th;
    // the 10th itself is not filled, since no row is for New York's 10th.
    const rows = [{ userId: "u", localDate: "2026-03-09", tz: "America/New_York", ranges: [R(hm(20), 1440)] }];
    expect(personIntervals(rows, "u", axis)).toEqual({ userId: "u", filled: false, intervals: [R(0, hm(4))] });
    const same = [{ userId: "u", localDate: "2026-03-10", tz: "America/New_York", ranges: [R(hm(8), hm(9))] }];
    expect(personIntervals(same, "u", axis)).toEqual({ userId: "u", filled: true, intervals: [R(hm(12), hm(13))] });
  });

  it("splits ranges at local midnights", () => {
    const axis = dayAxis("2026-03-10", "Europe/London");
    expect(toLocalDays([R(hm(22), hm(23, 30))], axis, "Europe/Berlin")).toEqual([
      { date: "2026-03-10", ranges: [R(hm(23), 1440)] },
      { date: "2026-03-11", ranges: [R(0, hm(0, 30))] },
    ]);
    expect(toLocalDays([], axis, "Europe/Berlin")).toEqual([{ date: "2026-03-10", ranges: [] }]);
  });

  it("marks night slots in the axis's zone", () => {
    const axis = dayAxis("2026-03-10", "Europe/London");
    expect(nightBlocks(axis, { start: 360, end: 1440 })).toEqual([R(360, hm(7)), R(hm(22), 1440)]);
  });
});

describe("time texts", () => {
  const tz = "Europe/London";
  const axis = dayAxis("2026-03-10", tz);
  it.each([
    [hm(9), hm(11), {}, "9 to 11 AM"],
    [hm(11, 30), hm(13), {}, "11:30 AM to 1 PM"],
    [hm(9), hm(10), { day: true, minutes: true }, "Tue 9:00 to 10:00 AM"],
  ])("%i–%i %j", (a, b, options, text) => {
    expect(timeRangeText(minuteAt(axis, a), minuteAt(axis, b), tz, options)).toBe(text);
  });

  it("writes compact labels that fit", () => {
    expect(dayTimeText(minuteAt(axis, hm(14, 30)), tz)).toBe("Tue 2:30 PM");
    expect(compactRange(hm(9), hm(21, 30))).toBe("9a–9:30p");
    expect(rangeLabel("9a–11a", "9a", 60)).toBe("9a–11a");
    expect(rangeLabel("9a–11a", "9a", 30)).toBe("9a");
    expect(rangeLabel("9a–11a", "9a", 20)).toBeNull();
  });
});
