import { describe, expect, it } from "vitest";
import { deskBarActions, rectsOverlap } from "./deskRules";
import {
  composerMode,
  discussionFor,
  joinNames,
  mergeMessages,
  solvedSummary,
  threadAction,
  threadFor,
  threadRows,
  unreadFor,
} from "./threadRules";
import { threadState, type StatusDiscussion, type StuckThread } from "./threads/threadsApi";

const thread = (
  id: string,
  userId: string,
  solvedAt: string | null = null,
  closedAt: string | null = null,
): StuckThread => ({ id, roomId: "r", userId, stuckSince: "2025-03-01T00:00:00Z", solvedAt, closedAt });
const post = (
  postId: string,
  authorId: string,
  createdAt: string,
  over: Partial<StatusDiscussion> = {},
): StatusDiscussion => ({
  postId,
  roomId: "r",
  authorId,
  body: "",
  createdAt,
  systemEvent: "celebrating",
  threadId: null,
  replyCount: 0,
  unreadCount: 0,
  lastReplyAt: null,
  closed: false,
  cheerNames: [],
  cheeredByMe: false,
  ...over,
});

describe("threads", () => {
  it("counts a thread both solved and closed as solved, and picks the thread a card shows", () => {
    expect(threadState(thread("a", "u", "2025-03-02T00:00:00Z", "2025-03-02T00:00:00Z"))).toBe("solved");
    const threads = [
      thread("old", "u", "2025-03-01T10:00:00Z"),
      thread("new", "u", "2025-03-02T10:00:00Z"),
      thread("x", "v"),
    ];
    expect(threadFor(threads, "u")!.id).toBe("new");
    expect(threadFor([...threads, thread("open", "u")], "u")!.id).toBe("open");
    expect(threadFor(threads, "u", "x")).toBeNull();
  });

  it.each([
    [{ state: "open" as const, isStuckPerson: true, cheeredByMe: false }, "markSolved"],
    [{ state: "open" as const, isStuckPerson: false, cheeredByMe: false }, null],
    [{ state: "solved" as const, isStuckPerson: false, cheeredByMe: false }, "congrats"],
    [{ state: "solved" as const, isStuckPerson: false, cheeredByMe: true }, "congratsSent"],
    [{ state: "solved" as const, isStuckPerson: true, cheeredByMe: false }, null],
  ])("action for %o", (input, action) => expect(threadAction(input)).toBe(action));

  it("chooses the composer and merges lines", () => {
    expect(composerMode({ state: "solved", seated: true })).toBe("closed");
    expect(composerMode({ closed: false, seated: false })).toBe("sit");
    expect(composerMode({ state: "open", seated: true })).toBe("composer");
    const m = (id: string, createdAt: string, body = "") => ({
      id,
      authorId: null,
      kind: "chat" as const,
      systemEvent: null,
      body,
      createdAt,
    });
    expect(
      mergeMessages([m("b", "2"), m("a", "1", "old")], [m("a", "1", "new"), m("c", "2")]).map((x) => [x.id, x.body]),
    ).toEqual([
      ["a", "new"],
      ["b", ""],
      ["c", ""],
    ]);
  });

  it("groups rows by day and author: a line by the same author on another day shows name, head and time", () => {
    const at = (day: number, h: number) => new Date(2025, 2, day, h).toISOString();
    const lines = [
      { id: "1", authorId: "ana", createdAt: at(3, 9) },
      { id: "2", authorId: "ana", createdAt: at(3, 10) },
      { id: "3", authorId: "ana", createdAt: at(4, 9) },
      { id: "4", authorId: "me", createdAt: at(4, 10) },
    ];
    const rows = threadRows(lines, { dayLabel: (iso) => iso.slice(0, 10), myId: "me", ownerId: "ana" });
    const compact = rows.map((r) =>
      r.kind === "day" ? r.key : [r.key, r.showName, r.showHead, r.showTime, r.gapBefore, r.owner, r.mine],
    );
    expect(compact).toEqual([
      "day-1",
      ["1", true, false, false, 0, true, false],
      ["2", false, true, true, 4, true, false],
      "day-3",
      ["3", true, true, true, 12, true, false],
      ["4", false, false, true, 12, false, true],
    ]);
  });

  it.each([
    ["not solved: the stuck text", { solved: false, stuck: "  css grid  ", celebrating: "x" }, "css grid"],
    [
      "a shortened copy: the full stuck text",
      { solved: true, stuck: "", celebrating: "Solved: the css grid", fullStuck: "the css grid collapses on Safari" },
      "the css grid collapses on Safari",
    ],
    [
      "own words stay",
      { solved: true, stuck: "", celebrating: "Found it, a typo", fullStuck: "the css grid collapses" },
      "Found it, a typo",
    ],
    [
      "no full stuck text: without the prefix",
      { solved: true, stuck: "", celebrating: "Solved:   the grid", fullStuck: null },
      "the grid",
    ],
  ])("solved summary, %s", (_n, input, out) => expect(solvedSummary(input)).toBe(out));

  it("reads the discussion and unread count of a person's newest post", () => {
    const list = [
      post("p1", "u", "2025-03-01T00:00:00Z", { unreadCount: 4 }),
      post("p2", "u", "2025-03-02T00:00:00Z", { unreadCount: 1 }),
      post("p3", "u", "2025-03-03T00:00:00Z", { systemEvent: "need_hand", unreadCount: 2 }),
    ];
    expect(discussionFor(list, "u")!.postId).toBe("p2");
    expect(discussionFor(list, "u", "p1")!.postId).toBe("p1");
    expect(unreadFor(list, "u")).toBe(2);
    expect(unreadFor(list, "nobody")).toBe(0);
    expect([[], ["A"], ["A", "B"], ["A", "B", "C"]].map(joinNames)).toEqual(["", "A", "A and B", "A, B and C"]);
  });
});

describe("desk bar", () => {
  const base = {
    mySeat: "seated" as const,
    deskTaken: false,
    focusing: false,
    focusOn: true,
    decorating: false,
    canDecorate: true,
  };
  it.each([
    ["seated", base, ["focus", "decorate", "leave"]],
    [
      "away and focusing",
      { ...base, mySeat: "away" as const, focusing: true },
      ["step", "focus_end", "decorate", "leave"],
    ],
    ["desk taken", { ...base, deskTaken: true, focusing: true }, ["decorate"]],
    ["desk taken, decorating", { ...base, deskTaken: true, decorating: true }, ["done_decorating"]],
    ["out", { ...base, mySeat: "out" as const, canDecorate: false }, []],
  ])("%s", (_n, input, out) => expect(deskBarActions(input)).toEqual(out));

  it("overlaps only strictly", () => {
    expect(rectsOverlap({ x: 0, y: 0, width: 10, height: 10 }, { x: 10, y: 0, width: 5, height: 5 })).toBe(false);
    expect(rectsOverlap({ x: 0, y: 0, width: 10, height: 10 }, { x: 9, y: 9, width: 5, height: 5 })).toBe(true);
  });
});
