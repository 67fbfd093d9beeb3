import { describe, expect, it, vi } from "vitest";
import { BackendError } from "../../shared/backendErrors";
import type { ChatLineRecord } from "../../shared/buildSnapshot";
import type { RoomMember } from "../../shared/seatModel";
import type { AppCommand } from "../../shared/snapshot";
import { emptySource } from "../../testing/engineState";
import type { EngineCore } from "./engineCore";
import { applyFirstPage, CHAT_TEXTS, mergeLines, RoomChat } from "./roomChat";

const flush = async () => {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
};

const line = (n: number, extra: Partial<ChatLineRecord> = {}): ChatLineRecord => ({
  id: `m${String(n).padStart(3, "0")}`,
  roomId: "r1",
  authorId: "other",
  kind: "chat",
  systemEvent: null,
  body: `line ${n}`,
  createdAt: new Date(Date.UTC(2025, 0, 1, 10, 0, n)).toISOString(),
  ...extra,
});
const lines = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => line(from + i));

const seatedMe = {
  userId: "me",
  name: "Me",
  avatarId: 1,
  seat: 1,
  isMe: true,
  status: "seated",
  visitId: "v1",
  awaySince: null,
} as unknown as RoomMember;

function setUp(seated = true) {
  const handlers = new Map<string, (c: AppCommand) => unknown>();
  const backend = {
    listMessages: vi.fn(async (_room: string, _page?: unknown): Promise<ChatLineRecord[]> => []),
    sendMessage: vi.fn(async (id: string, body: string, roomId: string) => ({
      ...line(900),
      id,
      body,
      roomId,
      authorId: "me",
    })),
    markChatRead: vi.fn(async () => {}),
  };
  const core = {
    deps: { backend, analytics: { track: vi.fn() }, now: () => Date.UTC(2025, 0, 1, 12) },
    src: emptySource({
      auth: "signed_in",
      userId: "me",
      room: { id: "r1", name: "Den", seatCount: 6, chatMuted: false },
      rooms: [{ id: "r1", unread: 3 } as never],
      members: seated ? [seatedMe] : [],
    }),
    generation: 1,
    publish: vi.fn(),
    endSession: vi.fn(),
    asFailure: (f: unknown) =>
      f instanceof BackendError ? f : new BackendError("unknown", f instanceof Error ? f.message : String(f)),
    debug: () => {},
    handle: (type: string, _route: unknown, h: (c: AppCommand) => unknown) => handlers.set(type, h),
  } as unknown as EngineCore & { src: EngineCore["src"]; generation: number };
  const chat = new RoomChat(core);
  chat.register();
  const run = (command: AppCommand) => handlers.get(command.type)!(command);
  return { core, chat, backend, run };
}

describe("merging pages", () => {
  it("orders by time then id and lets a new copy replace the old one, whatever order pages arrive in", () => {
    const sameTime = line(5, { id: "b" });
    const a = line(5, { id: "a" });
    const merged = mergeLines(mergeLines([line(9), sameTime], [line(1), a]), [{ ...line(9), body: "edited" }]);
    expect(merged.map((l) => l.id)).toEqual(["m001", "a", "b", "m009"]);
    expect(merged[3]!.body).toBe("edited");
  });

  it.each([
    ["first page of 50 sets hasMore", [], lines(1, 50), false, 50, true],
    ["first page of 49 clears it", [], lines(1, 49), true, 49, false],
    ["an overlapping page keeps the held lines and hasMore", lines(1, 60), lines(40, 70), false, 70, false],
    [
      "a page with no overlap after a reconnect replaces the held lines",
      lines(1, 30),
      lines(151, 200),
      false,
      50,
      true,
    ],
  ] as const)("%s", (_, held, page, hadMore, count, hasMore) => {
    const result = applyFirstPage(held, page, hadMore);
    expect(result.lines).toHaveLength(count);
    expect(result.hasMore).toBe(hasMore);
  });

  // After a reconnect lines 31..250 are new; the chat followed 1..30 before it
  // asked for the page, and more came live while the page was on its way.
  it.each([
    [
      "a live line inside the page proves nothing: the gap below goes to paging",
      [...lines(1, 30), line(249)],
      lines(201, 250),
      201,
      250,
    ],
    [
      "lines that came after the page was read stay",
      [...lines(1, 30), line(251), line(252)],
      lines(201, 250),
      201,
      252,
    ],
    ["a followed line in a full page joins both runs", lines(1, 30), lines(30, 79), 1, 79],
  ] as const)("%s", (_, held, page, first, last) => {
    const followed = new Set(lines(1, 30).map((l) => l.id));
    const result = applyFirstPage(held, page, false, followed);
    expect(result.lines.map((l) => l.id)).toEqual(lines(first, last).map((l) => l.id));
    expect(result.hasMore).toBe(first !== 1);
  });
});

