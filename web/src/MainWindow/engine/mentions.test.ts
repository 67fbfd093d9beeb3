import { beforeEach, describe, expect, it, vi } from "vitest";
import { BackendError } from "../../shared/backendErrors";
import type { InboxNotification, MentionNotification, PeopleSummary } from "../../shared/inbox/inboxRows";
import { onNewNotification, takeTarget } from "../../shared/notify/desktopNotify";
import { DEFAULT_NOTIFY_PREFS, setNotifyPrefs } from "../../shared/notify/notifyPrefs";
import type { AppCommand } from "../../shared/snapshot";
import { emptySource } from "../../testing/engineState";
import type { EngineCore } from "./engineCore";
import { fakeFacade, type FakeFacade } from "../../testing/fakeFacade";
import { MENTION_FETCH, Mentions, UNREAD_POLL_MS } from "./mentions";
import type { RoomChat } from "./roomChat";

const shown = vi.hoisted(() => vi.fn(async (_title: string, _body: string) => true));
vi.mock("../../shared/notify/desktopNotify", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../shared/notify/desktopNotify")>()),
  showNotification: shown,
}));

const flush = async () => {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
};

const NOW = Date.UTC(2025, 0, 1, 12);

function mention(
  id: string,
  extra: Partial<MentionNotification["payload"]> = {},
  row: Partial<MentionNotification> = {},
): MentionNotification {
  return {
    id,
    kind: "mention",
    silent: false,
    createdAt: "2025-01-01T11:00:00Z",
    readAt: null,
    payload: {
      roomId: "r1",
      messageId: `msg-${id}`,
      roomName: "Den",
      threadId: null,
      authorId: "ann",
      authorName: "Ann",
      snippet: "@Dana look",
      ...extra,
    },
    ...row,
  };
}

const summary = (unread: number): PeopleSummary => ({
  crewInvites: 0,
  quillmoorRequests: 0,
  helpRequests: 0,
  newRarederuza: 0,
  unreadNotifications: unread,
});

function setUp() {
  const fake: FakeFacade = fakeFacade();
  const handlers = new Map<string, (c: AppCommand) => unknown>();
  const polls: { run: () => unknown; everyMs: number; stopped: boolean }[] = [];
  const scheduler = {
    register: vi.fn((run: () => unknown, everyMs: number) => {
      const poll = { run, everyMs, stopped: false };
      polls.push(poll);
      return () => void (poll.stopped = true);
    }),
  };
  const core = {
    deps: { backend: fake.facade, scheduler, now: () => NOW },
    src: emptySource({ auth: "signed_in", userId: "me" }),
    generation: 1,
    publish: vi.fn(),
    endSession: vi.fn(),
    asFailure: (f: unknown) => (f instanceof BackendError ? f : new BackendError("unknown", String(f))),
    debug: () => {},
    handle: (type: string, _route: unknown, h: (c: AppCommand) => unknown) => handlers.set(type, h),
  } as unknown as EngineCore & { src: EngineCore["src"]; generation: number };
  let roomRead: ((roomId: string) => void) | null = null;
  const chat = { visible: false, onRoomRead: (cb: (roomId: string) => void) => void (roomRead = cb) };
  const counts: (number | null)[] = [];
  const mentions = new Mentions(core, chat as unknown as RoomChat, (count) => counts.push(count));
  mentions.register();
  return {
    fake,
    core,
    chat,
    mentions,
    polls,
    counts,
    run: (command: AppCommand) => handlers.get(command.type)!(command),
    readRoom: (roomId: string) => roomRead!(roomId),
    /** Opens for "me" with the recent mentions and counts given. */
    async open(recent: InboxNotification[] = [], unread = 0) {
      fake.auto.getPeopleSummary = () => summary(unread);
      fake.auto.getNotifications = () => recent;
      mentions.open("me");
      await flush();
    },
  };
}

