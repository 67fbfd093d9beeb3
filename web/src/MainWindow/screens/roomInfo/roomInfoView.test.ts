import { describe, expect, it } from "vitest";
import type { RoomInfo } from "../../backend/peopleRecords";
import { roomInfoLines } from "./roomInfoView";

const info = (extra: Partial<RoomInfo> = {}): RoomInfo => ({
  id: "r1",
  name: "Studio",
  about: "Shipping side projects",
  startedBy: "u1",
  memberCount: 4,
  hereCount: 2,
  visibility: "public",
  house: false,
  intent: "focus",
  startedByName: "Dana",
  hostDays: 31,
  hostFrom: "09:00",
  hostTo: "17:00",
  hostTz: "America/New_York",
  hostHereNow: true,
  stuckCount: 0,
  celebratingCount: 0,
  ...extra,
});

// A Wednesday.
const NOW = Date.parse("2027-01-06T15:30:00Z");

describe("room info lines", () => {
  it("shows intent, host and hours in the host's own zone", () => {
    expect(roomInfoLines(info(), NOW, "America/New_York")).toEqual({
      intent: "Focus",
      startedBy: "Started by Dana",
      hostHere: true,
      about: "Shipping side projects",
      hours: expect.stringMatching(/^Dana is usually here /),
      days: [true, true, true, true, true, false, false],
    });
  });

  it("moves the days with the hours for a viewer where the start falls on the next date", () => {
    // 21:00 in New York is 11:00 the next morning in Tokyo.
    const lines = roomInfoLines(info({ hostFrom: "21:00", hostTo: "23:00" }), NOW, "Asia/Tokyo");
    expect(lines.days).toEqual([false, true, true, true, true, true, false]);
  });

  it("leaves hours out without days, and names the host plainly when the name is blank", () => {
    expect(roomInfoLines(info({ hostDays: 0 }), NOW, "UTC")).toMatchObject({ hours: null, days: null });
    const blank = roomInfoLines(info({ startedByName: " ", intent: null }), NOW, "America/New_York");
    expect(blank).toMatchObject({
      intent: null,
      startedBy: null,
      hours: expect.stringMatching(/^The host is usually here /),
    });
  });
});