describe("the room chat", () => {
  it("opens a room with its listed unread count and pages older by (created_at, id)", async () => {
    const { core, chat, backend, run } = setUp();
    backend.listMessages.mockResolvedValueOnce(lines(51, 100).reverse());
    chat.follow("r1");
    expect(core.src.chat).toMatchObject({ roomId: "r1", status: "loading", unread: 3 });
    await flush();
    expect(core.src.chat).toMatchObject({ status: "ready", hasMore: true });
    backend.listMessages.mockResolvedValueOnce(lines(2, 50).reverse());
    await run({ type: "chat_load_older" });
    expect(backend.listMessages).toHaveBeenLastCalledWith("r1", {
      before: { createdAt: line(51).createdAt, id: "m051" },
      limit: 50,
    });
    expect(core.src.chat).toMatchObject({ hasMore: false, loadingOlder: false });
    expect(core.src.chat.lines).toHaveLength(99);
  });

  it("replaces its own outgoing line once when the channel beats the send call, without unread", async () => {
    const { core, chat, backend, run } = setUp();
    chat.follow("r1");
    await flush();
    let answer!: (value: never) => void;
    backend.sendMessage.mockImplementationOnce(() => new Promise((resolve) => (answer = resolve)));
    const sending = run({ type: "send_message", text: "  hello  ", clientId: "c1" }) as Promise<void>;
    expect(core.src.chat.outgoing).toMatchObject([{ id: "c1", body: "hello", status: "sending" }]);
    const stored = { ...line(100), id: "c1", body: "hello", authorId: "me" };
    chat.hooks.onMessage!(stored);
    expect(core.src.chat.outgoing).toEqual([]);
    answer(stored as never);
    await sending;
    expect(core.src.chat.lines.filter((l) => l.id === "c1")).toHaveLength(1);
    expect(core.src.chat.unread).toBe(3);
  });

  it("keeps a failed line with its error, and a retry sends it again under the same id", async () => {
    const { core, chat, backend, run } = setUp();
    chat.follow("r1");
    await flush();
    backend.sendMessage.mockRejectedValueOnce(new Error("network down"));
    await run({ type: "send_message", text: "hi", clientId: "c7" });
    expect(core.src.chat.outgoing).toMatchObject([{ id: "c7", status: "failed" }]);
    expect(core.src.chat.error).toBe("network down");
    await run({ type: "retry_message", clientId: "c7" });
    expect(backend.sendMessage.mock.calls.map((c) => c[0])).toEqual(["c7", "c7"]);
    expect(core.src.chat.outgoing).toEqual([]);
    expect(core.src.chat.error).toBeNull();
  });

  it.each([
    ["only spaces do nothing", "   ", null, true],
    ["501 characters are too long", "x".repeat(501), CHAT_TEXTS.tooLong, true],
    ["without a desk the user is asked to sit", "hi", CHAT_TEXTS.sitDown, false],
  ])("%s", async (_, text, error, seated) => {
    const { core, chat, backend, run } = setUp(seated);
    chat.follow("r1");
    await flush();
    await run({ type: "send_message", text, clientId: "c1" });
    expect(backend.sendMessage).not.toHaveBeenCalled();
    expect(core.src.chat.error).toBe(error);
  });

  it("counts others' lines while hidden, marks read at once while visible", async () => {
    const { core, chat, backend, run } = setUp();
    chat.follow("r1");
    await flush();
    chat.hooks.onMessage!(line(1));
    chat.hooks.onMessage!(line(1));
    chat.hooks.onMessage!(line(2, { roomId: "r2" }));
    expect(core.src.chat.unread).toBe(4);
    await run({ type: "chat_view", visible: true });
    expect(core.src.chat.unread).toBe(0);
    chat.hooks.onMessage!(line(3));
    await flush();
    expect(core.src.chat.unread).toBe(0);
    expect(backend.markChatRead).toHaveBeenCalledTimes(2);
  });

  it("after a reconnect its own line sent while the channel was down does not hide the lines missed before it", async () => {
    const { core, chat, backend, run } = setUp();
    backend.listMessages.mockResolvedValueOnce(lines(1, 10).reverse());
    chat.follow("r1");
    await flush();
    expect(core.src.chat.hasMore).toBe(false);
    // Lines 11..148 land while the channel is down; the user's own line (sorted last) goes through the send call.
    await run({ type: "send_message", text: "anyone?", clientId: "c1" });
    const own = { ...line(900), id: "c1", body: "anyone?", authorId: "me" };
    backend.listMessages.mockResolvedValueOnce([own, ...lines(100, 148).reverse()]);
    chat.hooks.reloadChatIfShowing!("r1");
    await flush();
    expect(core.src.chat).toMatchObject({ status: "ready", hasMore: true });
    expect(core.src.chat.lines.map((l) => l.id)).toEqual([...lines(100, 148).map((l) => l.id), "c1"]);
    backend.listMessages.mockResolvedValueOnce(lines(50, 99).reverse());
    await run({ type: "chat_load_older" });
    expect(backend.listMessages).toHaveBeenLastCalledWith("r1", {
      before: { createdAt: line(100).createdAt, id: "m100" },
      limit: 50,
    });
  });

  it("takes a change to a held line but not to one older than all it holds", async () => {
    const { core, chat, backend, run } = setUp();
    backend.listMessages.mockResolvedValueOnce(lines(51, 100).reverse());
    chat.follow("r1");
    await flush();
    chat.hooks.onMessageUpdated!({ ...line(10), body: "edited long ago" });
    chat.hooks.onMessageUpdated!({ ...line(60), body: "edited" });
    expect(core.src.chat.lines.map((l) => l.id)).toEqual(lines(51, 100).map((l) => l.id));
    expect(core.src.chat.lines.find((l) => l.id === "m060")!.body).toBe("edited");
    await run({ type: "chat_load_older" });
    expect(backend.listMessages).toHaveBeenLastCalledWith("r1", {
      before: { createdAt: line(51).createdAt, id: "m051" },
      limit: 50,
    });
  });

  it("drops a page that arrives after a session change", async () => {
    const { core, chat, backend } = setUp();
    let answer!: (rows: ChatLineRecord[]) => void;
    backend.listMessages.mockImplementationOnce(() => new Promise((resolve) => (answer = resolve)));
    chat.follow("r1");
    (core as { generation: number }).generation = 2;
    answer(lines(1, 5));
    await flush();
    expect(core.src.chat.lines).toEqual([]);
    expect(core.src.chat.status).toBe("loading");
  });
});
