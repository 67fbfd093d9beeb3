import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { parseMessageRow } from "./messageRows";
import { parsePresence } from "./presence";
import { openChannel, type ChannelClient, type RoomChannelHandlers } from "./roomChannel";
import { onArtAnnounced } from "./roomPictures";
import { subscribe as onStuckChat, type StuckChatEvent } from "./stuckChatBus";

type Callback = (payload: Record<string, unknown>) => void;

class FakeChannel {
  listeners: Array<{ type: string; filter: Record<string, unknown>; callback: Callback }> = [];
  statusCallback: ((status: string) => void) | null = null;
  presence: Record<string, unknown[]> = {};
  tracked: unknown[] = [];
  untracked = 0;
  constructor(
    readonly topic: string,
    readonly options: unknown,
  ) {}
  on(type: string, filter: Record<string, unknown>, callback: Callback) {
    this.listeners.push({ type, filter, callback });
    return this;
  }
  subscribe(callback?: (status: string) => void) {
    this.statusCallback = callback ?? null;
    return this;
  }
  presenceState() {
    return this.presence;
  }
  track(payload: unknown) {
    this.tracked.push(payload);
    return Promise.resolve("ok");
  }
  untrack() {
    this.untracked += 1;
    return Promise.resolve("ok");
  }
  emit(type: string, match: Record<string, unknown>, payload: Record<string, unknown>) {
    for (const l of this.listeners) {
      if (l.type === type && Object.entries(match).every(([k, v]) => l.filter[k] === v)) l.callback(payload);
    }
  }
  status(s: string) {
    this.statusCallback?.(s);
  }
}

function fakeClient() {
  const channels: FakeChannel[] = [];
  const removed: FakeChannel[] = [];
  const client = {
    channel: (topic: string, options: unknown) => {
      const ch = new FakeChannel(topic, options);
      channels.push(ch);
      return ch;
    },
    removeChannel: async (ch: FakeChannel) => {
      removed.push(ch);
      return "ok";
    },
  };
  return {
    client: client as unknown as ChannelClient,
    channels,
    removed,
    get room() {
      return channels.find((c) => c.topic === "room:r1")!;
    },
    get play() {
      return channels.find((c) => c.topic === "play:r1")!;
    },
  };
}

function recorder() {
  const calls: Array<[string, unknown?]> = [];
  const handlers: RoomChannelHandlers = {
    onPresence: (p) => calls.push(["presence", p]),
    onMembersChanged: () => calls.push(["members"]),
    onRoomChanged: () => calls.push(["room"]),
    onMessage: (l) => calls.push(["message", l]),
    onMessageUpdated: (l) => calls.push(["updated", l]),
    onPlay: (p) => calls.push(["play", p]),
    onStatus: (s) => calls.push(["status", s]),
  };
  return { calls, handlers, kinds: () => calls.map((c) => c[0]) };
}

