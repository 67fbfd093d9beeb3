import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BackendError } from "../../shared/backendErrors";
import type { Play } from "../../shared/playRules";
import type { ParsedPresence } from "../../shared/roomChannel";
import type { RoomMember } from "../../shared/seatModel";
import type { AppCommand } from "../../shared/snapshot";
import type { StatusDiscussion, StuckThread, ThreadsApi } from "../../shared/threads/threadsApi";
import { AppEngine } from "./appEngine";
import type { EngineDeps } from "./engineDeps";
import { fakeFacade, profile, type FakeFacade } from "../../testing/fakeFacade";
import { focusedMinutes } from "./focusSession";
import { QUICK_REPLY_TEXTS, UndoLedger } from "./quickReplies";

const NOW = Date.parse("2026-03-02T10:00:00Z");
const ROOM = { id: "r-1", name: "Studio", seatCount: 6, chatMuted: false };
const MIN = 60_000;

function member(overrides: Partial<RoomMember>): RoomMember {
  return {
    userId: "u-2",
    name: "Bo",
    avatarId: 2,
    seat: 1,
    isMe: false,
    status: "seated",
    visitId: "v-2",
    awaySince: null,
    hiddenScope: null,
    pose: "working",
    workingOn: null,
    stuckWith: null,
    celebrating: null,
    visitJoinedAt: null,
    profession: null,
    timeZone: null,
    pet: null,
    ...overrides,
  };
}
const seatedMe = () => member({ userId: "u-1", name: "Dana", seat: 0, isMe: true, visitId: "v-1" });

const post = (
  postId: string,
  authorId: string,
  createdAt: string,
  over: Partial<StatusDiscussion> = {},
): StatusDiscussion => ({
  postId,
  roomId: ROOM.id,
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
const thread = (id: string, userId: string, over: Partial<StuckThread> = {}): StuckThread => ({
  id,
  roomId: ROOM.id,
  userId,
  stuckSince: "2026-03-02T09:00:00Z",
  solvedAt: null,
  closedAt: null,
  ...over,
});

const flush = async () => {
  for (let i = 0; i < 30; i += 1) await Promise.resolve();
};

let fake: FakeFacade;
let engine: AppEngine;
let members: RoomMember[];
let discussions: StatusDiscussion[];
let threads: StuckThread[];
let threadsApi: ThreadsApi;
let trayTitles: string[];
let shown: number;

async function start(extra: Partial<EngineDeps> = {}) {
  fake.auto.getSession ??= () => ({ userId: "u-1" });
  fake.auto.getMe ??= () => profile({ roomId: ROOM.id, checkedInToday: true });
  fake.auto.getMyRoom ??= () => ROOM;
  fake.auto.getRoomMembers ??= () => members.map((m) => ({ ...m }));
  fake.auto.getDoneToday ??= () => [];
  fake.auto.getLooks ??= () => ({});
  fake.auto.getMyRooms ??= () => [];
  fake.auto.heartbeat ??= () => ({ visitOpen: true });
  fake.auto.listMessages ??= () => [];
  fake.auto.getOnIt ??= () => [];
  fake.auto.sendPlay ??= () => true;
  engine = new AppEngine({
    backend: fake.facade,
    shell: { setTrayTitle: async (t) => void trayTitles.push(t), showMain: async () => void (shown += 1) },
    threads: threadsApi,
    scheduler: { register: () => () => {} },
    now: () => Date.now(),
    timeZone: () => "Europe/Berlin",
    lookStore: { read: () => null, write: () => {} },
    ...extra,
  });
  await engine.start();
  await flush();
  expect(engine.getSnapshot().auth).toBe("signed_in");
}

const snap = () => engine.getSnapshot();
const dispatch = async (command: AppCommand) => {
  await engine.dispatch(command);
  await flush();
};
const channel = () => fake.channels.at(-1)!;
const presence = (entries: ParsedPresence) => channel().handlers.onPresence(entries);
const focusOf = (userId: string, started: number, until: number | null) => ({
  userId,
  visitId: `v-${userId}`,
  state: "seated" as const,
  focus: { started: new Date(started).toISOString(), until: until === null ? null : new Date(until).toISOString() },
});

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
  fake = fakeFacade();
  members = [seatedMe(), member({})];
  discussions = [];
  threads = [];
  trayTitles = [];
  shown = 0;
  threadsApi = {
    getDiscussions: vi.fn(async () => discussions.map((d) => ({ ...d }))),
    listStuckThreads: vi.fn(async () => threads.map((t) => ({ ...t }))),
    sendStuckMessage: vi.fn(async () => ({})),
    sendReply: vi.fn(async () => {}),
  } as unknown as ThreadsApi;
});

