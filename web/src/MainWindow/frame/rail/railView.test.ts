import { describe, expect, it } from "vitest";
import type { Buddy } from "../../../shared/snapshot";
import { makeRoomSummary } from "../../../testing/factories";
import { badgeText } from "../../../ui/Pill";
import { notificationsLabel } from "../../screens/inbox/inboxTexts";
import { railRoomOrder, railRooms, roomMenuChoices, roomStatus, type RailInput } from "./railView";

const room = makeRoomSummary;

const buddy = (status: Buddy["status"], isMe = false) => ({ isMe, status });

const input = (patch: Partial<RailInput> = {}): RailInput => ({
  rooms: [room("a", { here: 1 }), room("b", { here: 2, active: true }), room("c")],
  roomId: "b",
  hereCount: 3,
  buddies: [buddy("working", true), buddy("needs_hand"), buddy("working")],
  chat: { roomId: "b", unread: 0 },
  mySeat: "seated",
  route: { tab: "room" },
  ...patch,
});

describe("room status line", () => {
  it.each([
    ["3 here, 1 stuck", 3, 1, 0, "3\u00a0here · 1\u00a0stuck", false],
    ["stuck wins over celebrating", 3, 1, 2, "3\u00a0here · 1\u00a0stuck", false],
    ["celebrating alone", 2, 0, 2, "2\u00a0here · 2\u00a0celebrating", false],
    ["nobody stuck or celebrating", 1, 0, 0, "1\u00a0here", false],
    ["nobody here", 0, 0, 0, "Quiet", true],
    ["a count below zero", -1, 0, 0, "Quiet", true],
  ])("%s", (_name, here, stuck, celebrating, text, quiet) => {
    expect(roomStatus(here, stuck, celebrating)).toMatchObject({ text, quiet });
  });
});

describe("rail rooms", () => {
  it("puts the open room first and counts stuck and celebrating there only, with its here count", () => {
    const rows = railRooms(input());
    expect(rows.map((r) => [r.id, r.status.text, r.signal])).toEqual([
      ["b", "3\u00a0here · 1\u00a0stuck", "stuck"],
      ["a", "1\u00a0here", "plain"],
      ["c", "Quiet", "none"],
    ]);
    expect(rows.map((r) => r.others)).toEqual([2, 0, 0]);
  });

  it("marks the celebrating dot when nobody is stuck", () => {
    const [open] = railRooms(input({ buddies: [buddy("celebrating"), buddy("celebrating", true)] }));
    expect([open!.status.text, open!.signal]).toEqual(["3\u00a0here · 2\u00a0celebrating", "celebrating"]);
  });

  it.each([
    ["the open room", "b", ["b", "a", "c", "d"]],
    ["without one, every room marked active", null, ["b", "d", "a", "c"]],
  ])("leads with %s", (_name, roomId, order) => {
    const rooms = [room("a"), room("b", { active: true }), room("c"), room("d", { active: true })];
    expect(railRoomOrder(rooms, roomId).map((r) => r.id)).toEqual(order);
  });

  it.each([
    ["on the room page", { tab: "room" } as const, true],
    ["on another page", { tab: "home" } as const, false],
  ])("marks the open room current only %s", (_name, route, open) => {
    expect(railRooms(input({ route })).map((r) => r.open)).toEqual([open, false, false]);
  });

  it("shows the chat's unread count and the user's desk on the open room only", () => {
    const rows = railRooms(
      input({
        rooms: [room("a", { unread: 4 }), room("b", { active: true })],
        chat: { roomId: "b", unread: 2 },
        mySeat: "away",
      }),
    );
    expect(rows.map((r) => [r.id, r.unread, r.deskHere])).toEqual([
      ["b", 2, true],
      ["a", 0, false],
    ]);
    const out = railRooms(input({ mySeat: "out", chat: { roomId: "b", unread: 0 } }));
    expect(out[0]!.deskHere).toBe(false);
  });

  it("takes the open room's summary count while the chat is still on another room", () => {
    const [open] = railRooms(input({ rooms: [room("b", { unread: 5 })], chat: { roomId: "a", unread: 9 } }));
    expect(open!.unread).toBe(5);
  });
});

describe("room menu", () => {
  it.each([
    ["friend invites off", false, 2, ["now", "mute", "leave"]],
    ["someone else present", true, 1, ["now", "plan", "mute", "leave"]],
    ["nobody counted present (another room)", true, 0, ["plan", "now", "mute", "leave"]],
  ])("%s", (_name, friendInvites, others, choices) => {
    expect(roomMenuChoices(friendInvites, others)).toEqual(choices);
  });
});

describe("notifications button", () => {
  it.each([
    [0, "Notifications", ""],
    [99, "99 unread notifications", "99"],
    [100, "100 unread notifications", "99+"],
    [150, "150 unread notifications", "99+"],
  ])("%i unread", (n, label, badge) => {
    expect(notificationsLabel(n)).toBe(label);
    expect(n > 0 ? badgeText(n) : "").toBe(badge);
  });
});