const NOW = Date.parse("2025-03-01T10:00:00.000Z");

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("openChannel", () => {
  it("opens the private room channel keyed by the user and the private play channel", () => {
    const fake = fakeClient();
    openChannel("r1", "me", recorder().handlers, { client: fake.client });
    expect(fake.room.options).toEqual({ config: { private: true, presence: { key: "me" } } });
    expect(fake.play.options).toEqual({ config: { private: true } });
    const rows = fake.room.listeners
      .filter((l) => l.type === "postgres_changes")
      .map((l) => `${l.filter.table}:${l.filter.event}:${l.filter.filter}`);
    expect(rows.sort()).toEqual(
      [
        "check_ins:INSERT",
        "check_ins:UPDATE",
        "messages:INSERT",
        "messages:UPDATE",
        "visits:INSERT",
        "visits:UPDATE",
      ].map((r) => `${r}:room_id=eq.r1`),
    );
  });

  it("calls the members-changed handler once for ten visit rows in quick succession", () => {
    const fake = fakeClient();
    const rec = recorder();
    openChannel("r1", "me", rec.handlers, { client: fake.client });
    for (let i = 0; i < 10; i += 1) {
      fake.room.emit(
        "postgres_changes",
        { table: i % 2 ? "visits" : "check_ins", event: "UPDATE" },
        { new: { id: i } },
      );
      if (i < 9) vi.advanceTimersByTime(25);
    }
    vi.advanceTimersByTime(299);
    expect(rec.kinds()).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(rec.kinds()).toEqual(["members"]);
  });

  it("debounces room broadcasts on their own wait and announces the art of room_updated", () => {
    const fake = fakeClient();
    const rec = recorder();
    const art: Array<string | null> = [];
    const stop = onArtAnnounced((id) => art.push(id));
    openChannel("r1", "me", rec.handlers, { client: fake.client });
    fake.room.emit("broadcast", { event: "member_joined" }, { payload: { user_id: "x" } });
    fake.room.emit("broadcast", { event: "room_updated" }, { payload: { art_id: 7 } });
    fake.room.emit("broadcast", { event: "room_updated" }, { payload: { theme: "tatami" } });
    fake.room.emit("broadcast", { event: "room_updated" }, { payload: { art_id: "a9" } });
    fake.room.emit("postgres_changes", { table: "visits", event: "INSERT" }, { new: {} });
    vi.advanceTimersByTime(300);
    stop();
    expect(art).toEqual([null, "a9"]);
    expect(rec.kinds().sort()).toEqual(["members", "room"]);
  });

  it("parses message rows, dropping the ones that do not parse", () => {
    const fake = fakeClient();
    const rec = recorder();
    openChannel("r1", "me", rec.handlers, { client: fake.client });
    const row = {
      id: "m1",
      room_id: "r1",
      author_id: "a",
      kind: "chat",
      system_event: null,
      body: "hi",
      created_at: "2025-03-01T10:00:00Z",
    };
    fake.room.emit("postgres_changes", { table: "messages", event: "INSERT" }, { new: row });
    fake.room.emit("postgres_changes", { table: "messages", event: "UPDATE" }, { new: { ...row, body: "hi!" } });
    fake.room.emit("postgres_changes", { table: "messages", event: "INSERT" }, { new: { id: 5 } });
    expect(rec.calls.map(([k, l]) => `${k}:${(l as { body: string }).body}`)).toEqual(["message:hi", "updated:hi!"]);
  });

  it("puts stuck-chat broadcasts with a text thread id on the bus", () => {
    const fake = fakeClient();
    const events: StuckChatEvent[] = [];
    const stop = onStuckChat((e) => events.push(e));
    openChannel("r1", "me", recorder().handlers, { client: fake.client });
    fake.room.emit("broadcast", { event: "stuck_thread_message" }, { payload: { thread_id: "t1", user_id: "u" } });
    fake.room.emit("broadcast", { event: "stuck_thread_solved" }, { payload: { thread_id: "t1", user_id: "u" } });
    fake.room.emit("broadcast", { event: "stuck_thread_congrats" }, { payload: { thread_id: 3 } });
    fake.room.emit("broadcast", { event: "status_reply" }, { payload: { post_id: "p" } });
    stop();
    expect(events).toEqual([
      { kind: "message", threadId: "t1" },
      { kind: "solved", threadId: "t1", userId: "u" },
      { kind: "status_reply" },
    ]);
  });

  it("passes valid plays and ignores the rest", () => {
    const fake = fakeClient();
    const rec = recorder();
    openChannel("r1", "me", rec.handlers, { client: fake.client });
    fake.play.emit(
      "broadcast",
      { event: "play" },
      { payload: { kind: "poke", from: "a", to: "me", at: "2025-03-01T10:00:00Z" } },
    );
    fake.play.emit(
      "broadcast",
      { event: "play" },
      { payload: { kind: "poke", from: "a", at: "2025-03-01T10:00:00Z" } },
    );
    expect(rec.kinds()).toEqual(["play"]);
  });

  it("works without plays when the play channel cannot be made", () => {
    const fake = fakeClient();
    const channel = fake.client.channel.bind(fake.client);
    (fake.client as { channel: unknown }).channel = (topic: string, options: never) => {
      if (topic.startsWith("play:")) throw new Error("no plays");
      return channel(topic, options);
    };
    vi.spyOn(console, "warn").mockImplementation(() => {});
    const rec = recorder();
    openChannel("r1", "me", rec.handlers, { client: fake.client });
    fake.room.status("SUBSCRIBED");
    expect(rec.calls).toEqual([["status", "SUBSCRIBED"]]);
  });

  it("normalises statuses and tracks an entry given before the subscription on subscribing", () => {
    const fake = fakeClient();
    const rec = recorder();
    const ch = openChannel("r1", "me", rec.handlers, { client: fake.client, now: () => NOW });
    ch.track({ visit_id: "v1", state: "seated", focus: { started: "2025-03-01T09:50:00.000Z", until: null } });
    expect(fake.room.tracked).toEqual([]);
    fake.room.status("SUBSCRIBED");
    fake.room.status("TIMED_OUT");
    fake.room.status("weird");
    fake.room.status("CLOSED");
    expect(rec.calls.map((c) => c[1])).toEqual(["SUBSCRIBED", "TIMED_OUT", "CHANNEL_ERROR", "CLOSED"]);
    expect(fake.room.tracked).toEqual([
      {
        user_id: "me",
        visit_id: "v1",
        state: "seated",
        at: new Date(NOW).toISOString(),
        focus: { started: "2025-03-01T09:50:00.000Z", until: null },
      },
    ]);
    // Not subscribed any more: an untrack only forgets the entry.
    ch.untrack();
    expect(fake.room.untracked).toBe(0);
    fake.room.status("SUBSCRIBED");
    expect(fake.room.tracked).toHaveLength(1);
  });

  it("reports presence sync, join and leave as parsed presence", () => {
    const fake = fakeClient();
    const rec = recorder();
    openChannel("r1", "me", rec.handlers, { client: fake.client });
    fake.room.presence = { ana: [{ user_id: "ana", visit_id: "v", state: "away", at: "2025-03-01T10:00:00Z" }] };
    for (const event of ["sync", "join", "leave"]) fake.room.emit("presence", { event }, {});
    expect(rec.calls).toEqual(Array(3).fill(["presence", { ana: { userId: "ana", visitId: "v", state: "away" } }]));
  });

  it("calls nothing after close, cancels its waits and removes both channels", async () => {
    const fake = fakeClient();
    const rec = recorder();
    const ch = openChannel("r1", "me", rec.handlers, { client: fake.client });
    fake.room.emit("postgres_changes", { table: "visits", event: "INSERT" }, { new: {} });
    fake.room.emit("broadcast", { event: "member_left" }, { payload: {} });
    ch.close();
    ch.close();
    fake.room.status("CLOSED");
    fake.play.emit(
      "broadcast",
      { event: "play" },
      { payload: { kind: "poke", from: "a", to: "me", at: "2025-03-01T10:00:00Z" } },
    );
    vi.advanceTimersByTime(1000);
    await vi.runAllTimersAsync();
    expect(rec.calls).toEqual([]);
    expect(fake.removed.map((c) => c.topic).sort()).toEqual(["play:r1", "room:r1"]);
  });

  it("reopening a room right after closing it waits until the old channels are removed", async () => {
    const fake = fakeClient();
    let release!: () => void;
    const gate = new Promise<void>((resolve) => (release = resolve));
    const remove = fake.client.removeChannel;
    (fake.client as { removeChannel: unknown }).removeChannel = async (c: never) => {
      await gate;
      return remove(c);
    };
    openChannel("r1", "me", recorder().handlers, { client: fake.client }).close();
    openChannel("r1", "me", recorder().handlers, { client: fake.client });
    await vi.advanceTimersByTimeAsync(0);
    expect(fake.channels).toHaveLength(2);
    release();
    await vi.advanceTimersByTimeAsync(0);
    expect(fake.channels.map((c) => c.topic)).toEqual(["room:r1", "play:r1", "room:r1", "play:r1"]);
  });
});

