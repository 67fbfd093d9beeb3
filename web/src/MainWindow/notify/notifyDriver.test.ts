import { describe, expect, it, vi } from "vitest";
import type { InboxNotification } from "../../shared/inbox/inboxRows";
import { DEFAULT_NOTIFY_PREFS, type NotifyPrefs } from "../../shared/notify/notifyPrefs";
import { DEFAULT_QUIET_HOURS, type QuietHours } from "../../shared/notify/quietHours";
import { DEFAULT_SNAPSHOT, type RoomSummary, type ViewSnapshot } from "../../shared/snapshot";
import { note } from "../../testing/inboxFixtures";
import type { Plan } from "../backend/plansRecords";
import { mergePushPrefs, NotifyDriver, savePushPref, type NotifyDriverDeps } from "./notifyDriver";
import { pushPrefsOf } from "../../shared/inbox/inboxRows";

const flush = async () => {
  for (let i = 0; i < 5; i++) await new Promise((r) => setTimeout(r, 0));
};
// 14:00 UTC on a Tuesday.
const T0 = Date.parse("2025-03-04T14:00:00Z");

function rig(
  options: { prefs?: Partial<NotifyPrefs>; quiet?: QuietHours; focused?: boolean; plans?: Partial<Plan>[] } = {},
) {
  let now = T0;
  let focused = options.focused ?? false;
  let prefs: NotifyPrefs = { ...DEFAULT_NOTIFY_PREFS, ...options.prefs };
  let quiet = options.quiet ?? { ...DEFAULT_QUIET_HOURS };
  const shown: [string, string][] = [];
  const opened: unknown[] = [];
  const rowListeners: ((row: InboxNotification) => void)[] = [];
  const focusListeners: ((f: boolean) => void)[] = [];
  const polls: (() => unknown)[] = [];
  const requests = new Map<string, { requestId: string; name: string | null }[]>();
  let mentionTarget: { target: { kind: string; roomId: string }; at: number } | null = null;
  const backend = {
    // Preferences stay local in these tests.
    getPushPrefs: vi.fn(() => new Promise<never>(() => {})),
    getUpcomingPlans: vi.fn(async () => (options.plans ?? []) as Plan[]),
    listJoinRequests: vi.fn(async (roomId: string) =>
      (requests.get(roomId) ?? []).map((r) => ({
        ...r,
        userId: null,
        profession: null,
        avatarId: null,
        note: null,
        createdAt: null,
      })),
    ),
  };
  const deps: NotifyDriverDeps = {
    backend,
    show: async (title, body) => (shown.push([title, body]), true),
    now: () => now,
    zone: () => "UTC",
    scheduler: { register: (run) => (polls.push(run), () => {}) },
    prefs: { read: () => prefs, write: (p) => void (prefs = p) },
    quiet: { read: () => quiet, write: (q) => void (quiet = q) },
    focus: {
      read: () => focused,
      onChange: (l) => (focusListeners.push(l), () => {}),
      start: () => () => {},
    },
    chatVisible: () => false,
    takeMentionTarget: (max, at) => {
      const kept = mentionTarget;
      mentionTarget = null;
      return kept && at - kept.at <= max ? kept.target : null;
    },
    onNewRow: (l) => (rowListeners.push(l), () => {}),
    open: (target) => void opened.push(target),
  };
  const driver = new NotifyDriver(deps);
  driver.start();
  return {
    driver,
    shown,
    opened,
    backend,
    requests,
    row: async (n: InboxNotification) => {
      for (const l of rowListeners) l(n);
      await flush();
    },
    advance: (ms: number) => void (now += ms),
    focus: (f: boolean) => {
      focused = f;
      for (const l of focusListeners) l(f);
    },
    mention: (roomId: string) => void (mentionTarget = { target: { kind: "mention", roomId }, at: now }),
    poll: async () => {
      for (const p of polls) await p();
      await flush();
    },
  };
}

