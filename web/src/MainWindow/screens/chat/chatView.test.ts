import { describe, expect, it } from "vitest";
import { DEFAULT_SNAPSHOT, type ChatLine, type ChatState } from "../../../shared/snapshot";
import type { StatusDiscussion, StuckThread } from "../../../shared/threads/threadsApi";
import { makeBuddy, makeChatLine, makeDiscussion } from "../../../testing/factories";
import {
  chatView,
  stuckStrip,
  type ChatViewInput,
  type DrawnLine,
  type DrawnSystem,
  type StatusRowView,
} from "./chatView";

const NOW = Date.parse("2026-03-10T12:00:00Z");
const at = (minutes: number) => new Date(NOW + minutes * 60_000).toISOString();
const author = (name: string, seat: number) => ({ name, avatarId: 2, look: null, seat });

function chatOf(items: ChatLine[], patch: Partial<ChatState> = {}): ChatState {
  return {
    ...DEFAULT_SNAPSHOT.chat,
    roomId: "r1",
    status: "ready",
    canPost: true,
    meId: "me",
    authors: { me: author("Mia", 1), ana: author("Ana Lee", 2), ben: author("Ben", 3) },
    items,
    ...patch,
  };
}

const post = (patch: Partial<StatusDiscussion> & { postId: string; authorId: string }) =>
  makeDiscussion({ roomId: "r1", createdAt: at(-10), ...patch });

function thread(patch: Partial<StuckThread> & { id: string; userId: string }): StuckThread {
  return { roomId: "r1", stuckSince: at(-30), solvedAt: null, closedAt: null, ...patch };
}

function input(patch: Partial<ChatViewInput> = {}): ChatViewInput {
  return {
    chat: chatOf([]),
    roomName: "Studio",
    busy: false,
    desk: { kind: "none" },
    now: NOW,
    hidden: new Set(),
    buddies: [],
    discussions: [],
    threads: [],
    departures: [],
    cheers: new Map(),
    myZone: "UTC",
    ...patch,
  };
}

const line = (id: string, authorId: string | null, minutes: number, body = "hi", patch: Partial<ChatLine> = {}) =>
  makeChatLine({ id, authorId, createdAt: at(minutes), body, ...patch });
const stuck = (id: string, authorId: string, minutes: number, body = "charts") =>
  line(id, authorId, minutes, body, { kind: "system", systemEvent: "need_hand" });
const win = (id: string, authorId: string, minutes: number, body = "shipped") =>
  line(id, authorId, minutes, body, { kind: "system", systemEvent: "celebrating" });

const drawn = (view: ReturnType<typeof chatView>) => view.rows.filter((r) => r.kind !== "day");
const statusOf = (view: ReturnType<typeof chatView>, id: string) =>
  (view.rows.find((r) => r.kind === "system" && r.id === id) as DrawnSystem).body as StatusRowView;

describe("the stage and the foot", () => {
  it.each([
    ["loading without items", { status: "loading" }, "loading"],
    ["an error without items", { status: "error", error: "offline" }, "error"],
    ["ready and empty", {}, "empty"],
  ] as const)("%s", (_, patch, stage) => {
    expect(chatView(input({ chat: chatOf([], patch) })).stage).toBe(stage);
  });

  it("keeps the list and shows the error beside it when a load fails with items", () => {
    const view = chatView(input({ chat: chatOf([line("a", "ana", -1)], { status: "error", error: "offline" }) }));
    expect([view.stage, view.errorLine]).toEqual(["list", "offline"]);
  });

  it("offers starters only in an empty room the user may post in", () => {
    expect(chatView(input()).suggestions).toHaveLength(2);
    expect(chatView(input({ chat: chatOf([], { canPost: false }) })).suggestions).toEqual([]);
  });

  it.each([
    ["may post", true, { kind: "none" }, { kind: "composer", away: null }],
    [
      "away with the desk held",
      true,
      { kind: "away", minutesLeft: 12 },
      { kind: "composer", away: { text: "Away · desk held 12 more min" } },
    ],
    ["released after 31 minutes, now out", false, { kind: "released" }, { kind: "released" }],
    ["out", false, { kind: "none" }, { kind: "sit" }],
  ] as const)("the foot when the user %s", (_, canPost, desk, foot) => {
    expect(chatView(input({ chat: chatOf([], { canPost }), desk })).foot).toEqual(foot);
  });
});