afterEach(() => {
  engine?.stop();
  vi.useRealTimers();
});

describe("undo ledger", () => {
  it("keeps at most twenty entries, dropping the oldest; re-adding an id makes it the newest", () => {
    const ledger = new UndoLedger();
    for (let i = 1; i <= 21; i += 1) ledger.add(`q-${i}`, { kind: "wave", userId: "u-2", actionId: `a-${i}` });
    expect(ledger.size).toBe(20);
    expect(ledger.get("q-1")).toBeUndefined();
    ledger.add("q-2", { kind: "wave", userId: "u-2", actionId: "again" });
    ledger.add("q-22", { kind: "wave", userId: "u-2", actionId: "a-22" });
    expect(ledger.get("q-2")).toMatchObject({ actionId: "again" });
    expect(ledger.get("q-3")).toBeUndefined();
  });

  it("an undo of an unknown or pushed-out request says it is too late, with an empty user id", async () => {
    await start();
    fake.auto.replyWave = () => "act";
    for (let i = 0; i <= 20; i += 1) await dispatch({ type: "wave", userId: "u-2", requestId: `w-${i}` });
    for (const requestId of ["nope", "w-0"]) {
      await dispatch({ type: "undo_reply", requestId });
      expect(snap().overlayResult).toEqual({
        requestId,
        kind: "undo",
        userId: "",
        ok: false,
        message: QUICK_REPLY_TEXTS.tooLate,
      });
    }
    expect(fake.count("undoReplyAction")).toBe(0);
    fake.auto.undoReplyAction = () => undefined;
    await dispatch({ type: "undo_reply", requestId: "w-1" });
    expect(snap().overlayResult).toEqual({ requestId: "w-1", kind: "undo", userId: "u-2", ok: true });
    expect(fake.calls.get("undoReplyAction")!.map((p) => p.args)).toEqual([["act"]]);
  });
});

describe("cheer", () => {
  it("toggles the newest celebration, keeps cheeredUsers and the revision, and undo toggles it back", async () => {
    discussions = [
      post("old", "u-2", "2026-03-02T08:00:00Z"),
      post("bad-time", "u-2", "not a time"),
      post("new", "u-2", "2026-03-02T09:00:00Z"),
      post("status", "u-2", "2026-03-02T09:30:00Z", { systemEvent: "stuck" }),
      post("elsewhere", "u-2", "2026-03-02T09:40:00Z", { roomId: "r-9" }),
    ];
    await start();
    let on = false;
    fake.auto.replyCheer = () => (on = !on);
    await dispatch({ type: "cheer", userId: "u-2", requestId: "c-1" });
    expect(fake.calls.get("replyCheer")!.map((p) => p.args)).toEqual([["new"]]);
    expect(snap()).toMatchObject({ cheeredUsers: ["u-2"], discussionsRev: 1, error: null });
    expect(snap().overlayResult).toEqual({ requestId: "c-1", kind: "cheer", userId: "u-2", ok: true, cheered: true });

    // Cheering again turns it off.
    await dispatch({ type: "cheer", userId: "u-2", requestId: "c-2" });
    expect(snap()).toMatchObject({ cheeredUsers: [], discussionsRev: 2 });
    expect(snap().overlayResult).toMatchObject({ requestId: "c-2", ok: true, cheered: false });

    await dispatch({ type: "undo_reply", requestId: "c-2" });
    expect(snap().overlayResult).toEqual({ requestId: "c-2", kind: "undo", userId: "u-2", ok: true, cheered: true });
    expect(snap()).toMatchObject({ cheeredUsers: ["u-2"], discussionsRev: 3 });
    await dispatch({ type: "undo_reply", requestId: "c-2" });
    expect(snap().overlayResult).toMatchObject({ ok: false, message: QUICK_REPLY_TEXTS.tooLate });
  });

  it.each([
    [
      "no celebration",
      (): void => void (discussions = [post("s", "u-2", "2026-03-02T09:00:00Z", { systemEvent: null })]),
      QUICK_REPLY_TEXTS.nothingToCheer,
    ],
    [
      "no threads client",
      (): void => void (threadsApi = undefined as unknown as ThreadsApi),
      QUICK_REPLY_TEXTS.notAvailable,
    ],
  ])("fails without touching the engine's error: %s", async (_name, arrange, message) => {
    arrange();
    await start();
    await dispatch({ type: "cheer", userId: "u-2", requestId: "c-1" });
    expect(snap().overlayResult).toEqual({ requestId: "c-1", kind: "cheer", userId: "u-2", ok: false, message });
    expect(snap()).toMatchObject({ error: null, busy: false, cheeredUsers: [] });
  });

  it("a backend failure reports its text and leaves no undo entry", async () => {
    discussions = [post("p", "u-2", "2026-03-02T09:00:00Z")];
    await start();
    fake.auto.replyCheer = () => {
      throw new BackendError("not_seated", "Sit down first to reply.");
    };
    await dispatch({ type: "cheer", userId: "u-2", requestId: "c-1" });
    expect(snap().overlayResult).toMatchObject({ ok: false, message: "Sit down first to reply." });
    await dispatch({ type: "undo_reply", requestId: "c-1" });
    expect(snap().overlayResult).toMatchObject({ ok: false, message: QUICK_REPLY_TEXTS.tooLate });
  });
});

