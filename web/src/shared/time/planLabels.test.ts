import { describe, expect, it } from "vitest";
import {
  joiningLabel,
  planStrip,
  planTimeLabel,
  relativeDayLabel,
  repeatDaysLabel,
  stripShows,
  timeRangeLabel,
  usualHoursForViewer,
  usualHoursLabel,
  type StripPlan,
} from "./planLabels";

const utc = (y: number, mo: number, d: number, h = 0, mi = 0) => Date.UTC(y, mo - 1, d, h, mi);
const hm = (h: number, m = 0) => h * 60 + m;

describe("time ranges", () => {
  it.each([
    [hm(9), hm(12), "9–12"],
    [hm(11, 30), hm(12), "11:30–12"],
    [hm(9), hm(11), "9–11am"],
    [hm(13, 30), hm(15), "1:30–3pm"],
    [hm(12), hm(13), "12–1pm"],
    [hm(11), hm(13), "11am–1pm"],
    [hm(0), hm(2), "12am–2am"],
    [hm(0), hm(1), "12am–1am"],
    [hm(0, 30), hm(1, 30), "12:30am–1:30am"],
    [hm(23), hm(25), "11pm–1am"],
    [hm(23), hm(1), "11pm–1am"],
    [hm(22), hm(24), "10pm–12am"],
    [hm(8), hm(12, 30), "8am–12:30pm"],
  ])("%d to %d reads %s", (start, end, label) => {
    expect(timeRangeLabel(start, end)).toBe(label);
  });
});

describe("repeat days and joining", () => {
  it.each([
    [0, null],
    [null, null],
    [31, "Weekdays"],
    [127, "Every day"],
    [1 | 4, "Mon, Wed"],
    [64, "Sun"],
    [32 | 64, "Sat, Sun"],
    [63, "Mon, Tue, Wed, Thu, Fri, Sat"],
  ])("mask %s reads %s", (mask, label) => {
    expect(repeatDaysLabel(mask)).toBe(label);
  });

  it.each([
    [0, "Nobody joining yet"],
    [1, "1 joining"],
    [4, "4 joining"],
  ])("%d joining", (n, label) => {
    expect(joiningLabel(n)).toBe(label);
  });
});

describe("relative days", () => {
  it.each([
    ["2025-03-05", "Today"],
    ["2025-03-06", "Tomorrow"],
    ["2025-03-07", "Fri"],
    ["2025-03-11", "Tue"],
    ["2025-03-12", "Wed 12 Mar"],
    ["2025-03-04", "Tue 4 Mar"],
    ["2026-01-01", "Thu 1 Jan"],
  ])("%s seen on Wed 5 Mar reads %s", (day, label) => {
    expect(relativeDayLabel(day, "2025-03-05")).toBe(label);
  });
});

describe("plan time", () => {
  const now = utc(2025, 3, 5, 8); // Wed 09:00 in Berlin
  const at = (h: number, m = 0, day = 5) => new Date(utc(2025, 3, day, h - 1, m)).toISOString();

  it.each([
    [{ startsAt: at(9), minutes: 60, repeats: "once", weekdays: null }, "Today 9–10am"],
    [{ startsAt: at(23, 0, 6), minutes: 120, repeats: "once", weekdays: null }, "Tomorrow 11pm–1am"],
    [{ startsAt: at(10, 0, 12), minutes: 30, repeats: "once", weekdays: null }, "Wed 12 Mar 10–10:30am"],
    [{ startsAt: at(9), minutes: 120, repeats: "weekdays", weekdays: 31 }, "Weekdays 9–11am"],
    [{ startsAt: at(13, 30), minutes: 90, repeats: "custom", weekdays: 1 | 8 }, "Mon, Thu 1:30–3pm"],
    [{ startsAt: at(9), minutes: 60, repeats: "custom", weekdays: 127 }, "Every day 9–10am"],
    [{ startsAt: at(9), minutes: 60, repeats: "custom", weekdays: null }, "Repeats 9–10am"],
  ])("%o", (plan, label) => {
    expect(planTimeLabel(plan, now, "Europe/Berlin")).toBe(label);
  });
});