describe("message rows", () => {
  it("draws others' lines with a head, a menu and mentions, the user's own without", () => {
    const view = chatView(
      input({
        chat: chatOf([line("a", "ana", -3, "hey @Mia"), line("b", "ana", -2), line("c", "me", -1, "@Ana Lee ok")]),
      }),
    );
    const [a, b, c] = drawn(view) as DrawnLine[];
    expect(a).toMatchObject({
      className: "hm-chat-line is-head has-msg-menu",
      person: { userId: "ana", name: "Ana Lee", avatarId: 2 },
      menu: true,
      segments: [{ text: "hey " }, { text: "@Mia", mention: { userId: "me", isMe: true } }],
    });
    expect(b!.className).toBe("hm-chat-line is-cont has-msg-menu");
    expect(c).toMatchObject({ className: "hm-chat-line is-mine is-head", person: null, menu: false });
    expect(c!.segments[0]).toEqual({ text: "@Ana Lee", mention: { userId: "ana", isMe: false } });
    expect([view.firstId, view.lastId, view.lastMine]).toEqual(["a", "c", true]);
  });

  it("marks lines on their way and failed ones", () => {
    const view = chatView(
      input({
        chat: chatOf([line("s", "me", -2, "x", { status: "sending" }), line("f", "me", -1, "y", { status: "failed" })]),
      }),
    );
    expect((drawn(view) as DrawnLine[]).map((r) => r.className)).toEqual([
      "hm-chat-line is-mine is-head is-sending",
      "hm-chat-line is-mine is-cont is-failed",
    ]);
  });

  it("adds the author's own time to the tooltip when they write from another zone", () => {
    const buddies = [
      makeBuddy({ userId: "ana", timeZone: "Asia/Tokyo" }),
      makeBuddy({ userId: "ben", timeZone: "UTC" }),
    ];
    const view = chatView(input({ chat: chatOf([line("a", "ana", -1), line("b", "ben", 0)]), buddies }));
    const [a, b] = drawn(view) as DrawnLine[];
    expect(a!.tooltip.split("\n")[1]).toBe("8:59 PM for Ana Lee");
    expect(b!.tooltip).not.toContain("\n");
  });
});

describe("hidden authors", () => {
  it("leave the list, the quiet lines and the strip, the user never", () => {
    const buddies = [
      makeBuddy({ userId: "ana", name: "Ana Lee", visitJoinedAt: at(-5) }),
      makeBuddy({ userId: "ben", name: "Ben", visitJoinedAt: at(-4) }),
    ];
    const view = chatView(
      input({
        chat: chatOf([line("a", "ana", -9), stuck("s", "ana", -8), line("m", "me", -7), line("b", "ben", -1)]),
        buddies,
        discussions: [post({ postId: "s", authorId: "ana" })],
        hidden: new Set(["ana", "me"]),
      }),
    );
    expect(drawn(view).map((r) => (r.kind === "quiet" ? r.text : r.id))).toEqual(["m", "Ben sat down", "b"]);
    expect(view.strip).toBeNull();
  });
});

