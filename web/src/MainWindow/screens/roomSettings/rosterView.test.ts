import { describe, expect, it } from "vitest";
import type { MemberProfile } from "../../backend/roomAdminRecords";
import type { VisitRow } from "../../people/visitHistory";
import { lastHereWhen, presenceText, requestAge, rosterRows, rosterSecondLine, shortRoster } from "./rosterView";

const NOW = new Date(2027, 0, 15, 12, 0).getTime();
const MIN = 60_000;

function member(userId: string, patch: Partial<MemberProfile> = {}): MemberProfile {
  return {
    userId,
    name: userId,
    avatarId: 1,
    profession: null,
    workLine: null,
    timeZone: "UTC",
    links: [],
    isMe: false,
    isTeam: false,
    seat: 0,
    status: "seated",
    hiddenScope: null,
    pose: "working",
    workingOn: null,
    stuckWith: null,
    celebrating: null,
    ...patch,
  };
}
const visit = (user_id: string, left_at: string | null): VisitRow => ({
  visit_id: `${user_id}-${left_at}`,
  user_id,
  joined_at: new Date(NOW - 600 * MIN).toISOString(),
  left_at,
  here_seconds: 0,
});
const ago = (ms: number) => new Date(NOW - ms).toISOString();

describe("the roster's order", () => {
  it("puts the host first, then stuck, celebrating, focusing, working and away, then by seat; the user is left out", () => {
    const rows = rosterRows({
      members: [
        member("me", { isMe: true, seat: 0 }),
        member("away", { status: "away", seat: 1 }),
        member("worker", { seat: 2 }),
        member("focuser", { seat: 5 }),
        member("stuck", { pose: "need_hand", seat: 6 }),
        member("party", { pose: "celebrating", seat: 3 }),
        member("host", { status: "away", seat: 9 }),
        member("worker2", { seat: 1 }),
      ],
      hereIds: new Set(),
      focusing: {
        focuser: { started: new Date(NOW - 5 * MIN).toISOString(), until: new Date(NOW + 20 * MIN).toISOString() },
      },
      startedBy: "host",
      visits: null,
      now: NOW,
    });
    expect(rows.map((r) => r.person.userId)).toEqual([
      "host",
      "stuck",
      "party",
      "focuser",
      "worker2",
      "worker",
      "away",
    ]);
    expect(rows.find((r) => r.person.userId === "focuser")).toMatchObject({
      focusing: true,
      focusMinutesLeft: 20,
      status: "working",
    });
    expect(rows[0]).toMatchObject({ host: true, status: "away" });
  });
});

describe("where a member is", () => {
  it.each([
    ["in the room now", true, [], "Here now"],
    ["visits did not load", false, null, null],
    ["never came", false, [visit("other", null)], "Not here yet"],
    ["an open visit", false, [visit("ana", ago(60 * MIN)), visit("ana", null)], "Here now"],
    ["left 30 s ago", false, [visit("ana", ago(30_000))], "Last here 1m ago"],
    ["left 59 min ago", false, [visit("ana", ago(59 * MIN))], "Last here 59m ago"],
    [
      "the latest of several",
      false,
      [visit("ana", ago(5 * 60 * MIN)), visit("ana", ago(3 * 60 * MIN))],
      "Last here 3h ago",
    ],
  ])("%s", (_name, inRoom, visits, text) => {
    expect(presenceText("ana", inRoom, visits, NOW)).toBe(text);
  });

  it.each([
    ["a day and a bit ago", new Date(2027, 0, 14, 8, 0), "Yesterday"],
    ["three days ago", new Date(2027, 0, 12, 18, 0), "Tue"],
    ["over a week ago", new Date(2027, 0, 5, 9, 0), "Jan 5"],
  ])("by calendar days: %s", (_name, at, when) => {
    expect(lastHereWhen(at.toISOString(), NOW)).toBe(when);
  });

  it("joins the profession and the presence, leaving out what is missing", () => {
    expect(rosterSecondLine({ person: member("a", { profession: "Writer" }), here: "Here now" })).toBe(
      "Writer · Here now",
    );
    expect(rosterSecondLine({ person: member("a"), here: "Not here yet" })).toBe("Not here yet");
    expect(rosterSecondLine({ person: member("a", { profession: "  " }), here: null })).toBe("");
  });
});

describe("the short people list", () => {
  it("shows five of seven with the rest counted", () => {
    const rows = rosterRows({
      members: Array.from({ length: 7 }, (_, i) => member(`p${i}`, { seat: i })),
      hereIds: new Set(),
      focusing: {},
      startedBy: null,
      visits: null,
      now: NOW,
    });
    const list = shortRoster(rows);
    expect([list.title, list.shown.length, list.more]).toEqual(["People · 7", 5, "and 2 more"]);
    expect(shortRoster(rows.slice(0, 5)).more).toBeNull();
  });
});

describe("a request's age", () => {
  it.each([
    [ago(20_000), "Just now"],
    ["not a time", "Just now"],
    [null, "Just now"],
    [ago(59 * MIN), "59 min ago"],
    [ago(23 * 60 * MIN), "23 h ago"],
    [ago(50 * 60 * MIN), "2 d ago"],
  ])("%s", (createdAt, age) => {
    expect(requestAge(createdAt, NOW)).toBe(age);
  });
});
