import { describe, expect, it } from "vitest";
import {
  addDays,
  clockLabel,
  clockTimeIn,
  daysBetween,
  instantOfWallTime,
  isNightMinute,
  localParts,
  parseHhmm,
  weekdayClockIn,
  weekdayOf,
  zoneCity,
  zoneLabel,
  zoneOffsetMinutes,
} from "./timeZone";

const utc = (y: number, mo: number, d: number, h = 0, mi = 0) => Date.UTC(y, mo - 1, d, h, mi);

describe("zone offsets", () => {
  it.each([
    ["Europe/Berlin", utc(2025, 1, 15, 12), 60],
    ["Europe/Berlin", utc(2025, 7, 15, 12), 120],
    // The spring change happens at 01:00 UTC: a second before and at it.
    ["Europe/Berlin", utc(2025, 3, 30, 1) - 1000, 60],
    ["Europe/Berlin", utc(2025, 3, 30, 1), 120],
    ["America/New_York", utc(2025, 1, 15, 12), -300],
    ["America/New_York", utc(2025, 7, 15, 12), -240],
    ["Asia/Kolkata", utc(2025, 7, 15, 12), 330],
    ["UTC", utc(2025, 7, 15, 12), 0],
    // Just before midnight UTC must not read as hour 24 of the previous day.
    ["UTC", utc(2025, 7, 15, 0) + 500, 0],
  ])("%s at %d is %d minutes", (zone, at, offset) => {
    expect(zoneOffsetMinutes(zone, at)).toBe(offset);
  });

  it("reads an unknown zone as UTC instead of throwing", () => {
    expect(zoneOffsetMinutes("Mars/Olympus_Mons", utc(2025, 7, 1))).toBe(0);
  });
});

describe("wall time to instant", () => {
  it.each([
    // Ordinary days.
    ["Europe/Berlin", "2025-01-15", 9 * 60, utc(2025, 1, 15, 8)],
    ["America/New_York", "2025-07-04", 12 * 60, utc(2025, 7, 4, 16)],
    // Spring gaps: a skipped time lands as far past the change as it was into the gap.
    ["Europe/Berlin", "2025-03-30", 150, utc(2025, 3, 30, 1, 30)],
    ["America/New_York", "2025-03-09", 150, utc(2025, 3, 9, 7, 30)],
    // Autumn folds: the first of the two instants.
    ["Europe/Berlin", "2025-10-26", 150, utc(2025, 10, 26, 0, 30)],
    ["America/New_York", "2025-11-02", 90, utc(2025, 11, 2, 5, 30)],
    // Right after a fold, only one reading exists.
    ["Europe/Berlin", "2025-10-26", 3 * 60 + 30, utc(2025, 10, 26, 2, 30)],
  ])("%s %s minute %d", (zone, day, minute, expected) => {
    expect(instantOfWallTime(day, minute, zone)).toBe(expected);
  });

  it("shows a skipped spring time as the hour after", () => {
    const at = instantOfWallTime("2025-03-30", 150, "Europe/Berlin");
    expect(localParts(at, "Europe/Berlin")).toEqual({ dayKey: "2025-03-30", minute: 210 });
  });

  it("round-trips every half hour of the Berlin and New York change days", () => {
    for (const [zone, day, gap] of [
      ["Europe/Berlin", "2025-03-30", [120, 180]],
      ["Europe/Berlin", "2025-10-26", [0, 0]],
      ["America/New_York", "2025-03-09", [120, 180]],
      ["America/New_York", "2025-11-02", [0, 0]],
    ] as const) {
      for (let minute = 0; minute < 1440; minute += 30) {
        if (minute >= gap[0] && minute < gap[1]) continue;
        const at = instantOfWallTime(day, minute, zone);
        expect(localParts(at, zone), `${zone} ${day} ${minute}`).toEqual({ dayKey: day, minute });
      }
    }
  });
});

describe("local parts", () => {
  it("crosses the date line with the zone", () => {
    expect(localParts(utc(2025, 1, 15, 23, 30), "Asia/Tokyo")).toEqual({ dayKey: "2025-01-16", minute: 510 });
    expect(localParts(utc(2025, 1, 15, 3, 15), "America/Los_Angeles")).toEqual({ dayKey: "2025-01-14", minute: 1155 });
  });
});

describe("zone labels and cities", () => {
  it.each([
    ["UTC", utc(2025, 7, 1), "UTC"],
    ["Europe/London", utc(2025, 1, 1), "UTC"],
    ["Europe/Berlin", utc(2025, 7, 1), "UTC+2"],
    ["Asia/Kolkata", utc(2025, 7, 1), "UTC+5:30"],
    ["Asia/Kathmandu", utc(2025, 7, 1), "UTC+5:45"],
    ["America/New_York", utc(2025, 7, 1), "UTC\u22124"],
    ["America/St_Johns", utc(2025, 1, 1), "UTC\u22123:30"],
  ])("%s", (zone, at, label) => {
    expect(zoneLabel(zone, at)).toBe(label);
  });

  it.each([
    ["America/New_York", "New York"],
    ["America/Argentina/Buenos_Aires", "Buenos Aires"],
    ["UTC", "UTC"],
  ])("city of %s", (zone, city) => {
    expect(zoneCity(zone)).toBe(city);
  });
});

describe("clock texts", () => {
  it.each([
    [0, "12 AM"],
    [30, "12:30 AM"],
    [540, "9 AM"],
    [720, "12 PM"],
    [750, "12:30 PM"],
    [1439, "11:59 PM"],
  ])("minute %d reads %s", (minute, text) => {
    expect(clockLabel(minute)).toBe(text);
  });

  it("reads the clock and weekday in the named zone", () => {
    const at = utc(2025, 3, 4, 23, 30); // a Tuesday in UTC
    expect(clockTimeIn(at, "America/New_York")).toBe("6:30 PM");
    expect(weekdayClockIn(at, "America/New_York")).toBe("Tue 6:30 PM");
    expect(weekdayClockIn(at, "Asia/Tokyo")).toBe("Wed 8:30 AM");
  });
});

describe("day arithmetic", () => {
  it("adds days across month, year and leap-day ends", () => {
    expect(addDays("2024-02-28", 1)).toBe("2024-02-29");
    expect(addDays("2025-02-28", 1)).toBe("2025-03-01");
    expect(addDays("2025-12-31", 1)).toBe("2026-01-01");
    expect(addDays("2025-03-01", -1)).toBe("2025-02-28");
    // A day with a clock change is still one day.
    expect(addDays("2025-03-30", 1)).toBe("2025-03-31");
    expect(daysBetween("2025-03-29", "2025-04-01")).toBe(3);
    expect(daysBetween("2025-04-01", "2025-03-29")).toBe(-3);
  });

  it("names weekdays", () => {
    expect(["2025-03-02", "2025-03-03", "2025-03-08"].map(weekdayOf)).toEqual(["Sun", "Mon", "Sat"]);
  });
});

describe("small readers", () => {
  it.each([
    [1319, false],
    [1320, true],
    [0, true],
    [419, true],
    [420, false],
  ])("minute %d at night: %s", (minute, night) => {
    expect(isNightMinute(minute)).toBe(night);
  });

  it.each([
    ["09:30", 570],
    ["22:00:00", 1320],
    ["24:00", null],
    ["9.30", null],
    [null, null],
  ])("parses %s", (text, minute) => {
    expect(parseHhmm(text)).toBe(minute);
  });
});
