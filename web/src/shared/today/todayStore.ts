// The one owner of today lists in a window: the user's own list and those of
// the people in the followed room. Edits show at once and are then written;
// every write is followed by a reload, so the backend's list has the last word.

import type { RealtimeChannel, SupabaseClient } from "@supabase/supabase-js";
import { nextChannelCounter, TODAY_CHANNEL, type RpcClient } from "../../client/contract";
import {
  currentItem,
  helpNote,
  isLocalId,
  normalise,
  OPEN_ITEM_LIMIT,
  openCount,
  statusTimesFromRows,
  stuckItem,
  type TodayItem,
  type TodayList,
} from "./todayItems";

export { currentItem, stuckItem, needsHelpText } from "./todayItems";

export const RELOAD_QUIET_MS = 300;
const ME = "me";

export type TodayClient = RpcClient & Pick<SupabaseClient, "channel" | "removeChannel">;

export interface TodayStoreOptions {
  /** The window's own backend client when not given. */
  loadClient?: () => Promise<TodayClient>;
  now?: () => number;
}

// The procedures load with the client, on the first read or write, so a
// window that loads no list (the overlay until it is used) never parses them.
type TodayApi = typeof import("./todayApi");
let api: TodayApi;

type Listenable = { on(type: string, filter: Record<string, unknown>, callback: () => void): unknown };

async function windowClient(): Promise<TodayClient> {
  return (await import("../../client/backendClient")).backendClient;
}

export class TodayStore {
  private lists = new Map<string, TodayList>([[ME, { userId: ME, items: [] }]]);
  private statusTimes = new Map<string, number | null>();
  private listeners = new Set<() => void>();
  private localCounter = 0;
  /** Items added here and not yet answered: their local id → the id the backend gave them, or null. */
  private saving = new Map<string, Promise<string | null>>();
  private roomId: string | null = null;
  private others: string[] = [];
  /** Per list, the number of the newest reload: an older one that finishes later is dropped. */
  private reloadSeq = new Map<string, number>();
  private statusSeq = 0;
  private clientPromise: Promise<TodayClient> | null = null;
  private readonly loadClient: () => Promise<TodayClient>;
  private readonly now: () => number;
  version = 0;

  constructor(options: TodayStoreOptions = {}) {
    this.loadClient = options.loadClient ?? windowClient;
    this.now = options.now ?? Date.now;
  }

  mine(): TodayList {
    return this.lists.get(ME)!;
  }

  of(userId: string): TodayList | undefined {
    return this.lists.get(userId);
  }

  currentItem(list: TodayList | undefined): TodayItem | undefined {
    return currentItem(list);
  }

  stuckItem(list: TodayList | undefined): TodayItem | undefined {
    return stuckItem(list);
  }

