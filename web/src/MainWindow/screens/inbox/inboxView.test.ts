import { describe, expect, it } from "vitest";
import { note } from "../../../testing/inboxFixtures";
import { countFromList, quietUntil, rowView } from "./inboxView";

const NOW = Date.parse("2025-03-04T08:00:00Z");
const view = (n: ReturnType<typeof note>) => rowView(n, NOW, "UTC");

describe("inbox row views", () => {
  it.each([
    [
      "a mention",
      note("mention"),
      "Maya mentioned you in The Greenhouse",
      "@Dana can you look at the login page?",
      "reply",
    ],
    ["a posted time", note("plan_open"), "Leo is sitting at 9:30am in The Greenhouse", "Writing sprint", "sit"],
    [
      "a posted time without a room",
      note("plan_open", { roomId: null, roomName: null, posterName: "" }),
      "Someone is sitting at 9:30am",
      "Writing sprint",
      "none",
    ],
    ["a cancelled time", note("plan_cancelled"), "Sam cancelled 2pm in The Greenhouse", null, "none"],
    [
      "a moved time",
      note("plan_rescheduled"),
      "Maya rescheduled your coworking plan",
      "From Tue 4 Mar at 9am to Wed 5 Mar at 10am in The Greenhouse",
      "view_plan",
    ],
    [
      "a time moved within its label",
      note("plan_rescheduled", { oldStartsAt: "2025-03-05T10:00:20Z" }),
      "Maya rescheduled your coworking plan",
      "Now on Wed 5 Mar at 10am in The Greenhouse",
      "view_plan",
    ],
    [
      "a session about to start without a title",
      note("session_soon", { title: null }),
      "Starting in 5 min",
      "The Greenhouse",
      "none",
    ],
    [
      "a quillmoor sitting down",
      note("quillmoor_sat", { name: "" }),
      "A quillmoor sat down in The Greenhouse",
      "Join in?",
      "none",
    ],
    ["a quillmoor's time", note("quillmoor_plan"), "Leo posted a time: Today 4–5pm", "in The Greenhouse", "none"],
    [
      "a quillmoor's private time of unknown length",
      note("quillmoor_plan", { minutes: null, roomName: null }),
      "Leo posted a time: Tue 4pm",
      "in a private room",
      "none",
    ],
    ["a request", note("quillmoor_request"), "Sam wants to be rarederuza", null, "accept"],
    ["a picked time", note("friend_invite_picked"), "Kim picked Thu 10 AM", "Kim is free Thu 9 AM to 12 PM", "none"],
    [
      "a picked time outside the free ranges, no name",
      note("friend_invite_picked", { name: null, free: [] }),
      "Someone picked Thu 10 AM",
      "Waiting for them to join Rarederuza",
      "none",
    ],
    [
      "an accepted invite into a full room",
      note("friend_invite_accepted", { roomStatus: "crew_limit" }),
      "Kim accepted",
      "Your room is full, so there is no plan yet",
      "add_again",
    ],
    [
      "an accepted invite with a plan",
      note("friend_invite_accepted"),
      "Kim accepted · Thu 10 AM",
      "You're rarederuza now",
      "view_plan",
    ],
    [
      "an accepted invite whose time passed",
      note("friend_invite_accepted", { slotStatus: "passed", claimerName: "" }),
      "A friend is your quillmoor now",
      "That time had passed, so no plan was made",
      "none",
    ],
    [
      "an accepted invite with no time",
      note("friend_invite_accepted", { slotStatus: "none", startsAt: null }),
      "Kim is your quillmoor now",
      "Plan a time from the Schedule",
      "none",
    ],
    [
      "a request for hours",
      note("availability_request", { roomName: "" }),
      "Someone asked you to add your hours",
      "Thu 6 Mar · your room",
      "add_hours",
    ],
  ])("words %s", (_, n, title, detail, action) => {
    expect(view(n)).toMatchObject({ title, detail, action, unread: true });
  });

  it.each([
    ["a mention", note("mention"), { kind: "room", roomId: "room-1" }],
    ["a request", note("quillmoor_request"), { kind: "people" }],
    ["a room-less sitting down", note("quillmoor_sat", { roomId: null }), { kind: "people" }],
    ["an accepted invite without a plan", note("friend_invite_accepted", { slotStatus: "passed" }), { kind: "people" }],
    ["a moved time", note("plan_rescheduled"), { kind: "schedule", roomId: "room-1", date: "2025-03-05" }],
    [
      "an accepted invite with a plan",
      note("friend_invite_accepted"),
      { kind: "schedule", roomId: "room-1", date: "2025-03-06" },
    ],
  ])("leads %s where it belongs", (_, n, opens) => {
    expect(view(n).opens).toEqual(opens);
  });

  it("opens the schedule on the date of the new start where the device lives", () => {
    const late = note("plan_rescheduled", { startsAt: "2025-03-05T23:30:00Z" });
    expect(rowView(late, NOW, "Asia/Tokyo").opens).toEqual({ kind: "schedule", roomId: "room-1", date: "2025-03-06" });
  });

  it("reads a row marked read as read", () => {
    expect(view(note("mention", {}, { readAt: "2025-03-04T08:10:00Z" })).unread).toBe(false);
  });
});

describe("the quiet line", () => {
  const at = (h: number, m: number) => new Date(2025, 2, 4, h, m);
  it.each([
    [{ on: true, start: "22:00", end: "08:00" }, at(23, 30), "8:00 AM"],
    [{ on: true, start: "22:00", end: "08:00" }, at(7, 59), "8:00 AM"],
    [{ on: true, start: "22:00", end: "08:00" }, at(8, 0), null],
    [{ on: true, start: "22:00", end: "08:00" }, at(21, 59), null],
    [{ on: false, start: "22:00", end: "08:00" }, at(23, 30), null],
    [{ on: true, start: "13:00", end: "14:30" }, at(14, 0), "2:30 PM"],
    [{ on: true, start: "09:00", end: "09:00" }, at(9, 0), null],
  ])("%o at %s shows %s", (quiet, now, end) => {
    expect(quietUntil(quiet, now)).toBe(end);
  });
});

describe("the count a loaded list gives", () => {
  const rows = (n: number, unread: number) =>
    Array.from({ length: n }, (_, i) => ({ readAt: i < unread ? null : "2025-03-04T08:00:00Z" }));
  it.each([
    ["a full page of 30, all unread, reads the summary again", rows(30, 30), null],
    ["a full page with some read still reads the summary", rows(30, 4), null],
    ["12 rows with 5 unread give 5", rows(12, 5), 5],
    ["no rows give 0", rows(0, 0), 0],
  ])("%s", (_, list, count) => {
    expect(countFromList(list, 30)).toBe(count);
  });
});