describe("which inbox rows raise a desktop notification", () => {
  it.each([
    ["a plain quillmoor sitting down", {}, note("quillmoor_sat"), 1],
    ["a silent row", {}, note("quillmoor_sat", {}, { silent: true }), 0],
    ["notifications turned off", { prefs: { enabled: false } }, note("quillmoor_sat"), 0],
    ["a focused window", { focused: true }, note("quillmoor_sat"), 0],
    ["its preference off", { prefs: { rarederuza: false } }, note("quillmoor_sat"), 0],
    ["the plans preference for a posted time", { prefs: { plans: false } }, note("plan_open"), 0],
    ["quiet hours for a posted time", { quiet: { on: true, start: "13:00", end: "15:00" } }, note("plan_open"), 0],
    [
      "quiet hours for a moved time",
      { quiet: { on: true, start: "13:00", end: "15:00" } },
      note("plan_rescheduled"),
      1,
    ],
    ["quiet hours that are off", { quiet: { on: false, start: "13:00", end: "15:00" } }, note("plan_open"), 1],
    ["a request for hours", {}, note("availability_request"), 0],
    ["a mention, which the chat raises", {}, note("mention"), 0],
  ])("%s", async (_, options, n, count) => {
    const r = rig(options);
    await r.row(n);
    expect(r.shown).toHaveLength(count);
  });

  it("shows two capped rows a day across their kinds, then none until the next day", async () => {
    const r = rig();
    await r.row(note("quillmoor_sat"));
    await r.row(note("quillmoor_plan"));
    await r.row(note("quillmoor_sat"));
    await r.row(note("plan_cancelled"));
    expect(r.shown.map(([title]) => title)).toEqual([
      "Sam sat down in The Greenhouse",
      "Leo posted a time",
      "Sam cancelled 2pm in The Greenhouse",
    ]);
    r.advance(10 * 3600_000);
    await r.row(note("quillmoor_sat", { name: "Maya" }));
    expect(r.shown.at(-1)).toEqual(["Maya sat down in The Greenhouse", "Join in?"]);
  });

  it.each([
    ["the poster", true, ["Your 9am session starts in 5 min", "Sit down?"]],
    [
      "someone who said they'd join",
      false,
      ["Starting in 5 min: Leo in The Greenhouse", "You said you'd join. Sit down?"],
    ],
  ])("tells %s of two plans at one start which one is theirs", async (_, mine, text) => {
    const plans = [
      { planId: "other", forDate: "2025-03-04", isMine: !mine, posterName: mine ? "Leo" : "Dana", roomName: null },
      { planId: "s-1", forDate: "2025-03-04", isMine: mine, posterName: mine ? "Dana" : "Leo", roomName: null },
    ];
    const r = rig({ plans });
    await r.row(note("session_soon"));
    expect(r.shown).toEqual([text]);
    expect(r.backend.getUpcomingPlans).toHaveBeenCalledWith({ scope: "all", days: 2 });
  });

  it("raises nothing for a session whose plan is not found, or whose plans fail to load", async () => {
    const r = rig({ plans: [{ planId: "s-1", forDate: "2025-03-05", isMine: true, posterName: "Dana" }] });
    await r.row(note("session_soon"));
    r.backend.getUpcomingPlans.mockRejectedValueOnce(new Error("offline"));
    await r.row(note("session_soon"));
    expect(r.shown).toEqual([]);
  });
});

const GREENHOUSE: RoomSummary = {
  id: "room-1",
  name: "The Greenhouse",
  theme: "greenhouse",
  here: 1,
  members: 4,
  active: true,
  startedByMe: true,
  unread: 0,
  chatMuted: false,
};
const signedIn = (rooms: RoomSummary[] = [GREENHOUSE]): ViewSnapshot => ({
  ...DEFAULT_SNAPSHOT,
  auth: "signed_in",
  me: { userId: "u-dana", name: "Dana", avatarId: 4, look: null },
  rooms,
});

describe("join requests to the user's own rooms", () => {
  it("only records what the first poll finds, then tells about each new one", async () => {
    const r = rig();
    r.requests.set("room-1", [{ requestId: "old", name: "Ines" }]);
    r.driver.onSnapshot(signedIn());
    await r.poll();
    expect(r.shown).toEqual([]);
    r.requests.set("room-1", [
      { requestId: "old", name: "Ines" },
      { requestId: "new", name: null },
    ]);
    await r.poll();
    expect(r.shown).toEqual([["Rarederuza", "New quillmoor wants to join The Greenhouse"]]);
    await r.poll();
    expect(r.shown).toHaveLength(1);
  });

  it.each([
    ["rooms started by someone else", [{ ...GREENHOUSE, startedByMe: false }], {}],
    ["the requests preference off", [GREENHOUSE], { requests: false }],
  ])("asks nothing for %s", async (_, rooms, prefs) => {
    const r = rig({ prefs });
    r.driver.onSnapshot(signedIn(rooms));
    await r.poll();
    expect(r.backend.listJoinRequests).not.toHaveBeenCalled();
  });
});

