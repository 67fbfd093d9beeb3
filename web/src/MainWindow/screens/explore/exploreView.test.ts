import { describe, expect, it } from "vitest";
import { makeDirectoryRoom } from "../../../testing/factories";
import { groupRooms, occupancyText, roomAction, seatText, sheetLine, type LocalMarks } from "./exploreView";

const room = makeDirectoryRoom;
const marks = (patch: Partial<LocalMarks> = {}): LocalMarks => ({
  joined: new Set(),
  requested: new Set(),
  cancelled: new Set(),
  ...patch,
});
const dropIn = { houseTopic: "writing", desksOpen: 0 };

describe("a room's action", () => {
  it.each([
    ["a drop-in room the user sits in", room("a", { ...dropIn, iAmHere: true }), marks(), "You're here", true],
    ["a drop-in room with no desk open is never full", room("a", dropIn), marks(), "Sit down", false],
    ["a room the user is in", room("a", { iAmHere: true, desksOpen: 0 }), marks(), "Open room", false],
    [
      "a room just joined on this page",
      room("a", { approveRequests: true }),
      marks({ joined: new Set(["a"]) }),
      "Open room",
      false,
    ],
    ["a pending request", room("a", { requested: true, approveRequests: true }), marks(), "Requested", true],
    [
      "a request asked on this page",
      room("a", { approveRequests: true }),
      marks({ requested: new Set(["a"]) }),
      "Requested",
      true,
    ],
    [
      "a request taken back on this page",
      room("a", { requested: true, approveRequests: true }),
      marks({ cancelled: new Set(["a"]) }),
      "Ask to join",
      false,
    ],
    ["declined", room("a", { declined: true, desksOpen: 0 }), marks(), "Not this time", true],
    ["full", room("a", { desksOpen: 0, here: 5, approveRequests: true }), marks(), "Full", true],
    ["asking first", room("a", { approveRequests: true }), marks(), "Ask to join", false],
    ["open to anyone", room("a"), marks(), "Join", false],
  ])("%s", (_name, r, m, label, disabled) => {
    expect(roomAction(r, m)).toMatchObject({ label, disabled });
  });
});

describe("occupancy and seats", () => {
  it.each([
    [room("a", { here: 5, desksOpen: 0 }), "Full · 5 here", "Full · 5 here · Desks free up through the day"],
    [
      room("a", { here: 2, desksOpen: 3, stuckCount: 1, celebratingCount: 2 }),
      "2 here",
      "2 here · 1 stuck · 2 celebrating · 3 desks open",
    ],
    [room("a", { desksOpen: 1 }), "No one in", "No one in · 1 desk open"],
    [room("a", { ...dropIn, here: 4, tables: 3, tableNo: 2 }), "4 here", "4 here · Table 2 of 3"],
    [room("a", { ...dropIn, here: 4, tables: 2, tableNo: null }), "4 here", "4 here · Table 1 of 2"],
    [room("a", { ...dropIn, here: 1 }), "1 here", "1 here"],
  ])("%#", (r, occupancy, line) => {
    expect(occupancyText(r)).toBe(occupancy);
    expect(sheetLine(r)).toBe(line);
  });

  it("says nothing of tables for a topic of one table", () => {
    expect(seatText(room("a", dropIn))).toBeNull();
  });
});

describe("grouping the cards", () => {
  it("keeps each room once, drop-in rooms first with people before quiet ones, then busy, quiet and full rooms", () => {
    const groups = groupRooms([
      room("quiet1"),
      room("full", { here: 5, desksOpen: 0 }),
      room("busy2", { here: 2 }),
      room("house-quiet", { houseTopic: "art" }),
      room("busy4", { here: 4 }),
      room("busy2", { here: 9 }),
      room("house-busy", { houseTopic: "writing", here: 1 }),
      room("quiet2"),
      room("busy2b", { here: 2 }),
    ]);
    expect(groups.dropIn.map((r) => r.id)).toEqual(["house-busy", "house-quiet"]);
    expect(groups.rooms.map((r) => r.id)).toEqual(["busy4", "busy2", "busy2b", "quiet1", "quiet2", "full"]);
    expect(groups.roomsHeading).toBe(true);
    expect(groupRooms([room("a")]).roomsHeading).toBe(false);
  });
});
