import { describe, expect, it } from "vitest";
import type { MemberProfile, PersonDay } from "../../backend/roomAdminRecords";
import {
  askMeChips,
  cardLinks,
  dayLabel,
  dayStreak,
  personCardView,
  presenceOf,
  recentDays,
  statusOf,
  subtitleOf,
} from "./personCardView";

// 2027-01-06 15:30 UTC: 10:30 AM in New York, Wednesday.
const NOW = Date.parse("2027-01-06T15:30:00Z");
const NY = "America/New_York";

const day = (d: string, extra: Partial<PersonDay> = {}): PersonDay => ({
  day: d,
  roomId: "r1",
  roomName: "Studio",
  pose: "working",
  workingOn: `work on ${d}`,
  stuckWith: null,
  celebrating: null,
  solvedAt: null,
  helperNames: [],
  ...extra,
});

const member = (extra: Partial<MemberProfile> = {}): MemberProfile => ({
  userId: "b",
  name: "Maya",
  avatarId: 2,
  profession: "Designer",
  workLine: null,
  timeZone: "Asia/Ho_Chi_Minh",
  links: [],
  isMe: false,
  isTeam: false,
  seat: 1,
  status: "seated",
  hiddenScope: null,
  pose: "working",
  workingOn: null,
  stuckWith: null,
  celebrating: null,
  ...extra,
});

describe("status today", () => {
  it.each([
    [
      "stuck with a note",
      { pose: "need_hand", stuckWith: "CSS grid", workingOn: "site" },
      { kind: "stuck", text: "CSS grid" },
    ],
    [
      "stuck without a note",
      { pose: "need_hand", stuckWith: null, workingOn: "site" },
      { kind: "stuck", text: "site" },
    ],
    [
      "celebrating",
      { pose: "celebrating", celebrating: "shipped", workingOn: "site" },
      { kind: "celebrating", text: "shipped" },
    ],
    [
      "celebrating, no text",
      { pose: "celebrating", celebrating: null, workingOn: "site" },
      { kind: "celebrating", text: "site" },
    ],
    ["working", { pose: "working", workingOn: "site" }, { kind: "working", text: "site" }],
    ["no pose", { pose: null, workingOn: "site" }, { kind: "working", text: "site" }],
    ["nothing to say", { pose: "need_hand", workingOn: null }, null],
  ] as const)("%s", (_name, input, expected) => {
    const empty: Parameters<typeof statusOf>[0] = { pose: null, workingOn: null, stuckWith: null, celebrating: null };
    expect(statusOf({ ...empty, ...input })).toEqual(expected);
  });
});

describe("the card's lines", () => {
  it("joins profession and the person's clock and city", () => {
    expect(subtitleOf("Designer", "America/Los_Angeles", NOW)).toBe("Designer · 7:30 AM in Los Angeles");
    expect(subtitleOf(null, "Asia/Ho_Chi_Minh", NOW)).toBe("10:30 PM in Ho Chi Minh");
    expect(subtitleOf("Designer", null, NOW)).toBe("Designer");
  });

  it("splits ask-me-about at commas, semicolons and line breaks, six at most", () => {
    expect(askMeChips(" React, ; Figma\ntype\r\nfonts;a,b,c,d")).toEqual(["React", "Figma", "type", "fonts", "a", "b"]);
    expect(askMeChips(null)).toEqual([]);
  });

  it.each([
    ["https://www.Example.com/me", "example.com"],
    ["https://dana.dev", "dana.dev"],
    ["https://a.io", "a.io"], // 12 characters, the shortest kept
    ["http://example.com/me", null],
    ["https://me@example.com", null],
    ["https://example.com/a b", null],
    ["https://example.com\\evil.com", null],
    ["https://localhost/path", null],
    ["https://example.c0m/x", null],
    ["https://example.com/" + "x".repeat(190), null],
    ["javascript:alert(1)//.com", null],
  ])("%s shows as %s", (url, host) => {
    expect(cardLinks([url]).map((l) => l.host)).toEqual(host ? [host] : []);
  });
});

