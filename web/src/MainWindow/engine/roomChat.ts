// The chat of the user's current room: the newest page, older pages, lines
// arriving on the room channel, the user's own lines sent under a client-made
// id (a retry reuses it, so the backend stores each line once), and the
// unread count. Chat failures stay in the chat's own error.

import { EMPTY_CHAT, orderChatLines, type ChatInternal, type ChatLineRecord } from "../../shared/buildSnapshot";
import { CHAT_PAGE_SIZE } from "../../client/contract";
import type { MessageLine } from "../../shared/messageRows";
import { endsSession } from "../../shared/backendErrors";
import { NO_ROOM_TEXT } from "./dispatchRoutes";
import { checkMessage, TOO_LONG_TEXT } from "../chat/messageCheck";
import { pendingSeat, type EngineCore, type RoomSideHooks } from "./engineCore";

export const CHAT_TEXTS = {
  noRoom: NO_ROOM_TEXT,
  sitDown: "Sit down to reply.",
  tooLong: TOO_LONG_TEXT,
} as const;

/** Present and new lines by id (a new line replaces the present one), in reading order. */
export function mergeLines(present: readonly ChatLineRecord[], incoming: readonly ChatLineRecord[]): ChatLineRecord[] {
  const byId = new Map(present.map((line) => [line.id, line]));
  for (const line of incoming) byId.set(line.id, line);
  return orderChatLines([...byId.values()]);
}

/**
 * A first page against the lines already held. `followed` names the held
 * lines that came from pages or the channel in one unbroken run, as they stood
 * when the page was asked for; lines that arrived while the page was on its
 * way, or the user's own lines confirmed while the channel was down, prove
 * nothing about what came before them. When the page shares no followed line,
 * more than a page arrived while the chat was not following (a reconnect):
 * merging would leave a silent gap, so the held lines older than the page go
 * and paging older continues from its oldest line. Held lines from the page's
 * oldest on stay, as they arrived live after it was read.
 */
export function applyFirstPage(
  held: readonly ChatLineRecord[],
  page: readonly ChatLineRecord[],
  hadMore: boolean,
  followed: ReadonlySet<string> = new Set(held.map((line) => line.id)),
) {
  const full = page.length >= CHAT_PAGE_SIZE;
  if (held.length === 0) return { lines: mergeLines([], page), hasMore: full };
  if (!page.some((line) => followed.has(line.id))) {
    const merged = mergeLines(held, page);
    if (page.length === 0) return { lines: merged.filter((line) => !followed.has(line.id)), hasMore: false };
    const oldest = orderChatLines(page)[0]!.id;
    return { lines: merged.slice(merged.findIndex((line) => line.id === oldest)), hasMore: full };
  }
  return { lines: mergeLines(held, page), hasMore: hadMore };
}

export class RoomChat {
  /** Whether the main window's chat view is on screen. */
  visible = false;
  private readRoomListeners: Array<(roomId: string) => void> = [];
  /** The user's own lines held only from their send call, not yet seen on the channel or in a page. */
  private sentOnly = new Set<string>();

  constructor(private readonly core: EngineCore) {}

  private get chat(): ChatInternal {
    return this.core.src.chat;
  }

  private set chat(next: ChatInternal) {
    this.core.src.chat = next;
  }

  /** What the chat does with the room channel's events and the refresh's room. */
  readonly hooks = {
    onMessage: (line: MessageLine) => this.onMessage(line),
    onMessageUpdated: (line: MessageLine) => this.onMessageUpdated(line),
    followRoom: (roomId: string | null) => this.follow(roomId),
    reloadChatIfShowing: (roomId: string) => {
      if (this.chat.roomId === roomId) void this.loadFirstPage();
    },
  };

  /** Listens on the room side's hooks. */
  listenOn(room: RoomSideHooks): void {
    room.message.add(this.hooks.onMessage);
    room.messageUpdated.add(this.hooks.onMessageUpdated);
    room.followRoom.add(this.hooks.followRoom);
    room.resubscribed.add(this.hooks.reloadChatIfShowing);
  }

  /** Called with the room whose chat was just marked read. */
  onRoomRead(listener: (roomId: string) => void): void {
    this.readRoomListeners.push(listener);
  }