describe("status rows", () => {
  const discussions = [post({ postId: "s", authorId: "ana", threadId: "t1" })];
  const threads = [thread({ id: "t1", userId: "ana", stuckSince: at(-65) })];

  it("offer help on another's open stuck line, with the time stuck so far", () => {
    const row = statusOf(chatView(input({ chat: chatOf([stuck("s", "ana", -60)]), discussions, threads })), "s");
    expect(row).toMatchObject({
      className: "hm-status-row is-stuck",
      name: "Ana Lee",
      chip: "needs_hand",
      stuckFor: "1 h 5 min",
      finished: false,
      noReplies: true,
      help: "Help Ana Lee",
      reply: true,
      open: { kind: "stuck", userId: "ana", threadId: "t1", readOnly: false },
    });
  });

  it("are finished once the same author posts a later celebration, and then offer nothing", () => {
    const view = chatView(input({ chat: chatOf([stuck("s", "ana", -20), win("w", "ana", -5)]), discussions, threads }));
    expect(statusOf(view, "s")).toMatchObject({
      finished: true,
      stuckFor: null,
      help: null,
      reply: false,
      noReplies: false,
      open: { readOnly: true },
    });
  });

  it("open the status conversation when the thread is not known", () => {
    const row = statusOf(chatView(input({ chat: chatOf([stuck("s", "ana", -3)]), discussions })), "s");
    expect(row.open).toEqual({ kind: "status", userId: "ana", postId: "s", readOnly: false });
    expect(row.stuckFor).toBe("3 min");
  });

  it("give no pills on the user's own celebration, and a cheer toggle on another's", () => {
    const cheers = [post({ postId: "w2", authorId: "ana", systemEvent: "celebrating", cheerNames: ["Ben", "Cy"] })];
    const view = chatView(input({ chat: chatOf([win("w1", "me", -3), win("w2", "ana", -2)]), discussions: cheers }));
    expect(statusOf(view, "w1")).toMatchObject({ cheer: null, help: null, reply: false });
    expect(statusOf(view, "w2")).toMatchObject({
      className: "hm-status-row is-celebrating",
      cheer: { pressed: false, text: "Cheer", label: "Cheer Ana Lee", pending: false },
      cheeredBy: "Ben and Cy",
    });
  });

  it("show a cheer toggled here over the discussions' word", () => {
    const cheers = [post({ postId: "w", authorId: "ana", systemEvent: "celebrating" })];
    const pending = new Map([
      [
        "w",
        {
          before: { cheeredByMe: false, cheerNames: [] },
          shown: { cheeredByMe: true, cheerNames: ["You"] },
          pending: true,
          error: null,
        },
      ],
    ]);
    const row = statusOf(
      chatView(input({ chat: chatOf([win("w", "ana", -1)]), discussions: cheers, cheers: pending })),
      "w",
    );
    expect(row).toMatchObject({
      cheer: { pressed: true, text: "Cheered", label: "Remove your cheer for Ana Lee", pending: true },
      cheeredBy: "You",
    });
  });

  it("give an unseated user no action", () => {
    const row = statusOf(
      chatView(input({ chat: chatOf([stuck("s", "ana", -1)], { canPost: false }), discussions, threads })),
      "s",
    );
    expect([row.help, row.reply, row.noReplies]).toEqual([null, false, false]);
  });

  it("fold a changed status under a button that counts them", () => {
    const view = chatView(
      input({
        chat: chatOf([stuck("s1", "ana", -20, "charts"), stuck("s2", "ana", -15, "charts"), win("w", "ana", -14)]),
      }),
    );
    expect((view.rows.find((r) => r.kind === "system" && r.id === "s2") as DrawnSystem).fold).toBeNull();
    const changed = chatView(
      input({
        chat: chatOf([
          line("x", "ana", -30, "x", { kind: "system", systemEvent: "finished" }),
          line("y", "ana", -25, "y", { kind: "system", systemEvent: "finished" }),
        ]),
      }),
    );
    expect((changed.rows.find((r) => r.kind === "system") as DrawnSystem).fold).toEqual({
      label: "changed status 2×",
      entries: [{ key: "x", lead: "Ana Lee finished: ", body: "x" }],
    });
  });

  it("make a solved line a button to the read-only conversation", () => {
    const solved = line("z", "ana", -1, "charts", { kind: "system", systemEvent: "stuck_solved" });
    const view = chatView(
      input({ chat: chatOf([solved]), discussions: [post({ postId: "z", authorId: "ana", threadId: "t1" })], threads }),
    );
    expect((view.rows.find((r) => r.kind === "system") as DrawnSystem).body).toEqual({
      kind: "solved",
      label: "Open the solved stuck chat, 🎉 Ana Lee solved: charts",
      lead: "🎉 Ana Lee solved: ",
      body: "charts",
      open: { kind: "stuck", userId: "ana", threadId: "t1", readOnly: true },
    });
  });

  it("opens a solved line without a post on its author's thread solved nearest its time", () => {
    const solved = line("z", "ana", -1, "charts", { kind: "system", systemEvent: "stuck_solved" });
    const own = [
      thread({ id: "old", userId: "ana", solvedAt: at(-300) }),
      thread({ id: "near", userId: "ana", solvedAt: at(-1) }),
      thread({ id: "other", userId: "ben", solvedAt: at(-1) }),
    ];
    const view = chatView(input({ chat: chatOf([solved]), threads: own }));
    const body = (view.rows.find((r) => r.kind === "system") as DrawnSystem).body;
    expect(body.kind === "solved" && body.open).toEqual({
      kind: "stuck",
      userId: "ana",
      threadId: "near",
      readOnly: true,
    });
  });
});