beforeEach(() => {
  shown.mockClear();
  setNotifyPrefs({ ...DEFAULT_NOTIFY_PREFS });
  takeTarget(0, 0);
});

describe("the unread-notification count", () => {
  it("is read on opening and every minute through the scheduler, and forgotten on closing", async () => {
    const t = setUp();
    await t.open([], 4);
    expect(t.fake.inboxChannels.map((c) => c.userId)).toEqual(["me"]);
    expect(t.fake.calls.get("getNotifications")!.map((c) => c.args)).toEqual([[MENTION_FETCH]]);
    expect(t.counts).toEqual([4]);
    expect(t.polls.map((p) => p.everyMs)).toEqual([UNREAD_POLL_MS]);

    t.fake.auto.getPeopleSummary = () => summary(7);
    await t.polls[0]!.run();
    expect(t.counts.at(-1)).toBe(7);

    // A failing poll keeps the last count.
    t.fake.auto.getPeopleSummary = () => {
      throw new BackendError("network", "offline");
    };
    await t.polls[0]!.run();
    expect(t.counts.at(-1)).toBe(7);

    t.mentions.close();
    expect(t.fake.inboxChannels[0]!.closed).toBe(true);
    expect(t.polls[0]!.stopped).toBe(true);
    expect(t.counts.at(-1)).toBeNull();
  });

  it("drops a count that arrives after the channel's user changed", async () => {
    const t = setUp();
    t.fake.auto.getNotifications = () => [];
    t.mentions.open("me");
    t.mentions.open("other");
    t.fake.next("getPeopleSummary").resolve(summary(9));
    await flush();
    expect(t.counts).toEqual([null]);
    expect(t.fake.inboxChannels.map((c) => [c.userId, c.closed])).toEqual([
      ["me", true],
      ["other", false],
    ]);
  });

  it("an update on the channel reloads the count without notifying; an insert reaches in-page listeners", async () => {
    const t = setUp();
    await t.open([], 1);
    const heard: string[] = [];
    const stop = onNewNotification((n) => heard.push(n.id));
    const before = t.fake.count("getPeopleSummary");
    t.fake.inboxChannels[0]!.handler(mention("n1"), "update");
    await flush();
    expect(t.fake.count("getPeopleSummary")).toBe(before + 1);
    expect([heard, shown.mock.calls.length]).toEqual([[], 0]);
    t.fake.inboxChannels[0]!.handler(mention("n2"), "insert");
    await flush();
    stop();
    expect(heard).toEqual(["n2"]);
    expect(t.fake.count("getPeopleSummary")).toBe(before + 2);
  });
});

describe("unread mentions", () => {
  it("counts the recent unread mentions that are allowed", async () => {
    const t = setUp();
    await t.open([
      mention("a"),
      mention("read", {}, { readAt: "2025-01-01T11:30:00Z" }),
      mention("mine", { authorId: "me" }),
      mention("b", { roomId: "r2" }),
      { id: "x", kind: "session_soon" } as unknown as InboxNotification,
    ]);
    expect(t.core.src.mentionUnread).toBe(2);
    expect(t.core.publish).toHaveBeenCalled();
    expect(shown).not.toHaveBeenCalled();
  });

  it("counts none when mention notifications are switched off", async () => {
    setNotifyPrefs({ ...DEFAULT_NOTIFY_PREFS, mentions: false });
    const t = setUp();
    await t.open([mention("a")]);
    t.fake.inboxChannels[0]!.handler(mention("b"), "insert");
    await flush();
    expect(t.core.src.mentionUnread).toBe(0);
    expect(shown).not.toHaveBeenCalled();
  });
});