  register(): void {
    const { core } = this;
    core.handle("chat_view", { route: "chat" }, (c) => {
      this.visible = c.visible;
      if (c.visible) return this.markRead();
    });
    core.handle("chat_mark_read", { route: "chat" }, () => this.markRead());
    core.handle("chat_reload", { route: "chat" }, () => this.reload());
    core.handle("chat_load_older", { route: "chat" }, () => this.loadOlder());
    core.handle("send_message", { route: "chat" }, (c) => this.send(c.clientId, c.text));
    core.handle("retry_message", { route: "chat" }, (c) => this.retry(c.clientId));
  }

  /** After each refresh: the chat follows the current room. */
  follow(roomId: string | null): void {
    if (roomId === null) {
      if (this.chat.roomId !== null) this.chat = { ...EMPTY_CHAT };
      this.sentOnly.clear();
      return;
    }
    if (this.chat.roomId === roomId) return;
    this.sentOnly.clear();
    const unread = this.core.src.rooms.find((summary) => summary.id === roomId)?.unread ?? 0;
    this.chat = { ...EMPTY_CHAT, roomId, status: "loading", unread };
    void this.loadFirstPage();
  }

  async reload(): Promise<void> {
    if (this.chat.roomId === null) return;
    this.chat = { ...this.chat, status: "loading", error: null };
    this.core.publish();
    await this.loadFirstPage();
  }

  async loadFirstPage(): Promise<void> {
    const { core } = this;
    const roomId = this.chat.roomId;
    if (roomId === null) return;
    const gen = core.generation;
    const current = () => gen === core.generation && this.chat.roomId === roomId;
    const followed = new Set(this.chat.lines.map((line) => line.id).filter((id) => !this.sentOnly.has(id)));
    try {
      const page = await core.deps.backend.listMessages(roomId, { limit: CHAT_PAGE_SIZE });
      if (!current()) return;
      for (const line of page) this.sentOnly.delete(line.id);
      const { lines, hasMore } = applyFirstPage(this.chat.lines, page.map(record), this.chat.hasMore, followed);
      this.chat = { ...this.chat, status: "ready", lines, hasMore, error: null };
    } catch (failure) {
      if (gen !== core.generation) return;
      const error = core.asFailure(failure);
      if (endsSession(error)) return core.endSession(error);
      if (this.chat.roomId !== roomId) return;
      this.chat = { ...this.chat, status: "error", error: error.message, loadingOlder: false };
    }
    core.publish();
  }

  async loadOlder(): Promise<void> {
    const { core } = this;
    const chat = this.chat;
    const roomId = chat.roomId;
    if (roomId === null || chat.loadingOlder || !chat.hasMore || chat.lines.length === 0) return;
    const oldest = orderChatLines(chat.lines)[0]!;
    const gen = core.generation;
    this.chat = { ...chat, loadingOlder: true };
    core.publish();
    try {
      const page = await core.deps.backend.listMessages(roomId, {
        before: { createdAt: oldest.createdAt, id: oldest.id },
        limit: CHAT_PAGE_SIZE,
      });
      if (gen !== core.generation || this.chat.roomId !== roomId) return;
      for (const line of page) this.sentOnly.delete(line.id);
      this.chat = {
        ...this.chat,
        lines: mergeLines(this.chat.lines, page.map(record)),
        hasMore: page.length >= CHAT_PAGE_SIZE,
        loadingOlder: false,
      };
    } catch (failure) {
      if (gen !== core.generation) return;
      const error = core.asFailure(failure);
      if (endsSession(error)) return core.endSession(error);
      if (this.chat.roomId !== roomId) return;
      this.chat = { ...this.chat, loadingOlder: false, error: error.message };
    }
    core.publish();
  }

  private onMessage(line: MessageLine): void {
    const chat = this.chat;
    if (chat.roomId === null || line.roomId !== chat.roomId) return;
    const mine = line.authorId !== null && line.authorId === this.core.src.userId;
    const known = chat.lines.some((held) => held.id === line.id);
    const countIt = !known && !mine && !this.visible;
    this.sentOnly.delete(line.id);
    this.chat = {
      ...chat,
      outgoing: chat.outgoing.filter((out) => out.id !== line.id),
      lines: mergeLines(chat.lines, [record(line)]),
      unread: chat.unread + (countIt ? 1 : 0),
    };
    if (this.visible && !mine) void this.markRead();
    this.core.publish();
  }

