import { describe, expect, it } from "vitest";
import type { RoomInfo } from "../../backend/peopleRecords";
import {
  dayFlags,
  dayMask,
  editState,
  halfHours,
  infoPayload,
  infoProblem,
  sameInfo,
  timeLabel,
  toggleDay,
  type InfoForm,
  type UsualHoursForm,
} from "./roomInfoForm";

const NO_DAYS = [false, false, false, false, false, false, false];
const MON = [true, false, false, false, false, false, false];
const hours = (days: boolean[], from: string | null, to: string | null): UsualHoursForm => ({ days, from, to });
const form = (patch: Partial<InfoForm> = {}): InfoForm => ({
  intent: "focus",
  about: "Writers",
  hours: hours(MON, "09:00", "17:00"),
  ...patch,
});

describe("days and times", () => {
  it("turns a mask into Monday-first flags and back, with none for no day", () => {
    expect(dayFlags(0b1000001)).toEqual([true, false, false, false, false, false, true]);
    expect(dayMask(dayFlags(0b0011111))).toBe(31);
    expect(dayMask(NO_DAYS)).toBeNull();
    expect(dayFlags(null)).toEqual(NO_DAYS);
  });

  it.each([
    ["the first day fills in a working day", hours(NO_DAYS, null, null), 0, hours(MON, "09:00", "17:00")],
    ["the first day keeps times already there", hours(NO_DAYS, "07:30", "11:00"), 0, hours(MON, "07:30", "11:00")],
    ["the first day fills only a missing end", hours(NO_DAYS, "08:00", null), 0, hours(MON, "08:00", "17:00")],
    ["turning the last day off keeps the times", hours(MON, "10:00", "12:00"), 0, hours(NO_DAYS, "10:00", "12:00")],
    [
      "a second day changes no time",
      hours(MON, "10:00", null),
      2,
      hours([true, false, true, false, false, false, false], "10:00", null),
    ],
  ])("%s", (_name, before, index, after) => {
    expect(toggleDay(before, index)).toEqual(after);
  });

  it("offers the 48 half hours and reads them on the 12-hour clock", () => {
    expect(halfHours).toHaveLength(48);
    expect([halfHours[0], halfHours[1], halfHours[47]]).toEqual(["00:00", "00:30", "23:30"]);
    expect(["00:00", "09:00", "09:30", "12:00", "17:30", "23:30"].map(timeLabel)).toEqual([
      "12am",
      "9am",
      "9:30am",
      "12pm",
      "5:30pm",
      "11:30pm",
    ]);
  });
});

describe("comparing what would be saved", () => {
  it.each([
    ["the same", form(), form(), true],
    ["about differs only by spaces", form({ about: " Writers  " }), form(), true],
    [
      "times differ while no day is on",
      form({ hours: hours(NO_DAYS, "09:00", "10:00") }),
      form({ hours: hours(NO_DAYS, null, null) }),
      true,
    ],
    ["another intent", form({ intent: null }), form(), false],
    ["another about", form({ about: "Poets" }), form(), false],
    ["another day", form({ hours: hours(NO_DAYS, "09:00", "17:00") }), form(), false],
    ["another time while a day is on", form({ hours: hours(MON, "09:30", "17:00") }), form(), false],
  ])("%s", (_name, a, b, same) => {
    expect(sameInfo(a, b)).toBe(same);
  });
});

describe("checking the form", () => {
  it.each([
    [
      "a public room without a line",
      form({ about: "   " }),
      "public",
      "A public room needs a line about what it is for.",
    ],
    ["an unlisted room without a line", form({ about: "" }), "invite_only", null],
    [
      "days without an end",
      form({ hours: hours(MON, "09:00", null) }),
      "public",
      "Pick the times you're usually here.",
    ],
    [
      "equal times",
      form({ hours: hours(MON, "09:00", "09:00") }),
      "public",
      "The end time needs to be different from the start.",
    ],
    ["no days, no times", form({ hours: hours(NO_DAYS, null, null) }), "public", null],
    ["complete", form(), "public", null],
  ] as const)("%s", (_name, state, visibility, problem) => {
    expect(infoProblem(state, visibility)).toBe(problem);
  });
});

describe("the saved fields", () => {
  it("sends the line trimmed and cut, the days as a mask, and the zone only with days", () => {
    const long = ` ${"x".repeat(85)} `;
    expect(infoPayload("r1", form({ about: long }), "Europe/Berlin")).toEqual({
      roomId: "r1",
      intent: "focus",
      about: "x".repeat(80),
      hostDays: 1,
      hostFrom: "09:00",
      hostTo: "17:00",
      hostTz: "Europe/Berlin",
    });
    expect(
      infoPayload("r1", form({ about: "  ", intent: null, hours: hours(NO_DAYS, "09:00", "17:00") }), "Europe/Berlin"),
    ).toEqual({
      roomId: "r1",
      intent: null,
      about: null,
      hostDays: null,
      hostFrom: null,
      hostTo: null,
      hostTz: null,
    });
  });

  it("starts from the host's hours on the viewer's clock and the settings' line when the info has none", () => {
    const info = {
      intent: "chatty",
      about: null,
      hostDays: 1,
      hostFrom: "09:00",
      hostTo: "17:00",
      hostTz: "Asia/Tokyo",
    } as RoomInfo;
    // Monday 09:00 in Tokyo is Monday 01:00 in Berlin in January.
    const state = editState(info, "From the listing", "Europe/Berlin", Date.parse("2027-01-11T12:00:00Z"));
    expect(state).toEqual({ intent: "chatty", about: "From the listing", hours: hours(MON, "01:00", "09:00") });
  });
});
