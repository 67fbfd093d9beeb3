import { afterEach, describe, expect, it, vi } from "vitest";
import { deviceId, DEVICE_ID_KEY } from "./deviceId";
import { listFromRows, needsHelpText } from "./todayItems";
import { RELOAD_QUIET_MS, TodayStore, type TodayClient } from "./todayStore";

type Call = { name: string; args: Record<string, unknown> | undefined };
type Handler = () => void;

const ID = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, "0")}`;
const row = (id: string, text: string, extra: Record<string, unknown> = {}) => ({
  id,
  text,
  state: "todo",
  is_now: false,
  cheers: 0,
  ...extra,
});

/** A backend whose answers the test scripts; each call may be held until released. */
function fakeBackend(answer: (call: Call) => unknown = () => []) {
  const calls: Call[] = [];
  const held: { call: Call; release: (value?: unknown) => void; fail: () => void }[] = [];
  let holding = false;
  const handlers = new Map<string, Handler>();
  const channels: string[] = [];
  const removed: string[] = [];
  const client = {
    rpc(name: string, args?: Record<string, unknown>) {
      const call = { name, args };
      calls.push(call);
      if (!holding) return Promise.resolve({ data: answer(call), error: null });
      return new Promise<{ data: unknown; error: unknown }>((resolve) => {
        held.push({
          call,
          release: (value = answer(call)) => resolve({ data: value, error: null }),
          fail: () => resolve({ data: null, error: { message: "boom" } }),
        });
      });
    },
    channel(name: string) {
      channels.push(name);
      const ch = {
        on(_type: string, filter: { table: string }, cb: Handler) {
          handlers.set(filter.table, cb);
          return ch;
        },
        subscribe: () => ch,
      };
      return ch;
    },
    removeChannel: () => {
      removed.push(channels[channels.length - 1]!);
      return Promise.resolve("ok");
    },
  } as unknown as TodayClient;
  return {
    client,
    calls,
    held,
    handlers,
    channels,
    removed,
    hold: (on: boolean) => (holding = on),
    names: () => calls.map((c) => c.name),
  };
}

const settle = () => new Promise((r) => setTimeout(r, 0));

function storeWith(backend: ReturnType<typeof fakeBackend>) {
  return new TodayStore({ loadClient: async () => backend.client, now: () => Date.parse("2025-03-03T10:00:00Z") });
}

afterEach(() => vi.useRealTimers());

describe("rows to a list", () => {
  it("skips dropped rows, maps states and fields, and normalises", () => {
    const list = listFromRows("me", [
      row("a", "stuck first", { state: "stuck", help_note: "why", is_now: true }),
      row("b", "dropped", { state: "dropped" }),
      { id: 7, text: null, state: "odd", is_now: true, cheers: "3", done_at: 5 },
      row("d", "done", {
        state: "done",
        done_at: "2025-03-03T09:00:00Z",
        celebrating_until: "2025-03-03T09:05:00Z",
        help_note: "",
      }),
    ]);
    expect(list.items).toEqual([
      { id: "a", text: "stuck first", state: "stuck", stuckNote: "why", cheers: 0 },
      // The first open item is stuck, so nothing is "now" even where the row said so.
      { id: "7", text: "", state: "todo", cheers: 0 },
      {
        id: "d",
        text: "done",
        state: "done",
        cheers: 0,
        doneAt: "2025-03-03T09:00:00Z",
        celebratingUntil: "2025-03-03T09:05:00Z",
      },
    ]);
    expect(listFromRows("me", { id: "x" }).items).toEqual([]);
    expect(needsHelpText("the build")).toBe("✋ Needs help: the build");
  });
});

describe("local edits and what they write", () => {
  it("adds locally up to five open items but still sends the sixth, and the reload has the last word", async () => {
    const kept = [1, 2, 3, 4, 5].map((n) => row(ID(n), `task ${n}`));
    const b = fakeBackend((c) => (c.name === "today_get" || c.name === "today_save" ? kept : []));
    const store = storeWith(b);
    for (let n = 1; n <= 5; n++) void store.add(`task ${n}`);
    expect(store.mine().items.map((i) => [i.id, i.state])).toEqual([
      ["t1", "now"],
      ["t2", "todo"],
      ["t3", "todo"],
      ["t4", "todo"],
      ["t5", "todo"],
    ]);
    const version = store.version;
    await store.add("  sixth  ");
    expect(store.mine().items.map((i) => i.id)).toEqual(kept.map((k) => k.id));
    expect(store.version).toBeGreaterThan(version);
    const saves = b.calls.filter((c) => c.name === "today_save");
    expect(saves.at(-1)!.args).toEqual({ p_done: [], p_add: ["sixth"], p_order: null, p_drop: [], p_edit: [] });
    await store.add("   ");
    expect(b.calls.filter((c) => c.name === "today_save")).toHaveLength(6);
  });

  it("shows edits of unsaved items at once and writes them on the ids the backend gives, once it has", async () => {
    // The backend answers each add with the list so far; "b" fails to save.
    const kept: ReturnType<typeof row>[] = [];
    const b = fakeBackend((c) => {
      if (c.name !== "today_save" || !c.args) return kept;
      for (const text of c.args.p_add as string[]) kept.push(row(ID(kept.length + 1), text));
      return kept;
    });
    const store = storeWith(b);
    b.hold(true);
    const adds = [store.add("a"), store.add("b"), store.add("c")];
    await settle();
    const before = b.calls.length;
    const edits = [store.tick("t3"), store.askHelp("t1", "help"), store.move("t2", 1), store.remove("t2")];
    await settle();
    expect(b.calls.length, "nothing is sent for an item the backend does not know yet").toBe(before);
    expect(store.mine().items).toEqual([
      { id: "t1", text: "a", state: "stuck", stuckNote: "help", cheers: 0 },
      { id: "t3", text: "c", state: "done", doneAt: "2025-03-03T10:00:00.000Z", cheers: 0 },
    ]);

    b.hold(false);
    const [a, bee, c] = b.held.splice(0, 3);
    a!.release();
    await settle();
    bee!.fail();
    c!.release();
    await Promise.all([...adds, ...edits]);
    // "a" became ID(1) and "c" ID(2); "b" never saved, so removing it sends nothing.
    const writes = b.calls.filter((call) => call.name !== "today_get" && call.name !== "today_save_status");
    expect(writes.slice(3).map((call) => [call.name, call.args])).toEqual(
      expect.arrayContaining([
        ["today_stuck", { p_id: ID(1), p_note: "help" }],
        ["today_save", { p_done: [ID(2)], p_add: [], p_order: null, p_drop: [], p_edit: [] }],
      ]),
    );
    expect(writes).toHaveLength(5);
  });

  it("writes each edit of a saved item with its procedure, then reloads the own list even after a failure", async () => {
    const saved = [
      row(ID(1), "a", { state: "stuck", help_note: "n" }),
      row(ID(2), "b"),
      row(ID(3), "c", { state: "done", done_at: "2025-03-03T09:00:00Z" }),
    ];
    const b = fakeBackend((c) => (c.name === "today_get" ? saved : []));
    const store = storeWith(b);
    await store.reloadMine();
    expect(store.mine().items.map((i) => i.state)).toEqual(["stuck", "todo", "done"]);

    b.hold(true);
    void store.tick(ID(1));
    // A stuck item ticked done loses its help note.
    expect(store.mine().items[0]).toMatchObject({ state: "done", doneAt: "2025-03-03T10:00:00.000Z" });
    expect(store.mine().items[0]!.stuckNote).toBeUndefined();
    await settle();
    b.held.shift()!.fail();
    await settle();
    // The failed write leaves the optimistic state until the reload answers.
    expect(store.mine().items[0]!.state).toBe("done");
    expect(b.held.map((h) => h.call.name)).toEqual(["today_get"]);
    b.held.shift()!.release();
    await settle();
    expect(store.mine().items[0]!.state).toBe("stuck");
    b.hold(false);

    b.calls.length = 0;
    await store.tick(ID(3));
    await store.askHelp(ID(2), "   ");
    await store.clearHelp(ID(1));
    await store.remove(ID(2));
    const writes = b.calls.filter((c) => c.name !== "today_get");
    expect(writes).toEqual([
      { name: "today_undo_done", args: { p_id: ID(3) } },
      { name: "today_stuck", args: { p_id: ID(2), p_note: null } },
      { name: "today_unstuck", args: { p_id: ID(1), p_helper_ids: [], p_thanks: null } },
      { name: "today_save", args: { p_done: [], p_add: [], p_order: null, p_drop: [ID(2)], p_edit: [] } },
    ]);
    expect(b.names().filter((n) => n === "today_get")).toHaveLength(4);
  });

  it("cuts a help note to 80 characters", async () => {
    const b = fakeBackend(() => [row(ID(1), "a")]);
    const store = storeWith(b);
    await store.reloadMine();
    b.hold(true);
    void store.askHelp(ID(1), `  ${"x".repeat(100)}  `);
    expect(store.mine().items[0]!.stuckNote).toBe("x".repeat(80));
  });

  it("never sends a local id in a reorder", async () => {
    const b = fakeBackend(() => [row(ID(1), "a"), row(ID(2), "b")]);
    const store = storeWith(b);
    await store.reloadMine();
    b.hold(true);
    void store.add("fresh"); // t1, not saved yet
    await settle();
    b.calls.length = 0;
    void store.move(ID(2), 1);
    expect(store.mine().items.map((i) => i.id)).toEqual([ID(1), "t1", ID(2)]);
    await settle();
    expect(b.calls.filter((c) => c.name === "today_save").map((c) => c.args!.p_order)).toEqual([[ID(1), ID(2)]]);
    b.calls.length = 0;
    await store.move(ID(1), -1); // no place there
    expect(b.calls).toEqual([]);
  });
});

describe("make now", () => {
  it("lifts an open item to just above the first open one, keeping the rest in order, and saves that order", async () => {
    const b = fakeBackend((c) =>
      c.name === "today_get"
        ? [row(ID(1), "done", { state: "done" }), row(ID(2), "b", { is_now: true }), row(ID(3), "c"), row(ID(4), "d")]
        : [],
    );
    const store = storeWith(b);
    await store.reloadMine();
    b.calls.length = 0;
    b.hold(true);
    void store.makeNow(ID(4));
    expect(store.mine().items.map((i) => [i.text, i.state])).toEqual([
      ["done", "done"],
      ["d", "now"],
      ["b", "todo"],
      ["c", "todo"],
    ]);
    await settle();
    expect(b.calls.filter((c) => c.name === "today_save").map((c) => c.args!.p_order)).toEqual([[ID(4), ID(2), ID(3)]]);
    b.calls.length = 0;
    await Promise.all([store.makeNow(ID(4)), store.makeNow(ID(1))]); // already current; a done item stays put
    expect(b.calls).toEqual([]);
  });
});

describe("reloads", () => {
  it("drops a reload of a list that finishes after a newer one", async () => {
    const b = fakeBackend();
    const store = storeWith(b);
    b.hold(true);
    void store.reloadOther("u1");
    void store.reloadOther("u1");
    await settle();
    const [older, newer] = b.held.splice(0);
    newer!.release([row(ID(2), "new")]);
    await settle();
    older!.release([row(ID(1), "old")]);
    await settle();
    expect(store.of("u1")!.items.map((i) => i.text)).toEqual(["new"]);
  });

  it("keeps another person's list when its reload fails", async () => {
    const b = fakeBackend(() => [row(ID(1), "theirs")]);
    const store = storeWith(b);
    await store.reloadOther("u1");
    b.hold(true);
    void store.reloadOther("u1");
    await settle();
    b.held.shift()!.fail();
    await settle();
    expect(store.of("u1")!.items.map((i) => i.text)).toEqual(["theirs"]);
  });
});

describe("cheers", () => {
  it("counts locally only, without a followed room or for a local id; with both, cheers and reloads that person", async () => {
    const b = fakeBackend((c) => (c.name === "today_get" ? [row(ID(9), "theirs", { cheers: 4 })] : []));
    const store = storeWith(b);
    await store.reloadOther("u1");
    b.calls.length = 0;
    await store.cheer("u1", ID(9));
    expect(store.of("u1")!.items[0]!.cheers).toBe(5);
    expect(b.calls).toEqual([]);

    const stop = store.followRoom("room-1", ["u1"]);
    await settle();
    b.calls.length = 0;
    await store.cheer("u1", ID(9));
    expect(b.calls).toEqual([
      { name: "today_cheer", args: { p_id: ID(9), p_room: "room-1" } },
      { name: "today_get", args: { p_user: "u1" } },
    ]);
    expect(store.of("u1")!.items[0]!.cheers).toBe(4);
    stop();
  });
});

describe("following a room", () => {
  it("loads every list, reloads after 300 ms of quiet on item changes and at once on cheers, and stops", async () => {
    vi.useFakeTimers();
    const b = fakeBackend((c) =>
      c.name === "today_room" ? [{ user_id: "u1", status_changed_at: "2025-03-03T09:30:00Z" }, { user_id: "u2" }] : [],
    );
    const store = storeWith(b);
    const stop = store.followRoom("room-1", ["u1", "u2"]);
    await vi.advanceTimersByTimeAsync(0);
    expect(b.names().sort()).toEqual(["today_get", "today_get", "today_get", "today_room"]);
    expect(b.channels).toEqual([expect.stringMatching(/^today:room-1:\d+$/)]);
    expect(store.statusChangedAt("u1")).toBe(Date.parse("2025-03-03T09:30:00Z"));
    expect(store.statusChangedAt("u2")).toBeNull();

    b.calls.length = 0;
    b.handlers.get("today_items")!();
    await vi.advanceTimersByTimeAsync(RELOAD_QUIET_MS - 50);
    b.handlers.get("today_items")!();
    await vi.advanceTimersByTimeAsync(RELOAD_QUIET_MS - 50);
    expect(b.calls).toEqual([]);
    await vi.advanceTimersByTimeAsync(50);
    expect(b.names().filter((n) => n === "today_get")).toHaveLength(3);

    b.calls.length = 0;
    b.handlers.get("today_item_cheers")!();
    await vi.advanceTimersByTimeAsync(0);
    expect(b.calls.map((c) => c.args)).toEqual([{ p_user: "u1" }, { p_user: "u2" }]);

    b.handlers.get("today_items")!();
    stop();
    b.calls.length = 0;
    await vi.advanceTimersByTimeAsync(RELOAD_QUIET_MS * 2);
    expect(b.calls).toEqual([]);
    expect(b.removed).toHaveLength(1);
  });

  it("opens no channel for a room with nobody else", async () => {
    const b = fakeBackend();
    const store = storeWith(b);
    store.followRoom(null, []);
    await settle();
    expect(b.channels).toEqual([]);
    expect(b.names()).toEqual(["today_get"]);
  });
});

describe("device id", () => {
  it.each([
    ["keeps a stored id of 16 characters", "abcdefghijklmnop", "abcdefghijklmnop"],
    ["replaces a stored id of 10 characters", "abcdefghij", /^[0-9a-f]{32}$/],
    ["makes one when none is stored", null, /^[0-9a-f]{32}$/],
  ])("%s", (_name, stored, expected) => {
    const map = new Map<string, string>(stored === null ? [] : [[DEVICE_ID_KEY, stored]]);
    const storage = {
      getItem: (k: string) => map.get(k) ?? null,
      setItem: (k: string, v: string) => void map.set(k, v),
    };
    const id = deviceId(storage);
    if (typeof expected === "string") expect(id).toBe(expected);
    else expect(id).toMatch(expected);
    expect(map.get(DEVICE_ID_KEY)).toBe(id);
  });

  it("makes a fresh id each time when storage fails", () => {
    const broken = {
      getItem: () => {
        throw new Error("denied");
      },
      setItem: () => {},
    };
    expect(deviceId(broken)).not.toBe(deviceId(broken));
  });
});
