import { describe, expect, it } from "vitest";
import {
  clockTime,
  dayLabel,
  dayStart,
  lastSevenDays,
  latestVisitPerPerson,
  recentPeople,
  secondsByDay,
  shortHours,
  timeTogether,
  visitRowOf,
  visitsByDay,
  visitSpan,
  weekIndex,
  weekSummary,
  type VisitRow,
} from "./visitHistory";

// Local dates, so the cases hold in whatever zone the tests run.
const at = (day: number, hour = 12, minute = 0) => new Date(2026, 2, day, hour, minute);
const visit = (id: string, user: string, joined: Date, seconds = 0, left: Date | null = null): VisitRow =>
  visitRowOf({
    visit_id: id,
    user_id: user,
    joined_at: joined.toISOString(),
    left_at: left?.toISOString() ?? null,
    here_seconds: seconds,
  });

describe("the week", () => {
  it.each([
    ["just after midnight", at(11, 0, 5)],
    ["at noon", at(11, 12)],
    ["just before midnight", at(11, 23, 59)],
  ])("puts a visit of yesterday 23:50 at index 5, labelled Yesterday, %s", (_when, now) => {
    expect(weekIndex(at(10, 23, 50), now)).toBe(5);
    expect(dayLabel(at(10, 23, 50), now)).toBe("Yesterday");
  });

  it.each([
    ["today", at(11, 8), 6, "Today"],
    ["two days ago", at(9, 8), 4, "Monday"],
    ["six days ago", at(5, 8), 0, "Thursday"],
    ["seven days ago", at(4, 8), -1, "Mar 4"],
    ["tomorrow", at(12, 8), -1, "Mar 12"],
  ])("places a visit of %s", (_when, date, index, label) => {
    const now = at(11, 15);
    expect(weekIndex(date, now)).toBe(index);
    expect(dayLabel(date, now)).toBe(label);
  });

  it("lists the seven day starts ending today, oldest first", () => {
    const days = lastSevenDays(at(11, 15));
    expect(days).toEqual([5, 6, 7, 8, 9, 10, 11].map((d) => at(d, 0).getTime()));
    expect(days[6]).toBe(dayStart(at(11, 23, 59)));
  });

  it("sums the week's visits, seconds and people, and their seconds per day", () => {
    const now = at(11, 15);
    const visits = [
      visit("a", "ana", at(11, 9), 600),
      visit("b", "ben", at(11, 10), 300),
      visit("c", "ana", at(9, 9), 1200),
      visit("d", "cy", at(1, 9), 9999),
    ];
    expect(weekSummary(visits, now)).toEqual({ visits: 3, seconds: 2100, people: 2 });
    expect(secondsByDay(visits, now)).toEqual([0, 0, 0, 0, 1200, 0, 900]);
  });
});

describe("time texts", () => {
  it.each([
    [59, "1m"],
    [600, "10m"],
    [3600, "1h"],
    [5400, "1h 30m"],
    [7170, "2h"],
  ])("time together of %i s is %s", (seconds, text) => {
    expect(timeTogether(seconds)).toBe(text);
  });

  it.each([
    [5400, "2 h"],
    [3600, "1 h"],
    [3599, "60 m"],
    [89, "1 m"],
  ])("short hours of %i s is %s", (seconds, text) => {
    expect(shortHours(seconds)).toBe(text);
  });

  it("reads clock times on a 12-hour clock and spans a visit to its end or now", () => {
    expect(clockTime(at(11, 0, 5))).toBe("12:05");
    expect(clockTime(at(11, 13, 7))).toBe("1:07");
    expect(visitSpan({ joined_at: at(11, 9, 30).toISOString(), left_at: at(11, 12, 0).toISOString() })).toBe(
      "9:30 – 12:00",
    );
    expect(visitSpan({ joined_at: at(11, 9, 30).toISOString(), left_at: null })).toBe("9:30 – now");
  });
});

describe("people and days", () => {
  it("keeps each person's latest visit, the larger visit id on equal times, newest first", () => {
    const visits = [
      visit("v1", "ana", at(10, 9)),
      visit("v3", "ana", at(10, 9)),
      visit("v2", "ben", at(11, 9)),
      visit("v0", "cy", at(10, 9)),
      visit("v4", "ana", at(8, 9)),
    ];
    expect(latestVisitPerPerson(visits).map((v) => v.visit_id)).toEqual(["v2", "v3", "v0"]);
    expect(recentPeople(visits, 2).map((v) => v.user_id)).toEqual(["ben", "ana"]);
    expect(recentPeople(visits, -1)).toEqual([]);
  });

  it("groups visits by local day, newest first", () => {
    const now = at(11, 15);
    const days = visitsByDay(
      [visit("a", "ana", at(10, 23, 50)), visit("b", "ben", at(11, 0, 10)), visit("c", "cy", at(11, 9))],
      now,
    );
    expect(days.map((d) => [d.label, d.rows.map((r) => r.visit_id)])).toEqual([
      ["Today", ["c", "b"]],
      ["Yesterday", ["a"]],
    ]);
    expect(days[0]!.key).toBe(at(11, 0).getTime());
  });

  it("reads a visit row, still here without a left time and 0 seconds when none are given", () => {
    expect(visitRowOf({ visit_id: "v", user_id: "u", joined_at: "2026-03-11T09:00:00Z", name: "Ana" })).toEqual({
      visit_id: "v",
      user_id: "u",
      joined_at: "2026-03-11T09:00:00Z",
      left_at: null,
      here_seconds: 0,
      name: "Ana",
    });
  });
});
