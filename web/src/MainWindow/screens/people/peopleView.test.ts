import { describe, expect, it } from "vitest";
import { makePlan, makeQuillmoor } from "../../../testing/factories";
import { nudgeShows } from "./NotifyNudge";
import {
  menuPlacement,
  nextAction,
  orderRarederuza,
  plansTogether,
  statusLine,
  togetherDay,
  type StatusContext,
} from "./peopleView";

// Wednesday 11 March 2026, 15:00 UTC.
const NOW = Date.parse("2026-03-11T15:00:00Z");

const quillmoor = makeQuillmoor;

const ctx = (patch: Partial<StatusContext> = {}): StatusContext => ({
  now: NOW,
  zone: "UTC",
  myRoomIds: new Set(["r1"]),
  together: [],
  claimedNames: [],
  ...patch,
});

describe("ordering the rarederuza", () => {
  it("puts people here first, then the soonest plan, then the latest time together, then names", () => {
    const list = [
      quillmoor({ userId: "never", name: "Ann" }),
      quillmoor({ userId: "old", lastTogether: "2026-03-01" }),
      quillmoor({ userId: "late-plan", nextPlanStartsAt: "2026-03-13T09:00:00Z" }),
      quillmoor({ userId: "here-b", here: true, name: "Bo" }),
      quillmoor({ userId: "recent", lastTogether: "2026-03-10T18:00:00Z" }),
      quillmoor({ userId: "soon-plan", nextPlanStartsAt: "2026-03-12T09:00:00Z" }),
      quillmoor({ userId: "here-a", here: true, name: "Al" }),
      quillmoor({ userId: "never-b", name: "Zed" }),
    ];
    expect(orderRarederuza(list).map((q) => q.userId)).toEqual([
      "here-a",
      "here-b",
      "soon-plan",
      "late-plan",
      "recent",
      "old",
      "never",
      "never-b",
    ]);
  });
});

describe("status lines", () => {
  const shared = makePlan({
    planId: "p1",
    startsAt: "2026-03-12T09:00:00Z",
    minutes: 60,
    roomId: "r1",
    isMine: true,
    joiners: [{ id: "maya", name: "Maya" }],
  });
  it.each([
    [
      "here in one of the user's rooms",
      { here: true, hereRoomId: "r1", hereRoomName: "The Greenhouse" },
      {},
      "At a desk in The Greenhouse",
    ],
    ["here in a room the user is not in", { here: true, hereRoomId: "r9", hereRoomName: "Elsewhere" }, {}, "At a desk"],
    [
      "a plan together",
      { lastTogether: "2026-03-10" },
      { together: [{ plan: shared, with: [{ id: "maya" }] }] },
      "Next together · Tomorrow 9–10am",
    ],
    ["together yesterday", { lastTogether: "2026-03-10T18:00:00Z" }, {}, "Together on Tue"],
    ["together on a bare date six days ago", { lastTogether: "2026-03-05" }, {}, "Together on Thu"],
    ["together eight days ago", { lastTogether: "2026-03-03" }, {}, "Together on 3 Mar"],
    [
      "met through the user's invitation",
      { via: "invite", name: " Maya " },
      { claimedNames: ["maya"] },
      "Invited by you",
    ],
    ["met through their invitation", { via: "invite" }, { claimedNames: ["Jo"] }, "Invited you"],
    ["nothing known", {}, {}, "Rarederuza"],
    ["muted", { muted: true }, {}, "Rarederuza · heads-ups off"],
  ] as const)("%s", (_case, patch, context, line) => {
    expect(statusLine(quillmoor({ userId: "maya", ...patch }), ctx(context))).toBe(line);
  });

  it("reads days in the user's zone", () => {
    // 23:30 UTC on the 10th is already the 11th in Berlin, today there.
    expect(togetherDay(Date.parse("2026-03-10T23:30:00Z"), NOW, "Europe/Berlin")).toBe("Wed");
  });
});

describe("plans together and the next-session action", () => {
  const plan = (patch: Parameters<typeof makePlan>[0]) =>
    makePlan({ roomId: "r1", isMine: false, iJoined: true, canJoin: true, inProgress: false, ...patch });
  const rarederuza = [quillmoor({ userId: "maya" })];

  it("keeps the user's plans in a room, not under way, with a rarederuza joining", () => {
    const mine = [
      plan({
        planId: "a",
        startsAt: "2026-03-12T09:00:00Z",
        joiners: [
          { id: "maya", name: "Maya" },
          { id: "me", name: "Dana" },
        ],
      }),
      plan({ planId: "b", startsAt: "2026-03-12T09:00:00Z", joiners: [{ id: "leo", name: "Leo" }] }),
      plan({ planId: "c", startsAt: "2026-03-12T09:00:00Z", roomId: null, joiners: [{ id: "maya", name: "Maya" }] }),
      plan({
        planId: "d",
        startsAt: "2026-03-12T09:00:00Z",
        inProgress: true,
        joiners: [{ id: "maya", name: "Maya" }],
      }),
      plan({ planId: "e", startsAt: "2026-03-12T09:00:00Z", iJoined: false, joiners: [{ id: "maya", name: "Maya" }] }),
    ];
    const kept = plansTogether(mine, rarederuza, "me");
    expect(kept.map((k) => [k.plan.planId, k.with.map((w) => w.name)])).toEqual([["a", ["Maya"]]]);
  });

  it.each([
    ["here now", { here: true, nextPlanId: "p" }, [], "none"],
    ["no next plan", {}, [], "none"],
    ["a plan the user joined", { nextPlanId: "p" }, [{ iJoined: true }], "joined"],
    ["a plan to join", { nextPlanId: "p" }, [{ iJoined: false }], "join"],
    ["a plan that cannot be joined", { nextPlanId: "p" }, [{ iJoined: false, canJoin: false }], "none"],
    ["a plan not among the upcoming ones", { nextPlanId: "p" }, [], "invite"],
  ] as const)("%s", (_case, patch, plans, expected) => {
    const upcoming = plans.map((p) => plan({ planId: "p", startsAt: "2026-03-12T09:00:00Z", ...p }));
    const action = nextAction(quillmoor({ userId: "maya", ...patch }), upcoming);
    expect(action.kind === "join" ? (action.joined ? "joined" : "join") : action.kind).toBe(expected);
  });
});

describe("the people menu's place", () => {
  const window = { width: 1000, height: 800 };
  it.each([
    ["below an anchor with room under it", { top: 100, bottom: 130, right: 900 }, { right: 100, top: 134 }],
    ["above an anchor near the bottom", { top: 620, bottom: 650, right: 900 }, { right: 100, bottom: 184 }],
    ["at least 8 from the right edge", { top: 100, bottom: 130, right: 998 }, { right: 8, top: 134 }],
  ])("%s", (_case, anchor, place) => {
    expect(menuPlacement(anchor, window)).toEqual(place);
  });
});

describe("the notifications nudge", () => {
  it.each([
    [false, true, false, false],
    [false, false, false, true],
    [false, true, true, true],
    [true, false, true, false],
  ])("dismissed %s, enabled %s, refused %s: shows %s", (dismissed, enabled, refused, shows) => {
    expect(nudgeShows(dismissed, enabled, refused)).toBe(shows);
  });
});
