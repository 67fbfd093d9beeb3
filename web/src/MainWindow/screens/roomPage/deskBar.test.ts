import { describe, expect, it } from "vitest";
import { deskBarShows, deskEntries, deskTimeLine, todayCountLine, visitStreak, type DeskInput } from "./deskBar";

const base: DeskInput = {
  mySeat: "seated",
  deskTaken: false,
  focusing: false,
  focusOn: true,
  mayDecorate: false,
  decorating: false,
};

describe("desk toolbar entries", () => {
  it.each<[string, Partial<DeskInput>, string[]]>([
    ["seated", {}, ["focus", "leave"]],
    ["seated with focus off", { focusOn: false }, ["leave"]],
    ["seated and focusing", { focusing: true }, ["focus_end", "leave"]],
    ["seated, may decorate", { mayDecorate: true }, ["focus", "decorate", "leave"]],
    ["decorating", { mayDecorate: true, decorating: true }, ["focus", "done_decorating", "leave"]],
    ["away", { mySeat: "away" }, ["step", "leave"]],
    ["away and focusing", { mySeat: "away", focusing: true }, ["step", "focus_end", "leave"]],
    ["away, may decorate", { mySeat: "away", mayDecorate: true }, ["step", "decorate", "leave"]],
    ["out with the desk taken", { mySeat: "out", deskTaken: true }, []],
    ["out, may decorate", { mySeat: "out", mayDecorate: true }, []],
  ])("%s", (_name, patch, entries) => {
    expect(deskEntries({ ...base, ...patch })).toEqual(entries);
  });

  it.each<[string, Parameters<typeof deskBarShows>[0], boolean]>([
    ["seated", { mySeat: "seated", deskTaken: false }, true],
    ["away", { mySeat: "away", deskTaken: false }, true],
    ["out", { mySeat: "out", deskTaken: false }, false],
    ["out after the desk was taken", { mySeat: "out", deskTaken: true }, true],
  ])("shows while %s: %s", (_name, input, shows) => {
    expect(deskBarShows(input)).toBe(shows);
  });
});

describe("time at the desk", () => {
  const now = Date.parse("2026-12-27T12:00:00Z");
  const since = (ms: number) => new Date(now - ms).toISOString();
  it.each<[string, Parameters<typeof deskTimeLine>, string]>([
    ["seconds in", ["seated", since(59_000), now], "Just sat down"],
    ["a minute in", ["seated", since(60_000), now], "1 min at your desk"],
    ["under an hour", ["seated", since(59 * 60_000), now], "59 min at your desk"],
    ["an hour", ["seated", since(60 * 60_000), now], "1 h 0 min at your desk"],
    ["hours", ["seated", since((2 * 60 + 5) * 60_000), now], "2 h 5 min at your desk"],
    ["away", ["away", since(60_000), now], "Away from your desk"],
    ["out", ["out", null, now], "Not at a desk"],
    ["seated without a time", ["seated", null, now], "Not at a desk"],
  ])("%s", (_name, args, line) => {
    expect(deskTimeLine(...args)).toBe(line);
  });
});

describe("today row", () => {
  const now = new Date(2026, 11, 27, 15, 0).getTime();
  const day = (back: number, hour = 10) => new Date(2026, 11, 27 - back, hour).toISOString();
  it.each<[string, string[], number]>([
    ["only today", [day(0)], 1],
    ["today and the two days before", [day(0), day(1), day(2, 20)], 3],
    ["from yesterday while today has none", [day(1), day(2)], 2],
    ["a gap ends it", [day(0), day(2)], 1],
    ["two visits on one day count once", [day(0, 9), day(0, 14)], 1],
    ["nothing since the day before yesterday", [day(2)], 0],
    ["no visits", [], 0],
  ])("streak: %s", (_name, days, streak) => {
    expect(visitStreak(days, now)).toBe(streak);
  });

  it.each<[number, number, number, string]>([
    [1, 3, 1, "1 of 3 done · 1 day in a row"],
    [0, 0, 4, "0 of 0 done · 4 days in a row"],
    [2, 2, 0, "2 of 2 done"],
  ])("%i of %i with a streak of %i", (done, total, streak, line) => {
    expect(todayCountLine(done, total, streak)).toBe(line);
  });
});