describe("usual hours in the viewer's zone", () => {
  const winter = utc(2025, 1, 15, 12); // a Wednesday

  it("moves late weekday hours to the next days for a viewer nine hours ahead", () => {
    const room = { days: 31, from: "22:00", to: "23:00", zone: "Europe/London" };
    expect(usualHoursForViewer(room, "Asia/Tokyo", winter)).toEqual({ days: 62, from: "07:00", to: "08:00" });
    expect(usualHoursLabel(room, "Asia/Tokyo", winter)).toBe("Tue, Wed, Thu, Fri, Sat 7–8am (10–11pm in London)");
  });

  it("moves early hours back a day and wraps Monday to Sunday", () => {
    const room = { days: 1 | 2, from: "08:00", to: "10:00", zone: "Asia/Tokyo" };
    expect(usualHoursForViewer(room, "America/Los_Angeles", winter)).toEqual({
      days: 64 | 1,
      from: "15:00",
      to: "17:00",
    });
  });

  it("wraps Sunday forward to Monday", () => {
    const room = { days: 64, from: "20:00", to: "21:00", zone: "America/New_York" };
    expect(usualHoursForViewer(room, "Europe/Berlin", winter)?.days).toBe(1);
  });

  it("keeps hours that run past midnight", () => {
    const room = { days: 127, from: "22:00", to: "01:00", zone: "Europe/Berlin" };
    expect(usualHoursForViewer(room, "Europe/Berlin", winter)).toEqual({ days: 127, from: "22:00", to: "01:00" });
    expect(usualHoursLabel(room, "Europe/Berlin", winter)).toBe("Every day 10pm–1am");
  });

  it("follows the room's clock change, not the viewer's", () => {
    // Between the US and EU spring changes New York is five hours behind Berlin, not six.
    const room = { days: 31, from: "09:00", to: "17:00", zone: "America/New_York" };
    expect(usualHoursForViewer(room, "Europe/Berlin", utc(2025, 3, 12, 12))).toEqual({
      days: 31,
      from: "14:00",
      to: "22:00",
    });
    expect(usualHoursForViewer(room, "Europe/Berlin", utc(2025, 4, 9, 12))).toEqual({
      days: 31,
      from: "15:00",
      to: "23:00",
    });
  });

  it.each([
    [{ days: null, from: "09:00", to: "17:00", zone: "UTC" }],
    [{ days: 0, from: "09:00", to: "17:00", zone: "UTC" }],
    [{ days: 31, from: null, to: "17:00", zone: "UTC" }],
    [{ days: 31, from: "09:00", to: undefined, zone: "UTC" }],
    [{ days: 31, from: "09:00", to: "17:00", zone: null }],
  ])("is none when a piece is missing: %o", (room) => {
    expect(usualHoursForViewer(room, "UTC", winter)).toBeNull();
    expect(usualHoursLabel(room, "UTC", winter)).toBeNull();
  });
});