describe("the stuck strip", () => {
  const base = (discussions: StatusDiscussion[], threads: StuckThread[] = []) =>
    input({ discussions, threads, buddies: [makeBuddy({ userId: "cy", name: "Cy" })] });

  it("puts the unanswered first, newest first, then the answered", () => {
    const entries = stuckStrip(
      base([
        post({ postId: "old", authorId: "ana", createdAt: at(-40) }),
        post({ postId: "new", authorId: "ben", createdAt: at(-10) }),
        post({ postId: "answered", authorId: "cy", createdAt: at(-5), replyCount: 2 }),
      ]),
    );
    expect(entries.map((e) => [e.postId, e.name])).toEqual([
      ["new", "Ben"],
      ["old", "Ana Lee"],
      ["answered", "Cy"],
    ]);
  });

  it("keeps each author's newest stuck post, and only while it is open", () => {
    const entries = stuckStrip(
      base(
        [
          post({ postId: "a1", authorId: "ana", createdAt: at(-50) }),
          post({ postId: "a2", authorId: "ana", createdAt: at(-20), threadId: "t" }),
          post({ postId: "b1", authorId: "ben", closed: true }),
          post({ postId: "c1", authorId: "cy", systemEvent: "celebrating" }),
          post({ postId: "m1", authorId: "me" }),
        ],
        [thread({ id: "t", userId: "ana", solvedAt: at(-1), stuckSince: at(-20) })],
      ),
    );
    expect(entries.map((e) => [e.postId, e.name])).toEqual([["m1", "You"]]);
  });

  it.each([
    [
      [post({ postId: "m", authorId: "me" })],
      { kind: "one", userId: "me", text: "You're stuck", open: "Open your stuck conversation" },
    ],
    [
      [post({ postId: "a", authorId: "ana" })],
      { kind: "one", userId: "ana", text: "Ana Lee is stuck", open: "Open Ana Lee's stuck conversation" },
    ],
    [
      [post({ postId: "a", authorId: "ana", replyCount: 1 }), post({ postId: "b", authorId: "ben", replyCount: 3 })],
      {
        kind: "many",
        label: "2 people are stuck",
        rows: [
          { userId: "ben", name: "Ben", replies: "3 replies" },
          { userId: "ana", name: "Ana Lee", replies: "1 reply" },
        ],
      },
    ],
  ])("draws %#", (discussions, strip) => {
    // Ben's post is newer than Ana's in the last case (both answered).
    const dated = discussions.map((d, i) => ({ ...d, createdAt: at(-20 + i * 5) }));
    expect(chatView(base(dated)).strip).toEqual(strip);
  });
});