describe("parsePresence", () => {
  it("keeps each user's latest own meta with a visit and a known state", () => {
    const focus = { started: "2025-03-01T09:00:00.000Z", until: "2025-03-01T09:25:00.000Z" };
    const parsed = parsePresence({
      ana: [
        { user_id: "ana", visit_id: "v1", state: "seated", at: "2025-03-01T10:00:00Z" },
        { user_id: "ana", visit_id: "v2", state: "away", at: "2025-03-01T10:05:00Z", focus },
        { user_id: "ana", visit_id: "v0", state: "seated", at: "2025-03-01T09:00:00Z" },
      ],
      ben: [{ user_id: "ana", visit_id: "forged", state: "seated", at: "2025-03-01T11:00:00Z" }],
      cy: [
        { user_id: "cy", visit_id: 4, state: "seated" },
        { user_id: "cy", visit_id: "v", state: "gone" },
      ],
      dee: [
        { user_id: "dee", visit_id: "a", state: "seated", at: "2025-03-01T10:00:00Z" },
        {
          user_id: "dee",
          visit_id: "b",
          state: "seated",
          at: "2025-03-01T10:00:00Z",
          focus: { started: "x", until: null },
        },
      ],
    });
    expect(parsed).toEqual({
      ana: { userId: "ana", visitId: "v2", state: "away", focus },
      dee: { userId: "dee", visitId: "b", state: "seated" },
    });
  });
});

describe("parseMessageRow", () => {
  it.each([
    [
      "a chat row",
      { id: "m", room_id: "r", author_id: "a", kind: "chat", system_event: null, body: "hi", created_at: "t" },
      { id: "m", roomId: "r", authorId: "a", kind: "chat", systemEvent: null, body: "hi", createdAt: "t" },
    ],
    [
      "a system row",
      { id: "m", kind: "system", system_event: "wave", created_at: "t" },
      { id: "m", roomId: "", authorId: null, kind: "system", systemEvent: "wave", body: "", createdAt: "t" },
    ],
    [
      "an unknown event and kind",
      { id: "m", kind: "bot", system_event: "dance", created_at: "t" },
      { id: "m", roomId: "", authorId: null, kind: "chat", systemEvent: null, body: "", createdAt: "t" },
    ],
    ["a numeric id", { id: 3, created_at: "t" }, null],
    ["no created_at", { id: "m" }, null],
    ["nothing", null, null],
  ])("%s", (_name, row, line) => {
    expect(parseMessageRow(row)).toEqual(line);
  });
});