  private onMessageUpdated(line: MessageLine): void {
    const chat = this.chat;
    if (chat.roomId === null || line.roomId !== chat.roomId) return;
    // A change to a line older than everything held would become the paging
    // cursor and skip the lines between; it arrives with its page instead.
    const oldest = orderChatLines(chat.lines)[0];
    if (
      oldest &&
      !chat.lines.some((held) => held.id === line.id) &&
      orderChatLines([oldest, record(line)])[0]!.id !== oldest.id
    )
      return;
    this.chat = { ...chat, lines: mergeLines(chat.lines, [record(line)]) };
    this.core.publish();
  }

  async markRead(): Promise<void> {
    const { core } = this;
    const roomId = this.chat.roomId;
    if (roomId === null) return;
    const gen = core.generation;
    try {
      await core.deps.backend.markChatRead();
    } catch (failure) {
      if (gen !== core.generation) return;
      const error = core.asFailure(failure);
      if (endsSession(error)) core.endSession(error);
      return;
    }
    if (gen !== core.generation || this.chat.roomId !== roomId) return;
    this.chat = { ...this.chat, unread: 0 };
    core.publish();
    for (const listener of this.readRoomListeners) listener(roomId);
  }

  private setError(text: string): void {
    this.chat = { ...this.chat, error: text };
    this.core.publish();
  }

  /** Checks shared by sending and retrying; the error text, or null when the user may post. */
  private postingBlocked(): string | null {
    const { src } = this.core;
    if (this.chat.roomId === null || this.chat.roomId !== src.room?.id) return CHAT_TEXTS.noRoom;
    if (pendingSeat(src, this.core.deps.now()) === "out") return CHAT_TEXTS.sitDown;
    return null;
  }

  /** Sends a line under the given id; chat replies from other views use it too. */
  async send(clientId: string, text: string): Promise<void> {
    const blocked = this.postingBlocked();
    if (blocked) return this.setError(blocked);
    const { body, problem } = checkMessage(text);
    if (problem === "empty") return;
    if (problem === "too_long") return this.setError(CHAT_TEXTS.tooLong);
    if (this.chat.outgoing.some((out) => out.id === clientId)) return;
    const roomId = this.chat.roomId!;
    const createdAt = new Date(this.core.deps.now()).toISOString();
    this.chat = {
      ...this.chat,
      outgoing: [...this.chat.outgoing, { id: clientId, body, roomId, createdAt, status: "sending" }],
      error: null,
    };
    this.core.publish();
    await this.deliver(clientId, body, roomId);
  }

  async retry(clientId: string): Promise<void> {
    const line = this.chat.outgoing.find((out) => out.id === clientId);
    if (!line || line.status !== "failed") return;
    if (pendingSeat(this.core.src, this.core.deps.now()) === "out") return this.setError(CHAT_TEXTS.sitDown);
    this.chat = {
      ...this.chat,
      outgoing: this.chat.outgoing.map((out) => (out.id === clientId ? { ...out, status: "sending" } : out)),
      error: null,
    };
    this.core.publish();
    await this.deliver(clientId, line.body, line.roomId);
  }

  private async deliver(clientId: string, body: string, roomId: string): Promise<void> {
    const { core } = this;
    const gen = core.generation;
    try {
      const confirmed = await core.deps.backend.sendMessage(clientId, body, roomId);
      if (gen !== core.generation) return;
      core.deps.analytics.track("chat_message_sent", { surface: "room_chat" });
      if (this.chat.roomId === roomId) {
        if (!this.chat.lines.some((held) => held.id === confirmed.id)) this.sentOnly.add(confirmed.id);
        this.chat = {
          ...this.chat,
          outgoing: this.chat.outgoing.filter((out) => out.id !== clientId),
          lines: mergeLines(this.chat.lines, [record(confirmed)]),
        };
      }
    } catch (failure) {
      if (gen !== core.generation) return;
      const error = core.asFailure(failure);
      if (endsSession(error)) return core.endSession(error);
      if (this.chat.roomId !== roomId) return;
      this.chat = {
        ...this.chat,
        outgoing: this.chat.outgoing.map((out) => (out.id === clientId ? { ...out, status: "failed" } : out)),
        error: error.message,
      };
    }
    core.publish();
  }
}

/** A line as the chat holds it, without a sending state a caller may have attached. */
function record(line: MessageLine | (MessageLine & { status?: unknown })): ChatLineRecord {
  const { id, roomId, authorId, kind, systemEvent, body, createdAt } = line;
  return { id, roomId, authorId, kind, systemEvent, body, createdAt };
}