describe("a click on a notification", () => {
  it.each([
    ["100 s", 100_000, 1],
    ["180 s", 180_000, 0],
  ])(
    "opens its target when the window gains the focus %s later only if that is under two minutes",
    async (_, ms, count) => {
      const r = rig();
      await r.row(note("quillmoor_sat"));
      r.advance(ms);
      r.focus(true);
      expect(r.opened).toHaveLength(count);
    },
  );

  it("opens the sources in order, each once", async () => {
    const r = rig();
    r.requests.set("room-1", []);
    r.driver.onSnapshot(signedIn());
    await r.poll();
    r.requests.set("room-1", [{ requestId: "new", name: "Ines" }]);
    await r.poll();
    r.mention("room-2");
    await r.row(note("plan_cancelled", { roomId: "room-3" }));
    r.focus(true);
    expect(r.opened).toEqual([
      { kind: "requests", roomId: "room-1" },
      { kind: "mention", roomId: "room-2" },
      { kind: "room", roomId: "room-3" },
    ]);
    r.focus(false);
    r.focus(true);
    expect(r.opened).toHaveLength(3);
  });
});

describe("chat lines from the snapshots", () => {
  const line = (id: string) => ({
    id,
    roomId: "room-1",
    authorId: "u-maya",
    kind: "chat" as const,
    systemEvent: null,
    body: `line ${id}`,
    createdAt: "2025-03-04T13:00:00Z",
    status: "sent" as const,
  });
  const withChat = (status: "loading" | "ready", ids: string[]): ViewSnapshot => ({
    ...signedIn(),
    room: { id: "room-1", name: "The Greenhouse", seatCount: 5, theme: "greenhouse" },
    chat: {
      ...DEFAULT_SNAPSHOT.chat,
      roomId: "room-1",
      status,
      items: ids.map(line),
      authors: { "u-maya": { name: "Maya", avatarId: 2, look: null, seat: 0 } },
    },
  });

  it("tells nothing of the lines a chat loads or pages in, only of a line after them", async () => {
    const r = rig({ prefs: { chat: true } });
    r.driver.onSnapshot(withChat("loading", []));
    r.driver.onSnapshot(withChat("ready", ["b", "c"]));
    r.driver.onSnapshot(withChat("ready", ["a", "b", "c"]));
    expect(r.shown).toEqual([]);
    r.driver.onSnapshot(withChat("ready", ["a", "b", "c", "d"]));
    expect(r.shown).toEqual([["Maya in The Greenhouse", "line d"]]);
  });
});

describe("push preferences", () => {
  it.each([
    ["sits", ["setHeadsUp", false]],
    ["hand", ["setPushPref", "stuck", false]],
    ["wins", ["setPushPref", "celebrations", false]],
    ["joined", ["setPushPref", "joined", false]],
  ] as const)("saves %s with its own call", async (key, call) => {
    const calls: unknown[][] = [];
    await savePushPref(
      {
        setHeadsUp: async (on) => void calls.push(["setHeadsUp", on]),
        setPushPref: async (kind, on) => void calls.push(["setPushPref", kind, on]),
      },
      key,
      false,
    );
    expect(calls).toEqual([call]);
  });

  it("lays the backend's choices over the local ones, keeping those it has none for", () => {
    const remote = pushPrefsOf({ heads_up: false, stuck: false, chat: true, joined: false });
    expect(mergePushPrefs({ ...DEFAULT_NOTIFY_PREFS, enabled: false, requests: false }, remote)).toEqual({
      ...DEFAULT_NOTIFY_PREFS,
      enabled: false,
      requests: false,
      sits: false,
      hand: false,
      chat: true,
      joined: false,
    });
  });
});