describe("plan strip", () => {
  const now = utc(2025, 3, 5, 14); // Wed 15:00 in Berlin
  const base: StripPlan = {
    startsAt: new Date(now + 3_600_000).toISOString(),
    inProgress: false,
    isMine: false,
    postedBy: "u-other",
    iJoined: false,
    joiners: [],
    joiningCount: 0,
    canJoin: true,
    posterName: "Ana Lima",
    posterTz: "Europe/Berlin",
  };
  const plan = (over: Partial<StripPlan>): StripPlan => ({ ...base, ...over });
  const strip = (plans: StripPlan[], hint?: string) => planStrip(plans, now, "Europe/Berlin", "u-me", hint);

  it.each<[string, Partial<StripPlan>, string]>([
    ["someone else's, joinable", {}, "Live · Ana · Join"],
    ["someone else's, not joinable", { canJoin: false }, "Live · Ana"],
    ["mine by flag", { isMine: true }, "Live · You"],
    ["mine by poster id", { postedBy: "u-me" }, "Live · You"],
    ["joined by me", { iJoined: true }, "Live · You"],
    ["with company by list", { joiners: [{}, {}, {}] }, "Live · Ana + 2 · Join"],
    ["with company by count", { joiners: [{}], joiningCount: 4 }, "Live · Ana + 3 · Join"],
    ["posted without a name", { posterName: "  " }, "Live · Room · Join"],
  ])("live: %s", (_, over, label) => {
    const result = strip([plan({ ...over, inProgress: true, startsAt: new Date(now - 600_000).toISOString() })]);
    expect(result.kind).toBe("live");
    expect(result.label).toBe(label);
  });

  it("takes the earliest live plan over any upcoming one", () => {
    const later = plan({ inProgress: true, posterName: "Bo", startsAt: new Date(now - 60_000).toISOString() });
    const earlier = plan({ inProgress: true, posterName: "Cy", startsAt: new Date(now - 600_000).toISOString() });
    const result = strip([plan({}), later, earlier]);
    expect(result.label).toBe("Live · Cy · Join");
    expect(result.plan).toBe(earlier);
    expect(result.parts).toMatchObject({ lead: "Live", who: "Cy", action: "join" });
  });

  it.each<[string, Partial<StripPlan>, string]>([
    ["mine, today", { isMine: true, joiningCount: 2 }, "Next: 4 PM · 2 joining"],
    [
      "mine, tomorrow",
      { postedBy: "u-me", startsAt: new Date(now + 86_400_000).toISOString() },
      "Next: Tomorrow 3 PM · 0 joining",
    ],
    ["same clock", { posterTz: "Europe/Paris" }, "Next: 4 PM with Ana"],
    ["poster's zone unknown, read as mine", { posterTz: null }, "Next: 4 PM with Ana"],
    ["another clock", { posterTz: "America/New_York" }, "Next: 4 PM you · 10 AM Ana"],
    [
      "another day there",
      { posterTz: "Asia/Tokyo", startsAt: new Date(utc(2025, 3, 7, 16)).toISOString() },
      "Next: Fri 5 PM you · Sat 1 AM Ana",
    ],
  ])("next: %s", (_, over, label) => {
    expect(strip([plan(over)]).label).toBe(label);
  });

  it("splits the two clocks into parts", () => {
    expect(strip([plan({ posterTz: "America/New_York" })]).parts).toMatchObject({
      lead: "Next",
      youTime: "4 PM",
      othersTime: "10 AM Ana",
      who: "Ana",
    });
  });

  it("picks the earliest upcoming plan within a week and skips past and far ones", () => {
    const past = plan({ posterName: "Past", startsAt: new Date(now - 3_600_000).toISOString() });
    const far = plan({ posterName: "Far", startsAt: new Date(now + 8 * 86_400_000).toISOString() });
    const soon = plan({ posterName: "Soon", startsAt: new Date(now + 2 * 3_600_000).toISOString() });
    const sooner = plan({ posterName: "Sooner", startsAt: new Date(now + 3_600_000).toISOString() });
    expect(strip([far, soon, past, sooner]).label).toBe("Next: 4 PM with Sooner");
    expect(strip([far, past]).kind).toBe("idle");
  });

  it("invites to plan when nothing is coming", () => {
    expect(strip([])).toMatchObject({ kind: "idle", label: "Plan a time", plan: null });
    expect(strip([], "Ana is free at 4").label).toBe("Plan a time · Ana is free at 4");
    expect(stripShows(strip([]))).toBe(false);
    expect(stripShows(strip([plan({})]))).toBe(true);
  });
});