describe("on it, wave and replies", () => {
  it("on it without an open thread opens the person at their stuck chat and says so", async () => {
    threads = [
      thread("t-solved", "u-2", { solvedAt: "2026-03-02T09:30:00Z" }),
      thread("t-other-room", "u-2", { roomId: "r-9" }),
    ];
    await start();
    const raised: Array<{ type: string; detail: unknown }> = [];
    const listen = (e: Event) => raised.push({ type: e.type, detail: (e as CustomEvent).detail });
    window.addEventListener("qm:open-person", listen);
    const before = shown;
    await dispatch({ type: "on_it", userId: "u-2", requestId: "o-1" });
    window.removeEventListener("qm:open-person", listen);
    expect(snap().overlayResult).toEqual({
      requestId: "o-1",
      kind: "on_it",
      userId: "u-2",
      ok: false,
      message: QUICK_REPLY_TEXTS.openStuckChat,
    });
    expect(shown).toBe(before + 1);
    expect(raised).toEqual([
      { type: "qm:open-person", detail: expect.objectContaining({ userId: "u-2", view: "stuck" }) },
    ]);
    expect(fake.count("replyOnIt")).toBe(0);
  });

  it("on it replies on the open thread, reloads the on-it map, and its undo reloads it again", async () => {
    threads = [thread("t-1", "u-2"), thread("t-closed", "u-2", { closedAt: "2026-03-02T09:10:00Z" })];
    await start();
    fake.auto.replyOnIt = () => "act-1";
    fake.auto.getOnIt = () => [
      { threadId: "t-1", userId: "u-1", name: "Dana", createdAt: "" },
      { threadId: "t-1", userId: "u-3", name: "Cy", createdAt: "" },
    ];
    const loads = fake.count("getOnIt");
    await dispatch({ type: "on_it", userId: "u-2", requestId: "o-1" });
    expect(fake.calls.get("replyOnIt")!.map((p) => p.args)).toEqual([["t-1"]]);
    expect(fake.calls.get("getOnIt")!.at(-1)!.args).toEqual([["t-1"]]);
    expect(snap().onIt).toEqual({
      "t-1": [
        { userId: "u-1", name: "Dana" },
        { userId: "u-3", name: "Cy" },
      ],
    });
    expect(snap().overlayResult).toEqual({ requestId: "o-1", kind: "on_it", userId: "u-2", ok: true });
    fake.auto.undoReplyAction = () => undefined;
    fake.auto.getOnIt = () => [];
    await dispatch({ type: "undo_reply", requestId: "o-1" });
    expect(fake.calls.get("undoReplyAction")!.map((p) => p.args)).toEqual([["act-1"]]);
    expect(snap().onIt).toEqual({});
    expect(fake.count("getOnIt")).toBe(loads + 2);
  });

  it("a failed on-it reload keeps the map and stays quiet", async () => {
    threads = [thread("t-1", "u-2")];
    fake.auto.getOnIt = () => [{ threadId: "t-1", userId: "u-3", name: "Cy", createdAt: "" }];
    await start();
    expect(snap().onIt).toEqual({ "t-1": [{ userId: "u-3", name: "Cy" }] });
    fake.auto.getOnIt = () => {
      throw new BackendError("network", "offline");
    };
    channel().handlers.onMessage({
      id: "m-1",
      roomId: ROOM.id,
      authorId: "u-3",
      kind: "system",
      systemEvent: "on_it",
      body: "Bo",
      createdAt: "2026-03-02T10:00:00Z",
    } as never);
    await flush();
    expect(snap()).toMatchObject({ onIt: { "t-1": [{ userId: "u-3", name: "Cy" }] }, error: null });
  });

  it("send_reply finds the stuck thread or the newest discussion, or says there is nothing", async () => {
    threads = [thread("t-1", "u-2")];
    discussions = [
      post("p-old", "u-2", "2026-03-02T08:00:00Z", { systemEvent: null }),
      post("p-new", "u-2", "2026-03-02T09:00:00Z", { systemEvent: "stuck" }),
    ];
    await start();
    await dispatch({ type: "send_reply", userId: "u-2", target: "stuck", text: "Want to pair?", requestId: "r-1" });
    expect(threadsApi.sendStuckMessage).toHaveBeenCalledWith("t-1", "Want to pair?");
    await dispatch({ type: "send_reply", userId: "u-2", target: "status", text: "Congrats!", requestId: "r-2" });
    expect(threadsApi.sendReply).toHaveBeenCalledWith("p-new", "Congrats!");
    expect(snap()).toMatchObject({ discussionsRev: 2, overlayResult: { requestId: "r-2", kind: "reply", ok: true } });
    await dispatch({ type: "send_reply", userId: "u-3", target: "stuck", text: "x", requestId: "r-3" });
    expect(snap().overlayResult).toMatchObject({ ok: false, message: QUICK_REPLY_TEXTS.noStuckThread });
    await dispatch({ type: "send_reply", userId: "u-3", target: "status", text: "x", requestId: "r-4" });
    expect(snap().overlayResult).toMatchObject({ ok: false, message: QUICK_REPLY_TEXTS.nothingToReply });
  });

  it("send_chat_reply posts to the chat and marks it read; without a desk it asks to sit down", async () => {
    await start();
    fake.auto.sendMessage = (id, body, roomId) => ({
      id,
      roomId,
      authorId: "u-1",
      kind: "chat",
      systemEvent: null,
      body,
      createdAt: "2026-03-02T10:00:00Z",
      status: "sent",
    });
    fake.auto.markChatRead = () => undefined;
    await dispatch({ type: "send_chat_reply", userId: "u-2", text: " hi there ", requestId: "m-1" });
    expect(snap().overlayResult).toEqual({ requestId: "m-1", kind: "reply", userId: "u-2", ok: true });
    expect(snap().chat.items.at(-1)).toMatchObject({ body: "hi there" });
    expect(fake.count("markChatRead")).toBe(1);

    fake.auto.sendMessage = () => {
      throw new BackendError("network", "You're offline.");
    };
    await dispatch({ type: "send_chat_reply", userId: "u-2", text: "again", requestId: "m-2" });
    expect(snap().overlayResult).toMatchObject({ requestId: "m-2", ok: false, message: "You're offline." });
    await dispatch({ type: "send_chat_reply", userId: "u-2", text: "x".repeat(501), requestId: "m-3" });
    expect(snap().overlayResult).toMatchObject({
      requestId: "m-3",
      ok: false,
      message: expect.stringContaining("500"),
    });

    members = [member({})];
    await dispatch({ type: "refresh_room" });
    await dispatch({ type: "send_chat_reply", userId: "u-2", text: "hey", requestId: "m-4" });
    expect(snap().overlayResult).toMatchObject({ requestId: "m-4", ok: false, message: QUICK_REPLY_TEXTS.sitDown });
  });

  it("an answer that lands after sign-out is dropped", async () => {
    await start();
    void engine.dispatch({ type: "wave", userId: "u-2", requestId: "w-1" });
    await flush();
    fake.emitAuth(null, "SIGNED_OUT");
    fake.next("replyWave").resolve("act");
    await flush();
    expect(snap().overlayResult).toBeNull();
  });
});