  statusChangedAt(userId: string): number | null {
    return this.statusTimes.get(userId) ?? null;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  // ---- edits of the user's own list

  add(text: string): Promise<void> {
    const trimmed = text.trim();
    if (trimmed === "") return Promise.resolve();
    const items = this.mine().items;
    const known = new Set(items.map((i) => i.id));
    // The local limit does not stop the save; the reload shows what the backend kept.
    const saved = this.client()
      .then((c) => api.todaySave(c, { add: [trimmed] }))
      .then(
        (list) => [...list.items].reverse().find((i) => !known.has(i.id) && i.text === trimmed)?.id ?? null,
        () => null,
      );
    if (openCount(items) < OPEN_ITEM_LIMIT) {
      this.localCounter += 1;
      const id = `t${this.localCounter}`;
      this.setMine([...items, { id, text: trimmed, state: "todo", cheers: 0 }]);
      this.saving.set(id, saved);
      void saved.then(() => this.saving.delete(id));
    }
    return saved.then(() => this.reloadMine());
  }

  tick(id: string): Promise<void> {
    const item = this.mine().items.find((i) => i.id === id);
    if (!item) return Promise.resolve();
    const wasDone = item.state === "done";
    this.replaceMine(id, (i) => {
      const { stuckNote: _note, doneAt: _at, ...rest } = i;
      return wasDone
        ? { ...rest, state: "todo" }
        : { ...rest, state: "done", doneAt: new Date(this.now()).toISOString() };
    });
    return this.writeItem(id, (c, saved) =>
      wasDone ? api.todayUndoDone(c, saved) : api.todaySave(c, { done: [saved] }),
    );
  }

  remove(id: string): Promise<void> {
    const items = this.mine().items;
    if (!items.some((i) => i.id === id)) return Promise.resolve();
    this.setMine(items.filter((i) => i.id !== id));
    return this.writeItem(id, (c, saved) => api.todaySave(c, { drop: [saved] }));
  }

  move(id: string, delta: number): Promise<void> {
    const items = [...this.mine().items];
    const from = items.findIndex((i) => i.id === id);
    const to = from + delta;
    if (from < 0 || to < 0 || to >= items.length || delta === 0) return Promise.resolve();
    [items[from], items[to]] = [items[to]!, items[from]!];
    this.setMine(items);
    if (isLocalId(id)) return Promise.resolve();
    // Items the backend has not saved yet have no id it knows; sending one would fail the whole save.
    const order = this.mine()
      .items.filter((i) => i.state !== "done" && !isLocalId(i.id))
      .map((i) => i.id);
    return this.write((c) => api.todaySave(c, { order }));
  }

  /** Moves an open item up to stand right above the first open one, which makes it the current item. */
  makeNow(id: string): Promise<void> {
    const items = this.mine().items;
    const from = items.findIndex((i) => i.id === id);
    const to = items.findIndex((i) => i.state !== "done");
    if (from < 0 || to < 0 || from <= to || items[from]!.state === "done") return Promise.resolve();
    const moved = [...items];
    const [item] = moved.splice(from, 1);
    moved.splice(to, 0, item!);
    this.setMine(moved);
    const order = this.mine()
      .items.filter((i) => i.state !== "done" && !isLocalId(i.id))
      .map((i) => i.id);
    if (isLocalId(id)) return Promise.resolve();
    return this.write((c) => api.todaySave(c, { order }));
  }

  askHelp(id: string, note: string): Promise<void> {
    if (!this.mine().items.some((i) => i.id === id)) return Promise.resolve();
    const kept = helpNote(note);
    this.replaceMine(id, (i) => {
      const { stuckNote: _note, ...rest } = i;
      return kept === undefined ? { ...rest, state: "stuck" } : { ...rest, state: "stuck", stuckNote: kept };
    });
    return this.writeItem(id, (c, saved) => api.todayStuck(c, saved, note));
  }

  clearHelp(id: string): Promise<void> {
    if (!this.mine().items.some((i) => i.id === id)) return Promise.resolve();
    this.replaceMine(id, (i) => {
      const { stuckNote: _note, ...rest } = i;
      return { ...rest, state: "todo" };
    });
    return this.writeItem(id, (c, saved) => api.todayUnstuck(c, saved));
  }

  cheer(userId: string, itemId: string): Promise<void> {
    const list = this.lists.get(userId);
    if (!list || !list.items.some((i) => i.id === itemId)) return Promise.resolve();
    this.lists.set(userId, {
      ...list,
      items: list.items.map((i) => (i.id === itemId ? { ...i, cheers: i.cheers + 1 } : i)),
    });
    this.changed();
    const roomId = this.roomId;
    if (isLocalId(itemId) || roomId === null) return Promise.resolve();
    return this.client()
      .then((c) => api.todayCheer(c, itemId, roomId))
      .catch(() => {})
      .then(() => this.reloadOther(userId));
  }

  // ---- reading from the backend

  /** The room's finished items of the last days, as the backend answers them; failures are thrown. */
  roomHistory(roomId: string, days = 7): Promise<unknown[]> {
    return this.client().then((c) => api.todayRoomHistory(c, roomId, days));
  }

  /** The user's own list, and at the same time the room's status-change times. */
  reloadMine(): Promise<void> {
    const roomId = this.roomId;
    const statuses =
      roomId === null
        ? Promise.resolve()
        : (() => {
            const seq = ++this.statusSeq;
            return this.client()
              .then((c) => api.todayRoom(c, roomId))
              .then((rows) => {
                if (seq !== this.statusSeq) return;
                this.statusTimes = statusTimesFromRows(rows);
                this.changed();
              })
              .catch(() => {});
          })();
    return Promise.all([statuses, this.reload(ME, null)]).then(() => {});
  }

  reloadOther(userId: string): Promise<void> {
    return this.reload(userId, userId);
  }

  followRoom(roomId: string | null, otherUserIds: readonly string[]): () => void {
    this.roomId = roomId;
    this.others = [...otherUserIds];
    const others = this.others;
    let stopped = false;
    let channel: RealtimeChannel | null = null;
    let client: TodayClient | null = null;
    let quiet: ReturnType<typeof setTimeout> | undefined;

    void this.reloadMine();
    for (const id of others) void this.reloadOther(id);

    void this.client()
      .then((c) => {
        if (stopped || others.length === 0) return;
        client = c;
        const ch = c.channel(`today:${roomId ?? "none"}:${nextChannelCounter()}`);
        const [items, cheers] = TODAY_CHANNEL.rowChanges();
        (ch as unknown as Listenable).on(
          "postgres_changes",
          { event: "*", schema: "public", table: items!.table },
          () => {
            clearTimeout(quiet);
            quiet = setTimeout(() => {
              if (stopped) return;
              void this.reloadMine();
              for (const id of others) void this.reloadOther(id);
            }, RELOAD_QUIET_MS);
          },
        );
        (ch as unknown as Listenable).on(
          "postgres_changes",
          { event: "*", schema: "public", table: cheers!.table },
          () => {
            if (stopped) return;
            for (const id of others) void this.reloadOther(id);
          },
        );
        ch.subscribe();
        channel = ch;
      })
      .catch((error: unknown) => console.warn("today: following the room's lists failed", error));

    return () => {
      if (stopped) return;
      stopped = true;
      clearTimeout(quiet);
      if (client && channel) void Promise.resolve(client.removeChannel(channel)).catch(() => {});
      channel = null;
    };
  }

  // ---- internals

  private client(): Promise<TodayClient> {
    this.clientPromise ??= Promise.all([this.loadClient(), import("./todayApi")]).then(
      ([client, calls]) => {
        api = calls;
        return client;
      },
      (error: unknown) => {
        this.clientPromise = null;
        throw error;
      },
    );
    return this.clientPromise;
  }

  private reload(key: string, userId: string | null): Promise<void> {
    const seq = (this.reloadSeq.get(key) ?? 0) + 1;
    this.reloadSeq.set(key, seq);
    return this.client()
      .then((c) => api.todayGet(c, userId))
      .then((list) => {
        if (this.reloadSeq.get(key) !== seq) return;
        this.lists.set(key, { userId: key, items: list.items });
        this.changed();
      })
      .catch(() => {
        // A failed reload keeps what is shown.
      });
  }

  /** A write to the backend, then, whatever its outcome, a reload of the own list. */
  private write(run: (client: TodayClient) => Promise<unknown>): Promise<void> {
    return this.client()
      .then(run)
      .catch(() => {})
      .then(() => this.reloadMine());
  }

  /**
   * An edit of one item of the own list. An item added here that the backend
   * has not answered yet is edited once it has its id, so a quick tick or ask
   * for help is not lost; one whose save failed has nothing to edit.
   */
  private writeItem(id: string, run: (client: TodayClient, savedId: string) => Promise<unknown>): Promise<void> {
    if (!isLocalId(id)) return this.write((c) => run(c, id));
    const saving = this.saving.get(id);
    if (!saving) return Promise.resolve();
    return saving.then((saved) => (saved === null ? undefined : this.write((c) => run(c, saved))));
  }

  private setMine(items: TodayItem[]): void {
    this.lists.set(ME, { userId: ME, items: normalise(items) });
    this.changed();
  }

  private replaceMine(id: string, change: (item: TodayItem) => TodayItem): void {
    this.setMine(this.mine().items.map((i) => (i.id === id ? change(i) : i)));
  }

  private changed(): void {
    this.version += 1;
    for (const listener of [...this.listeners]) listener();
  }
}
