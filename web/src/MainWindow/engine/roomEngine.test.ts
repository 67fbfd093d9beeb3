import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BackendError, BACKEND_ERROR_TEXTS } from "../../shared/backendErrors";
import type { SystemEvent } from "../../shared/bridge";
import type { ParsedPresence } from "../../shared/roomChannel";
import type { RoomMember } from "../../shared/seatModel";
import type { AppCommand, DoneLine } from "../../shared/snapshot";
import { AppEngine } from "./appEngine";
import { DESK_TEXTS, OPTIMISTIC_FAILURE_TEXTS } from "./deskCommands";
import { memoryOverlayStore, type EngineDeps } from "./engineDeps";
import { fakeFacade, profile, type FakeFacade } from "../../testing/fakeFacade";

const NOW = Date.parse("2026-03-02T10:00:00Z");
const ROOM = { id: "r-1", name: "Studio", seatCount: 6, chatMuted: false };

function member(overrides: Partial<RoomMember>): RoomMember {
  return {
    userId: "u-2",
    name: "Bo",
    avatarId: 2,
    seat: 1,
    isMe: false,
    status: "out",
    visitId: null,
    awaySince: null,
    hiddenScope: null,
    pose: null,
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

const me = (overrides: Partial<RoomMember> = {}) =>
  member({ userId: "u-1", name: "Dana", seat: 0, isMe: true, ...overrides });
const seatedMe = (overrides: Partial<RoomMember> = {}) =>
  me({
    status: "seated",
    visitId: "v-1",
    pose: "working",
    workingOn: "Drafting the plan",
    visitJoinedAt: "2026-03-02T09:00:00Z",
    ...overrides,
  });
const awayMe = () => seatedMe({ status: "away", awaySince: "2026-03-02T09:55:00Z" });

function saved(id: string, text: unknown): DoneLine {
  const line = { id, text: String(text), doneAt: new Date(NOW).toISOString() };
  doneLines.push(line);
  return line;
}

const flush = async () => {
  for (let i = 0; i < 30; i += 1) await Promise.resolve();
};

let fake: FakeFacade;
let engine: AppEngine;
let members: RoomMember[];
let systemEvent: (event: SystemEvent) => void;
let idle: number;
let quitReady: ReturnType<typeof vi.fn>;
let track: ReturnType<typeof vi.fn>;
let debugLines: string[];
/** The backend's done list; saved lines land here. */
let doneLines: DoneLine[];

async function start(extra: Partial<EngineDeps> = {}, opts: { checkedIn?: boolean } = {}) {
  fake.auto.getSession ??= () => ({ userId: "u-1" });
  fake.auto.getMe ??= () => profile({ roomId: ROOM.id, checkedInToday: opts.checkedIn ?? true });
  fake.auto.getMyRoom ??= () => ROOM;
  fake.auto.getRoomMembers ??= () => members.map((m) => ({ ...m }));
  fake.auto.getDoneToday ??= () => doneLines.map((line) => ({ ...line }));
  fake.auto.getLooks ??= () => ({});
  fake.auto.getMyRooms ??= () => [];
  fake.auto.heartbeat ??= () => ({ visitOpen: true });
  fake.auto.setAway ??= () => undefined;
  engine = new AppEngine({
    backend: fake.facade,
    shell: {
      setTrayTitle: async () => {},
      showMain: async () => {},
      onSystemEvent: (callback) => ((systemEvent = callback), () => {}),
      idleSeconds: async () => idle,
      quitReady: quitReady as unknown as () => Promise<void>,
      debugLog: (line) => void debugLines.push(line),
    },
    analytics: { track: track as never, identify: () => {}, reset: () => {} },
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
const dispatch = (command: AppCommand) => engine.dispatch(command);
const channel = () => fake.channels.at(-1)!;
const presence = (entries: ParsedPresence) => channel().handlers.onPresence(entries);

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
  fake = fakeFacade();
  members = [me(), member({})];
  idle = 0;
  quitReady = vi.fn(async () => {});
  track = vi.fn();
  debugLines = [];
  doneLines = [];
});

afterEach(() => {
  engine?.stop();
  vi.useRealTimers();
});

describe("room refresh", () => {
  it("loads the room, its members by seat, the done list and the rooms list, and opens the channel once", async () => {
    members = [member({ seat: 2 }), me()];
    fake.auto.getDoneToday = () => [{ id: "d-1", text: "Wrote tests", doneAt: "2026-03-02T08:00:00Z" }];
    await start();
    expect(snap().room).toMatchObject({ id: "r-1", name: "Studio" });
    expect(snap().doneToday.map((l) => l.text)).toEqual(["Wrote tests"]);
    expect(fake.channels.map((c) => c.roomId)).toEqual(["r-1"]);
    await dispatch({ type: "refresh_room" });
    expect(fake.channels).toHaveLength(1);
    expect(snap().connection).toBe("connecting");
  });

  it("runs one refresh at a time: a second waits for the first to settle", async () => {
    await start();
    delete fake.auto.getMe;
    const before = fake.count("getMe");
    void dispatch({ type: "refresh_room" });
    void dispatch({ type: "refresh_room" });
    await flush();
    expect(fake.count("getMe")).toBe(before + 1);
    fake.next("getMe").resolve(profile({ roomId: ROOM.id }));
    await flush();
    expect(fake.count("getMe")).toBe(before + 2);
    fake.next("getMe").resolve(profile({ roomId: ROOM.id }));
    await flush();
    expect(fake.count("getMe")).toBe(before + 2);
  });

  it("a profile without a room clears the room and closes the channel", async () => {
    await start();
    fake.auto.getMe = () => profile({ roomId: null });
    await dispatch({ type: "refresh_room" });
    expect([snap().room, snap().buddies, channel().closed, snap().connection]).toEqual([null, [], true, "idle"]);
  });

  it("fetches looks only for people not fetched in five minutes or whose avatar changed", async () => {
    await start();
    expect(fake.calls.get("getLooks")![0]!.args[0]).toEqual(["u-1", "u-2"]);
    await dispatch({ type: "refresh_room" });
    expect(fake.count("getLooks")).toBe(1);
    members = [me(), member({ avatarId: 7 })];
    await dispatch({ type: "refresh_room" });
    expect(fake.calls.get("getLooks")![1]!.args[0]).toEqual(["u-2"]);
    vi.setSystemTime(NOW + 300_000);
    await dispatch({ type: "refresh_room" });
    expect(fake.calls.get("getLooks")![2]!.args[0]).toEqual(["u-1", "u-2"]);
  });

  it("an account gone during a refresh ends the session", async () => {
    await start();
    fake.auto.getRoomMembers = () => {
      throw new BackendError("account_gone", BACKEND_ERROR_TEXTS.account_gone);
    };
    await dispatch({ type: "refresh_room" });
    expect([snap().auth, snap().error]).toEqual(["signed_out", BACKEND_ERROR_TEXTS.account_gone]);
    expect(channel().closed).toBe(true);
  });
});

describe("room channel", () => {
  it("reopens after 1, 2 and 5 s when it keeps closing, and after 1 s again once it was subscribed", async () => {
    await start();
    const reopenedAfter = async (ms: number) => {
      const count = fake.channels.length;
      channel().handlers.onStatus("CLOSED");
      await vi.advanceTimersByTimeAsync(ms - 1);
      expect(fake.channels).toHaveLength(count);
      await vi.advanceTimersByTimeAsync(1);
      expect(fake.channels).toHaveLength(count + 1);
    };
    await reopenedAfter(1_000);
    await reopenedAfter(2_000);
    await reopenedAfter(5_000);
    channel().handlers.onStatus("SUBSCRIBED");
    expect(snap().connection).toBe("SUBSCRIBED");
    await reopenedAfter(1_000);
  });

  it("a pending reopen does nothing once the room changed, and the old channel's events are ignored", async () => {
    await start();
    const old = channel();
    old.handlers.onStatus("CLOSED");
    fake.auto.getMe = () => profile({ roomId: "r-2" });
    fake.auto.getMyRoom = () => ({ ...ROOM, id: "r-2" });
    await dispatch({ type: "refresh_room" });
    expect(fake.channels.map((c) => c.roomId)).toEqual(["r-1", "r-2"]);
    await vi.advanceTimersByTimeAsync(30_000);
    expect(fake.channels).toHaveLength(2);
    old.handlers.onStatus("SUBSCRIBED");
    expect(snap().connection).toBe("connecting");
  });

  it("subscribing refreshes the room; a members change refreshes it too", async () => {
    await start();
    const before = fake.count("getMe");
    channel().handlers.onStatus("SUBSCRIBED");
    await flush();
    channel().handlers.onStatus("SUBSCRIBED");
    await flush();
    expect(fake.count("getMe")).toBe(before + 1);
    channel().handlers.onMembersChanged();
    await flush();
    expect(fake.count("getMe")).toBe(before + 2);
  });

  it("presence: a burst costs one refresh 300 ms after the last change; a focus-only change publishes without one", async () => {
    await start();
    const before = fake.count("getMe");
    const bo = { userId: "u-2", visitId: "v-9", state: "seated" as const };
    presence({ "u-2": bo });
    await vi.advanceTimersByTimeAsync(200);
    presence({ "u-2": { ...bo, state: "away" } });
    await vi.advanceTimersByTimeAsync(299);
    expect(fake.count("getMe")).toBe(before);
    await vi.advanceTimersByTimeAsync(1);
    expect(fake.count("getMe")).toBe(before + 1);

    const focus = { started: new Date(NOW).toISOString(), until: new Date(NOW + 25 * 60_000).toISOString() };
    members = [me(), member({ status: "away", visitId: "v-9", awaySince: new Date(NOW).toISOString() })];
    await dispatch({ type: "refresh_room" });
    const published = vi.fn();
    engine.subscribe(published);
    const refreshes = fake.count("getMe");
    presence({ "u-2": { ...bo, state: "away", focus } });
    await vi.advanceTimersByTimeAsync(1_000);
    expect(published).toHaveBeenCalledTimes(1);
    expect(snap().focusing["u-2"]).toEqual(focus);
    expect(fake.count("getMe")).toBe(refreshes);
  });
});

describe("optimistic desk commands", () => {
  it("sitting down shows seated at once, pending after 400 ms, still trying after 12 s; a second sit-down is ignored", async () => {
    await start();
    void dispatch({ type: "sit_down" });
    expect(snap()).toMatchObject({ mySeat: "seated", pending: null, stillTrying: false });
    expect(snap().buddies.find((b) => b.isMe)).toBeDefined();
    await vi.advanceTimersByTimeAsync(400);
    expect(snap().pending).toBe("sit_down");
    await dispatch({ type: "sit_down" });
    expect(fake.count("sitDown")).toBe(1);
    await vi.advanceTimersByTimeAsync(11_600);
    expect(snap().stillTrying).toBe(true);

    members = [seatedMe(), member({})];
    fake.next("sitDown").resolve({ visitId: "v-1", needsCheckIn: false });
    await flush();
    expect(snap()).toMatchObject({ mySeat: "seated", pending: null, stillTrying: false, error: null });
    expect(channel().tracked.at(-1)).toMatchObject({ visit_id: "v-1", state: "seated" });
    expect(track).toHaveBeenCalledWith("sat_down", { crew_size: 2, people_present: 0, room_style: "greenhouse" });
  });

  it.each([
    [
      "a network failure gets the command's text",
      new BackendError("network", BACKEND_ERROR_TEXTS.network),
      OPTIMISTIC_FAILURE_TEXTS.sit_down,
    ],
    [
      "another failure keeps its own text",
      new BackendError("desks_full", "All the desks are taken."),
      "All the desks are taken.",
    ],
  ])("a failed sit-down is taken back: %s", async (_, failure, text) => {
    await start();
    const run = dispatch({ type: "sit_down" });
    fake.next("sitDown").reject(failure);
    await run;
    expect(snap()).toMatchObject({ mySeat: "out", error: text, pending: null });
  });

  it.each([
    ["status without a desk", { type: "raise_hand", text: "css" }, () => [me()], DESK_TEXTS.sitDownFirst],
    [
      "status before checking in",
      { type: "set_pose", pose: "celebrating" },
      () => [seatedMe()],
      DESK_TEXTS.checkInFirst,
    ],
    [
      "empty working text",
      { type: "set_pose", pose: "working", text: "  " },
      () => [seatedMe()],
      DESK_TEXTS.writeWorkingOn,
    ],
    [
      "too long a text",
      { type: "set_pose", pose: "need_hand", text: "x".repeat(81) },
      () => [seatedMe()],
      DESK_TEXTS.tooLong,
    ],
  ] as const)("refuses %s without calling the backend", async (_, command, who, text) => {
    members = who();
    await start({}, { checkedIn: command.type !== "set_pose" || command.pose !== "celebrating" });
    await dispatch(command as AppCommand);
    expect(snap().error).toBe(text);
    expect(fake.count("setPose")).toBe(0);
  });

  it("standing up leaves the room and reports the minutes at the desk", async () => {
    members = [seatedMe(), member({})];
    await start();
    fake.auto.leaveRoom = () => undefined;
    members = [me(), member({})];
    await dispatch({ type: "stand_up" });
    expect(track).toHaveBeenCalledWith("left_room", { minutes_at_desk: 60 });
    expect([snap().mySeat, channel().untracks]).toEqual(["out", 1]);
  });
});

describe("status, check-in and done lines", () => {
  const rename = async (from: string, to: string, done: number) => {
    members = [seatedMe({ workingOn: from }), member({})];
    await start();
    fake.auto.setPose = () => undefined;
    fake.auto.markDone = (text) => saved("d-new", text);
    if (done > 0) {
      for (let i = 0; i < done; i += 1) {
        fake.auto.markDone = (text) => saved(`d-${i}`, text);
        await dispatch({ type: "mark_done", text: `line ${i}` });
      }
      fake.auto.markDone = (text) => saved("d-new", text);
    }
    await dispatch({ type: "set_pose", pose: "working", text: to });
    await flush();
    return (fake.calls.get("markDone") ?? []).map((c) => c.args[0]).slice(done);
  };

  it.each([
    ["the same words in other case and spacing add no done line", "Drafting the plan", "  drafting   THE plan ", 0, []],
    ["different words add the old text as done", "Drafting the plan", "Reviewing", 0, ["Drafting the plan"]],
    ["nothing once 20 lines exist", "Drafting the plan", "Reviewing", 20, []],
  ])("%s", async (_, from, to, done, expected) => {
    expect(await rename(from, to, done)).toEqual(expected);
    expect(fake.calls.get("setPose")!.at(-1)!.args).toEqual(["working", to.trim()]);
  });

  it("marking done shows the line while it saves and says why when it cannot", async () => {
    await start();
    const run = dispatch({ type: "mark_done", text: " Shipped it " });
    expect(snap().doneToday).toEqual([expect.objectContaining({ text: "Shipped it", pending: true })]);
    fake.next("markDone").resolve(saved("d-1", "Shipped it"));
    await run;
    expect(snap().doneToday).toEqual([{ id: "d-1", text: "Shipped it", doneAt: new Date(NOW).toISOString() }]);

    for (const [failure, text] of [
      [new BackendError("rate_limited", "Slow down."), DESK_TEXTS.doneLimit],
      [new BackendError("network", BACKEND_ERROR_TEXTS.network), DESK_TEXTS.saveFailed],
    ] as const) {
      const next = dispatch({ type: "mark_done", text: "More" });
      fake.next("markDone").reject(failure);
      await next;
      expect([snap().error, snap().doneToday.length]).toEqual([text, 1]);
    }
    await dispatch({ type: "mark_done", text: "" });
    expect(snap().error).toBe(DESK_TEXTS.writeDone);
  });

  it("checking in saves the text, sets the pose and refreshes strictly; an empty text is refused", async () => {
    members = [seatedMe(), member({})];
    await start({}, { checkedIn: false });
    expect(snap().needsCheckIn).toBe(true);
    await dispatch({ type: "check_in", workingOn: "  " });
    expect([snap().error, fake.count("checkIn")]).toEqual([DESK_TEXTS.writeWorkingOn, 0]);
    fake.auto.checkIn = () => undefined;
    fake.auto.setPose = () => undefined;
    fake.auto.getMe = () => profile({ roomId: ROOM.id, checkedInToday: true });
    await dispatch({ type: "check_in", workingOn: " Slides ", pose: "need_hand" });
    expect(fake.calls.get("checkIn")![0]!.args).toEqual(["Slides"]);
    expect(fake.calls.get("setPose")![0]!.args).toEqual(["need_hand", "Slides"]);
    expect(track).toHaveBeenCalledWith("checked_in", { status: "working", first: true });
    expect(track).toHaveBeenCalledWith("status_updated", { type: "stuck" });
    expect([snap().needsCheckIn, snap().busy, snap().error]).toEqual([false, false, null]);
  });
});

describe("away and back", () => {
  it("idle for 900 s sets the user away; activity brings them back", async () => {
    members = [seatedMe(), member({})];
    await start();
    idle = 900;
    members = [awayMe(), member({})];
    await vi.advanceTimersByTimeAsync(30_000);
    expect(fake.calls.get("setAway")!.map((c) => c.args[0])).toEqual([true]);
    expect(track).toHaveBeenCalledWith("desktop_system_away", { reason: "idle" });
    expect(channel().untracks).toBe(1);
    idle = 3;
    members = [seatedMe(), member({})];
    vi.setSystemTime(Date.now() + 5 * 60_000);
    await vi.advanceTimersByTimeAsync(30_000);
    expect(fake.calls.get("setAway")!.map((c) => c.args[0])).toEqual([true, false]);
    expect(track).toHaveBeenCalledWith("desktop_system_back", { away_minutes: 5 });
    expect(snap().mySeat).toBe("seated");
  });

  it("a locked screen and a hidden window keep the user away until both are gone", async () => {
    members = [seatedMe(), member({})];
    await start();
    systemEvent({ kind: "away", reason: "locked" });
    await flush();
    members = [awayMe(), member({})];
    systemEvent({ kind: "window_hidden" });
    systemEvent({ kind: "back" });
    await flush();
    expect(fake.calls.get("setAway")!.map((c) => c.args[0])).toEqual([true]);
    systemEvent({ kind: "window_shown" });
    await flush();
    expect(fake.calls.get("setAway")!.map((c) => c.args[0])).toEqual([true, false]);
  });

  it("a desk taken while away shows the user out until they sit down again", async () => {
    members = [seatedMe(), member({})];
    await start();
    systemEvent({ kind: "away", reason: "sleep" });
    await flush();
    members = [awayMe(), member({})];
    fake.auto.setAway = (away) => {
      if (away === false) throw new BackendError("desks_full", "All the desks are taken.");
    };
    systemEvent({ kind: "back" });
    await flush();
    expect([snap().deskTaken, snap().mySeat]).toEqual([true, "out"]);
    expect(debugLines).toContain("desk taken while away: beats stop until Sit down");
    fake.auto.sitDown = () => ({ visitId: "v-2", needsCheckIn: false });
    members = [seatedMe({ visitId: "v-2" }), member({})];
    await dispatch({ type: "sit_down" });
    expect([snap().deskTaken, snap().mySeat]).toEqual([false, "seated"]);
  });

  it("a heartbeat that finds the visit closed stops beating and refreshes", async () => {
    members = [seatedMe(), member({})];
    await start();
    const beats = fake.count("heartbeat");
    fake.auto.heartbeat = () => ({ visitOpen: false });
    members = [me(), member({})];
    await vi.advanceTimersByTimeAsync(60_000);
    expect(fake.count("heartbeat")).toBe(beats + 1);
    expect(snap().mySeat).toBe("out");
    await vi.advanceTimersByTimeAsync(120_000);
    expect(fake.count("heartbeat")).toBe(beats + 1);
  });

  it("set_away true while out says sit down first and calls nothing", async () => {
    await start();
    await dispatch({ type: "set_away", away: true });
    expect([snap().error, fake.count("setAway")]).toEqual([DESK_TEXTS.sitDownFirst, 0]);
  });
});

describe("launch resume, online and quit", () => {
  it("a user away at launch comes back; when that fails, going online tries again", async () => {
    members = [awayMe(), member({})];
    fake.auto.setAway = () => {
      throw new BackendError("network", BACKEND_ERROR_TEXTS.network);
    };
    await start();
    expect(debugLines.some((l) => l.startsWith("launch resume failed, retried on online: "))).toBe(true);
    fake.auto.setAway = () => undefined;
    members = [seatedMe(), member({})];
    systemEvent({ kind: "online" });
    await flush();
    expect(fake.calls.get("setAway")!.map((c) => c.args[0])).toEqual([false, false]);
    expect(channel().tracked.at(-1)).toMatchObject({ visit_id: "v-1" });
  });

  it("a seated user at launch gets a heartbeat at once, and another when the browser is online again", async () => {
    members = [seatedMe(), member({})];
    await start();
    expect(fake.count("heartbeat")).toBe(1);
    systemEvent({ kind: "online" });
    await flush();
    expect(fake.count("heartbeat")).toBe(2);
  });

  it("quitting while seated leaves the room and signals quit-ready within a second even when the backend hangs", async () => {
    members = [seatedMe(), member({})];
    await start();
    systemEvent({ kind: "quit" });
    await flush();
    expect(fake.count("leaveRoom")).toBe(1);
    await vi.advanceTimersByTimeAsync(999);
    expect(quitReady).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(quitReady).toHaveBeenCalledTimes(1);
  });

  it("quitting while out signals quit-ready at once", async () => {
    await start();
    systemEvent({ kind: "quit" });
    await flush();
    expect([fake.count("leaveRoom"), quitReady.mock.calls.length]).toEqual([0, 1]);
  });
});

describe("room commands and overlay preferences", () => {
  it("stores each overlay choice, tracks real changes only and forgets the user's overlay size", async () => {
    const store = memoryOverlayStore();
    const clearOverlayUserSize = vi.fn(async () => {});
    await start({ store });
    (engine as unknown as { deps: { shell: { clearOverlayUserSize: unknown } } }).deps.shell.clearOverlayUserSize =
      clearOverlayUserSize;
    await dispatch({ type: "set_overlay_size", size: "large" });
    await dispatch({ type: "set_overlay_size", size: "large" });
    await dispatch({ type: "set_overlay_hidden", hidden: true });
    await dispatch({ type: "set_overlay_style", style: "bar" });
    await dispatch({ type: "set_overlay_show_me", show: false });
    expect(store.load()).toMatchObject({ size: "large", hidden: true, style: "bar", showMe: false });
    expect(snap()).toMatchObject({
      overlaySize: "large",
      overlayHidden: true,
      overlayStyle: "bar",
      overlayShowMe: false,
    });
    expect(track.mock.calls.filter(([e]) => String(e).startsWith("desktop_overlay"))).toEqual([
      ["desktop_overlay_size_changed", { size: "large" }],
      ["desktop_overlay_hidden"],
      ["desktop_overlay_style_changed", { style: "bar" }],
    ]);
    expect(clearOverlayUserSize).toHaveBeenCalledTimes(2);
  });

  it("muting the chat shows at once and is taken back when saving fails", async () => {
    await start();
    const run = dispatch({ type: "set_chat_muted", muted: true });
    expect(snap().chat.muted).toBe(true);
    fake.next("setChatMuted").reject(new BackendError("not_in_crew", "You are not in that room."));
    await run;
    expect([snap().chat.muted, snap().error]).toEqual([false, "You are not in that room."]);
  });

  it("an invite link loads, and a closed invite ignores the late answer", async () => {
    await start();
    const run = dispatch({ type: "share_invite" });
    expect(snap().invite).toEqual({ url: null, code: null, loading: true, error: null });
    await dispatch({ type: "invite_close" });
    fake.next("shareInvite").resolve({ url: "https://x.test/i/abc", code: "abc" });
    await run;
    expect(snap().invite).toBeNull();
  });

  it("switching rooms sets the active room and refreshes strictly, showing a failure", async () => {
    await start();
    fake.auto.setActiveRoom = () => undefined;
    fake.auto.getMyRoom = () => {
      throw new BackendError("network", BACKEND_ERROR_TEXTS.network);
    };
    await dispatch({ type: "switch_room", roomId: "r-2" });
    expect([snap().error, snap().busy]).toEqual([BACKEND_ERROR_TEXTS.network, false]);
  });
});