describe("focus", () => {
  it("a 25-minute session extended once ends by the timer at 10:30 with the focused minutes", async () => {
    await start();
    await dispatch({ type: "start_focus", length: 25 });
    expect(snap().myFocus).toEqual({ started: "2026-03-02T10:00:00.000Z", until: "2026-03-02T10:25:00.000Z" });
    expect(snap().focusing["u-1"]).toBeDefined();
    expect(channel().tracked.at(-1)).toMatchObject({ focus: snap().myFocus });
    await dispatch({ type: "extend_focus" });
    expect(snap().myFocus?.until).toBe("2026-03-02T10:30:00.000Z");
    await vi.advanceTimersByTimeAsync(29 * MIN);
    expect(snap().myFocus).not.toBeNull();
    expect(trayTitles.at(-1)).toContain("1:00");
    await vi.advanceTimersByTimeAsync(MIN);
    expect(snap()).toMatchObject({ myFocus: null, notice: "Focused 30 min" });
    expect(channel().tracked.at(-1)).toMatchObject({ focus: null });
    expect(vi.getTimerCount()).toBeLessThan(10);
  });

  it("stopping early reports the minutes actually focused", async () => {
    await start();
    await dispatch({ type: "start_focus", length: 50 });
    await vi.advanceTimersByTimeAsync(12 * MIN + 20_000);
    await dispatch({ type: "end_focus" });
    expect(snap()).toMatchObject({ myFocus: null, notice: "Focused 12 min" });
  });

  it.each([
    ["early stop", { started: "2026-03-02T10:00:00Z", until: "2026-03-02T10:50:00Z" }, NOW + 7 * MIN, 7],
    [
      "a late tick counts only to the planned end",
      { started: "2026-03-02T10:00:00Z", until: "2026-03-02T10:25:00Z" },
      NOW + 90 * MIN,
      25,
    ],
    ["at least one minute", { started: "2026-03-02T10:00:00Z", until: null }, NOW + 10_000, 1],
    ["rounded to nearest", { started: "2026-03-02T10:00:00Z", until: null }, NOW + 4 * MIN + 31_000, 5],
  ])("focused minutes: %s", (_name, session, now, minutes) => {
    expect(focusedMinutes(session, now)).toBe(minutes);
  });

  it("needs the confirmed seat; a running session is not replaced; extending an open-ended one does nothing", async () => {
    members = [{ ...seatedMe(), status: "away", awaySince: "2026-03-02T09:59:00Z" }, member({})];
    await start();
    await dispatch({ type: "start_focus", length: 25 });
    expect(snap()).toMatchObject({ myFocus: null, error: "Sit down to focus." });
    members = [seatedMe(), member({})];
    await dispatch({ type: "refresh_room" });
    await dispatch({ type: "start_focus", length: 0 });
    expect(snap().myFocus).toEqual({ started: "2026-03-02T10:00:00.000Z", until: null });
    await dispatch({ type: "start_focus", length: 25 });
    await dispatch({ type: "extend_focus" });
    expect(snap().myFocus?.until).toBeNull();
  });

  it("join_focus without a user joins the session that ends last; an open-ended one wins", async () => {
    members = [seatedMe(), member({}), member({ userId: "u-3", seat: 2 }), member({ userId: "u-4", seat: 3 })];
    await start();
    presence({
      "u-2": focusOf("u-2", NOW - 5 * MIN, NOW + 20 * MIN),
      "u-3": focusOf("u-3", NOW - 5 * MIN, NOW + 40 * MIN),
      "u-4": focusOf("u-4", NOW - 60 * MIN, NOW - MIN),
    });
    await dispatch({ type: "join_focus" });
    expect(snap().myFocus).toEqual({
      started: new Date(NOW).toISOString(),
      until: new Date(NOW + 40 * MIN).toISOString(),
    });
    await dispatch({ type: "end_focus" });

    presence({ "u-2": focusOf("u-2", NOW - 5 * MIN, NOW + 20 * MIN), "u-3": focusOf("u-3", NOW - 5 * MIN, null) });
    await dispatch({ type: "join_focus" });
    expect(snap().myFocus?.until).toBeNull();
    await dispatch({ type: "end_focus" });
    await dispatch({ type: "join_focus", userId: "u-2" });
    expect(snap().myFocus?.until).toBe(new Date(NOW + 20 * MIN).toISOString());
  });

  it("a refresh that finds the user standing ends the session quietly and stops the tick", async () => {
    await start();
    await dispatch({ type: "start_focus", length: 25 });
    members = [member({})];
    await dispatch({ type: "refresh_room" });
    expect(snap()).toMatchObject({ myFocus: null, notice: null });
    const titles = trayTitles.length;
    await vi.advanceTimersByTimeAsync(30 * MIN);
    expect(trayTitles.length).toBe(titles);
    expect(snap().notice).toBeNull();
  });
});