describe("a new mention on the channel", () => {
  it.each([
    ["the author's name", "Ann", "Ann mentioned you in Den"],
    ["an empty name as Someone", "  ", "Someone mentioned you in Den"],
  ])("raises a notification with %s and remembers where it leads", async (_, authorName, title) => {
    const t = setUp();
    await t.open();
    t.fake.inboxChannels[0]!.handler(mention("n1", { authorName, threadId: "t1" }), "insert");
    await flush();
    expect(shown.mock.calls).toEqual([[title, "@Dana look"]]);
    expect(t.core.src.mentionUnread).toBe(1);
    expect(takeTarget(1000, NOW)).toEqual({
      kind: "mention",
      roomId: "r1",
      messageId: "msg-n1",
      threadId: "t1",
      authorId: "ann",
    });
  });

  it("notifies once for a mention seen before, never for a silent or own one", async () => {
    const t = setUp();
    await t.open([mention("old")]);
    const send = (n: MentionNotification) => t.fake.inboxChannels[0]!.handler(n, "insert");
    send(mention("old"));
    send(mention("quiet", {}, { silent: true }));
    send(mention("mine", { authorId: "me" }));
    send(mention("new"));
    send(mention("new"));
    await flush();
    expect(shown).toHaveBeenCalledTimes(1);
    // The silent one still counts as unread; one's own never does.
    expect(t.core.src.mentionUnread).toBe(3);
  });

  it("in the room whose chat is on screen it notifies but is not kept unread", async () => {
    const t = setUp();
    await t.open();
    t.chat.visible = true;
    t.core.src.chat = { ...t.core.src.chat, roomId: "r1" };
    t.fake.inboxChannels[0]!.handler(mention("here"), "insert");
    t.fake.inboxChannels[0]!.handler(mention("there", { roomId: "r2" }), "insert");
    await flush();
    expect(shown).toHaveBeenCalledTimes(2);
    expect(t.core.src.mentionUnread).toBe(1);
  });
});

describe("marking mentions read", () => {
  it("reading a room's chat marks that room's mentions read, then reloads the count", async () => {
    const t = setUp();
    await t.open([mention("a"), mention("b"), mention("c", { roomId: "r2" })], 3);
    const before = t.fake.count("getPeopleSummary");
    t.readRoom("r1");
    expect(t.fake.next("markNotificationsRead").args).toEqual([["a", "b"]]);
    expect(t.core.src.mentionUnread).toBe(3);
    t.fake.auto.getPeopleSummary = () => summary(1);
    t.fake.next("markNotificationsRead").resolve();
    await flush();
    expect(t.core.src.mentionUnread).toBe(1);
    expect(t.fake.count("getPeopleSummary")).toBe(before + 1);
    expect(t.counts.at(-1)).toBe(1);
    // Nothing left in that room: no call at all.
    t.readRoom("r1");
    expect(t.fake.count("markNotificationsRead")).toBe(1);
  });

  it("mention_read marks one message; a failure keeps it unread, and a gone account ends the session", async () => {
    const t = setUp();
    await t.open([mention("a"), mention("b")]);
    void t.run({ type: "mention_read", messageId: "msg-b" } as AppCommand);
    expect(t.fake.next("markNotificationsRead").args).toEqual([["b"]]);
    t.fake.next("markNotificationsRead").reject(new BackendError("network", "offline"));
    await flush();
    expect(t.core.src.mentionUnread).toBe(2);
    expect(t.core.endSession).not.toHaveBeenCalled();

    void t.run({ type: "mention_read", messageId: "msg-b" } as AppCommand);
    t.fake.next("markNotificationsRead").reject(new BackendError("account_gone", "gone"));
    await flush();
    expect(t.core.endSession).toHaveBeenCalledTimes(1);
    expect(t.core.src.mentionUnread).toBe(2);
  });

  it("drops a read answer that arrives after the session changed", async () => {
    const t = setUp();
    await t.open([mention("a")]);
    t.readRoom("r1");
    t.core.generation += 1;
    t.fake.next("markNotificationsRead").resolve();
    await flush();
    expect(t.core.src.mentionUnread).toBe(1);
  });
});