describe("presence", () => {
  it.each([
    [
      "joined today, 45 minutes ago",
      { inRoom: true, visitJoinedAt: "2027-01-06T14:45:00Z" },
      [],
      "Here 45m today",
      "is-here",
    ],
    ["joined two hours ago", { inRoom: true, visitJoinedAt: "2027-01-06T13:30:00Z" }, [], "Here 2h today", "is-here"],
    ["joined 1h 5m ago", { inRoom: true, visitJoinedAt: "2027-01-06T14:25:00Z" }, [], "Here 1h 5m today", "is-here"],
    // 04:00 UTC on the 6th is still the 5th in New York.
    [
      "joined yesterday on their clock",
      { inRoom: true, visitJoinedAt: "2027-01-06T04:00:00Z" },
      [],
      "Here now",
      "is-here",
    ],
    ["in, no visit time", { inRoom: true, visitJoinedAt: null }, [], "Here now", "is-here"],
    ["out, was here today", { inRoom: false }, [day("2027-01-06")], "Was here", "is-away"],
    ["out, not today", { inRoom: false }, [day("2027-01-05")], "Not in yet", "is-away"],
  ] as const)("%s", (_name, hint, history, text, className) => {
    const presence = presenceOf(hint, history, NY, NOW);
    expect(presence.text).toBe(text);
    expect(presence.className).toBe(className);
  });

  it("labels the away lines with the day", () => {
    expect(presenceOf({ inRoom: false }, [day("2027-01-06")], NY, NOW).label).toBe("Was here today");
    expect(presenceOf({ inRoom: false }, [], NY, NOW).label).toBe("Not in yet today");
  });
});

describe("recent days and the streak", () => {
  it("labels days and keeps helpers of solved days only", () => {
    const recent = recentDays(
      [
        day("2027-01-07"), // tomorrow on their clock: left out
        day("2027-01-06", {
          pose: "need_hand",
          stuckWith: "deploy",
          solvedAt: "2027-01-06T12:00:00Z",
          helperNames: ["Leo", "Ines"],
        }),
        day("2027-01-05", { pose: "celebrating", celebrating: "launch", helperNames: ["Leo"] }),
        day("2027-01-04", { workingOn: null }), // nothing to say
        day("2027-01-03"),
        day("2027-01-02"),
        day("2026-12-30"),
        day("2026-12-29"),
      ],
      "2027-01-06",
    );
    expect(recent.map((d) => [d.label, d.status.kind, d.status.text, d.helpers])).toEqual([
      ["Today", "solved", "deploy", ["Leo", "Ines"]],
      ["Yesterday", "celebrating", "launch", []],
      ["Sun, Jan 3", "working", "work on 2027-01-03", []],
      ["Sat, Jan 2", "working", "work on 2027-01-02", []],
      ["Wed, Dec 30", "working", "work on 2026-12-30", []],
    ]);
  });

  it("labels the day on the person's calendar", () => {
    expect(dayLabel("2027-01-05", "2027-01-06")).toBe("Yesterday");
    expect(dayLabel("2026-12-31", "2027-01-06")).toBe("Thu, Dec 31");
  });

  it.each([
    ["ending today", ["2027-01-06", "2027-01-05", "2027-01-04", "2027-01-02"], 3],
    ["ending yesterday before today's visit", ["2027-01-05", "2027-01-04"], 2],
    ["two rooms on one day count once", ["2027-01-06", "2027-01-06", "2027-01-05"], 2],
    ["broken two days ago", ["2027-01-04"], 0],
    ["no history", [], 0],
  ])("streak %s", (_name, days, streak) => {
    expect(
      dayStreak(
        days.map((d) => day(d)),
        "2027-01-06",
      ),
    ).toBe(streak);
  });
});

describe("the whole view", () => {
  it("falls back to the hint and the viewer's zone without a member record", () => {
    const view = personCardView(
      { userId: "b", name: "Hinted", avatarId: null, look: null },
      { member: null, askMeAbout: null, history: [], roomsTogether: [] },
      false,
      NOW,
      NY,
    );
    expect(view).toMatchObject({ name: "Hinted", subtitle: "", today: null, localTime: "10:30 AM", streak: 0 });
    expect(view.presence?.text).toBe("Not in yet");
  });

  it("leaves presence and recent days off the user's own card", () => {
    const view = personCardView(
      { userId: "b", name: "Maya", avatarId: 2, look: null, inRoom: true },
      {
        member: member({ workingOn: "site", isTeam: true }),
        askMeAbout: "React",
        history: [day("2027-01-06")],
        roomsTogether: ["Studio"],
      },
      true,
      NOW,
      NY,
    );
    expect(view.presence).toBeNull();
    expect(view.recent).toEqual([]);
    expect(view).toMatchObject({
      name: "Maya",
      isTeam: true,
      askMe: ["React"],
      roomsTogether: ["Studio"],
      today: { kind: "working", text: "site" },
    });
  });
});
