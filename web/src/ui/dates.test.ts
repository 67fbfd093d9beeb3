import { describe, expect, it } from "vitest";
import { longDateLabel, monthGrid, parseTypedDate, parseTypedTime, shortDateLabel, clockLabelOf } from "./dates";

describe("typed dates", () => {
  it.each([
    ["2027-01-05", "2027-01-05"],
    ["5 Jan 2027", "2027-01-05"],
    ["Tue 5 January 2027", "2027-01-05"],
    ["Jan 5, 2027", "2027-01-05"],
    ["5 jan", "2027-01-05"],
    // Without a year, the first such day from the earliest day allowed.
    ["2 Jan", "2028-01-02"],
    ["3 Jan", "2027-01-03"],
    ["31 Feb 2027", null],
    ["2027-02-30", null],
    ["5 Jan 2027 soon", null],
    ["tomorrow", null],
    ["", null],
  ])("%s reads as %s", (typed, date) => {
    expect(parseTypedDate(typed, "2027-01-03")).toBe(date);
  });

  it("writes a date short and long", () => {
    expect(shortDateLabel("2027-01-05")).toBe("Tue 5 Jan 2027");
    expect(longDateLabel("2027-01-05")).toBe("Tuesday 5 January 2027");
  });

  it("lays a month out from Monday", () => {
    const grid = monthGrid(2027, 2);
    expect(grid.slice(0, 1)).toEqual(["2027-02-01"]);
    expect(grid).toHaveLength(28);
    expect(monthGrid(2027, 1).slice(0, 5)).toEqual([null, null, null, null, "2027-01-01"]);
  });
});

describe("typed times", () => {
  it.each([
    ["9:30 AM", "09:30"],
    ["9.30pm", "21:30"],
    ["21:30", "21:30"],
    ["930", "09:30"],
    ["9 am", "09:00"],
    ["12 am", "00:00"],
    ["12:15 p.m.", "12:15"],
    ["12", "12:00"],
    ["24:00", null],
    ["13 pm", null],
    ["9:75", null],
    ["half nine", null],
  ])("%s reads as %s", (typed, time) => {
    expect(parseTypedTime(typed)).toBe(time);
  });

  it("writes a time on the 12-hour clock", () => {
    expect(clockLabelOf("00:00")).toBe("12:00 AM");
    expect(clockLabelOf("13:05")).toBe("1:05 PM");
  });
});