describe("play", () => {
  const incoming = (over: Partial<Play> = {}): Play => ({
    kind: "poke",
    from: "u-2",
    to: "u-1",
    at: new Date(Date.now()).toISOString(),
    ...over,
  });

  it("pokes once a minute per person and shows when the next one is possible", async () => {
    await start();
    await dispatch({ type: "poke", to: "u-2" });
    expect(fake.calls.get("sendPlay")!.map((p) => p.args)).toEqual([
      [{ p_kind: "poke", p_to: "u-2", p_outcome: null }],
    ]);
    expect(snap().plays).toEqual([{ id: 1, kind: "poke", from: "u-1", to: "u-2", outcome: null, at: NOW }]);
    expect(snap().pokeReady).toEqual({ "u-2": NOW + MIN });
    vi.setSystemTime(NOW + 30_000);
    await dispatch({ type: "poke", to: "u-2" });
    expect(fake.count("sendPlay")).toBe(1);
    vi.setSystemTime(NOW + MIN);
    await dispatch({ type: "poke", to: "u-2" });
    expect(fake.count("sendPlay")).toBe(2);
    // The first poke is long gone from the plays shown.
    expect(snap().plays.map((p) => p.id)).toEqual([2]);
  });

  it.each([
    ["the user", { to: "u-1" }],
    ["someone not seated", { to: "u-5" }],
    ["someone hidden", { to: "u-3" }],
    ["someone focusing", { to: "u-4" }],
  ])("never plays with %s", async (_name, { to }) => {
    members = [
      seatedMe(),
      member({ userId: "u-5", status: "away", awaySince: "2026-03-02T09:59:00Z" }),
      member({ userId: "u-3", hiddenScope: "person" }),
      member({ userId: "u-4" }),
    ];
    await start();
    presence({ "u-4": focusOf("u-4", NOW - MIN, NOW + MIN) });
    await dispatch({ type: "poke", to });
    await dispatch({ type: "throw_ball", to });
    expect(fake.count("sendPlay")).toBe(0);
    expect(snap().plays).toEqual([]);
  });

  it("balls wait two seconds between throws, hits and misses alike; a failed send still shows", async () => {
    await start();
    fake.auto.sendPlay = () => false;
    await dispatch({ type: "throw_ball", to: "u-2" });
    await dispatch({ type: "throw_miss", land: { x: 0.4, y: 2 } });
    vi.setSystemTime(NOW + 2_000);
    await dispatch({ type: "throw_miss", land: { x: 0.4, y: 2 } });
    expect(fake.calls.get("sendPlay")!.map((p) => p.args[0])).toEqual([
      { p_kind: "ball", p_to: "u-2", p_outcome: "hit" },
      { p_kind: "ball", p_to: null, p_outcome: "miss", p_land_x: 0.4, p_land_y: 1 },
    ]);
    expect(snap().plays.map((p) => [p.kind, p.outcome, p.to])).toEqual([
      ["ball", "hit", "u-2"],
      ["ball", "miss", null],
    ]);
  });

  it("no play while the user focuses", async () => {
    await start();
    await dispatch({ type: "start_focus", length: 25 });
    await dispatch({ type: "poke", to: "u-2" });
    await dispatch({ type: "throw_miss", land: { x: 0, y: 0 } });
    expect(fake.count("sendPlay")).toBe(0);
  });

  it("accepts an incoming poke and stamps it with the local time; refuses one from a focusing or hidden sender", async () => {
    members = [seatedMe(), member({}), member({ userId: "u-3", hiddenScope: "person" }), member({ userId: "u-4" })];
    await start();
    presence({ "u-4": focusOf("u-4", NOW - MIN, NOW + 10 * MIN) });
    channel().handlers.onPlay(incoming({ from: "u-4" }));
    channel().handlers.onPlay(incoming({ from: "u-3" }));
    expect(snap().plays).toEqual([]);
    channel().handlers.onPlay(incoming({ at: new Date(NOW - 20_000).toISOString() }));
    expect(snap().plays).toEqual([{ id: 1, kind: "poke", from: "u-2", to: "u-1", outcome: null, at: NOW }]);
    // A second poke from the same sender within 30 s is dropped; a ball is not.
    channel().handlers.onPlay(incoming());
    channel().handlers.onPlay(incoming({ kind: "ball", outcome: "hit" }));
    expect(snap().plays.map((p) => p.kind)).toEqual(["poke", "ball"]);
  });

  it("refuses incoming plays while the user focuses", async () => {
    await start();
    await dispatch({ type: "start_focus", length: 25 });
    channel().handlers.onPlay(incoming());
    expect(snap().plays).toEqual([]);
  });
});
