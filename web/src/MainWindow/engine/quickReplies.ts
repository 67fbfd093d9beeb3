// One-tap answers to people in the room: a cheer, "on it", a wave, a short
// reply, a chat reply, and taking a tap back. Each outcome lands only in
// `overlayResult` under the request id the sender chose, so a quick reply
// never raises the engine's error or busy flag.

import type { MessageLine } from "../../shared/messageRows";
import type { OverlayResult, OverlayResultKind } from "../../shared/snapshot";
import type { StatusDiscussion, ThreadsApi } from "../../shared/threads/threadsApi";
import { threadState } from "../../shared/threads/threadsApi";
import { endsSession } from "../../shared/backendErrors";
import { pendingSeat, type EngineCore } from "./engineCore";
import type { RoomChat } from "./roomChat";

export const UNDO_LIMIT = 20;

export const QUICK_REPLY_TEXTS = {
  notAvailable: "Not available here.",
  nothingToCheer: "Nothing to cheer right now.",
  openStuckChat: "Open the stuck chat to reply.",
  tooLate: "Too late to undo.",
  noStuckThread: "No open stuck thread to reply to.",
  nothingToReply: "Nothing to reply to yet.",
  sitDown: "Sit down to reply.",
  couldNotSend: "Couldn't send that. Try again.",
} as const;

export type UndoEntry =
  | { kind: "cheer"; userId: string; postId: string | null }
  | { kind: "on_it" | "wave"; userId: string; actionId: string | null };

/** Undo entries by request id, oldest first; a new entry beyond the limit pushes the oldest out. */
export class UndoLedger {
  private readonly entries = new Map<string, UndoEntry>();

  constructor(private readonly limit = UNDO_LIMIT) {}

  add(requestId: string, entry: UndoEntry): void {
    this.entries.delete(requestId);
    this.entries.set(requestId, entry);
    while (this.entries.size > this.limit) this.entries.delete(this.entries.keys().next().value!);
  }

  get(requestId: string): UndoEntry | undefined {
    return this.entries.get(requestId);
  }

  delete(requestId: string): void {
    this.entries.delete(requestId);
  }

  clear(): void {
    this.entries.clear();
  }

  get size(): number {
    return this.entries.size;
  }
}

/** An unreadable creation time counts as the oldest. */
function createdMs(discussion: StatusDiscussion): number {
  const ms = Date.parse(discussion.createdAt);
  return Number.isFinite(ms) ? ms : -Infinity;
}

/** The newest of the discussions (the first found on a tie), or null. */
export function newestDiscussion(discussions: readonly StatusDiscussion[]): StatusDiscussion | null {
  let best: StatusDiscussion | null = null;
  for (const d of discussions) if (!best || createdMs(d) > createdMs(best)) best = d;
  return best;
}

class ReplyFailure extends Error {}

export interface QuickReplyDeps {
  chat: RoomChat;
  /** Carries out `open_person` as the engine does for any view. */
  openPerson(userId: string, view: "stuck" | "status"): void;
}

export class QuickReplies {
  readonly undo = new UndoLedger();
  private ledgerGeneration: number;
  private followedRoom: string | null = null;
  private onItRound = 0;

  constructor(
    private readonly core: EngineCore,
    private readonly deps: QuickReplyDeps,
  ) {
    this.ledgerGeneration = core.generation;
  }

  register(): void {
    const { core } = this;
    core.handle("cheer", { route: "early" }, (c) =>
      this.run(c.requestId, "cheer", c.userId, () => this.cheer(c.userId, c.requestId)),
    );
    core.handle("on_it", { route: "early" }, (c) =>
      this.run(c.requestId, "on_it", c.userId, () => this.onIt(c.userId, c.requestId)),
    );
    core.handle("wave", { route: "early" }, (c) =>
      this.run(c.requestId, "wave", c.userId, () => this.wave(c.userId, c.requestId)),
    );
    core.handle("undo_reply", { route: "early" }, (c) => this.undoReply(c.requestId));
    core.handle("send_reply", { route: "early" }, (c) =>
      this.run(c.requestId, "reply", c.userId, () => this.sendReply(c.userId, c.target, c.text)),
    );
    core.handle("send_chat_reply", { route: "early" }, (c) =>
      this.run(c.requestId, "reply", c.userId, () => this.sendChatReply(c.text)),
    );
  }

  /** After every refresh: a chat that switched to a room loads that room's on-it map. */
  followRoom(roomId: string | null): void {
    if (roomId === this.followedRoom) return;
    this.followedRoom = roomId;
    if (roomId !== null) void this.reloadOnIt();
  }

  /** A chat line saying someone is on it changes the map. */
  onMessage(line: MessageLine): void {
    if (line.systemEvent === "on_it" && line.roomId === this.core.src.room?.id) void this.reloadOnIt();
  }

  private get ledger(): UndoLedger {
    // A new session starts with no taps to take back.
    if (this.ledgerGeneration !== this.core.generation) {
      this.ledgerGeneration = this.core.generation;
      this.undo.clear();
    }
    return this.undo;
  }

  private threads(): ThreadsApi {
    const threads = this.core.deps.threads;
    if (!threads) throw new ReplyFailure(QUICK_REPLY_TEXTS.notAvailable);
    return threads;
  }

  private roomId(): string | null {
    return this.core.src.room?.id ?? null;
  }

  /** Runs one quick reply and reports its outcome; a late outcome of an old session is dropped. */
  private async run(
    requestId: string,
    kind: OverlayResultKind,
    userId: string,
    step: () => Promise<{ cheered?: boolean } | void>,
  ): Promise<void> {
    const { core } = this;
    const gen = core.generation;
    let result: OverlayResult;
    try {
      const outcome = await step();
      result = { requestId, kind, userId, ok: true };
      if (outcome && outcome.cheered !== undefined) result.cheered = outcome.cheered;
    } catch (failure) {
      if (gen !== core.generation) return;
      const error = core.asFailure(failure);
      if (endsSession(error)) return core.endSession(error);
      result = { requestId, kind, userId, ok: false, message: error.message };
    }
    if (gen !== core.generation) return;
    core.src.overlayResult = result;
    core.publish();
  }

  private async cheer(userId: string, requestId: string): Promise<{ cheered: boolean }> {
    const threads = this.threads();
    const roomId = this.roomId();
    const discussions = await threads.getDiscussions();
    const post = newestDiscussion(
      discussions.filter((d) => d.roomId === roomId && d.authorId === userId && d.systemEvent === "celebrating"),
    );
    if (!post || roomId === null) throw new ReplyFailure(QUICK_REPLY_TEXTS.nothingToCheer);
    const gen = this.core.generation;
    const cheered = await this.core.deps.backend.replyCheer(post.postId);
    if (gen !== this.core.generation) return { cheered };
    this.setCheered(userId, cheered);
    this.ledger.add(requestId, { kind: "cheer", userId, postId: post.postId });
    this.core.src.discussionsRev += 1;
    return { cheered };
  }

  private setCheered(userId: string, on: boolean): void {
    const set = new Set(this.core.src.cheeredUsers);
    if (on) set.add(userId);
    else set.delete(userId);
    this.core.src.cheeredUsers = [...set];
  }

  private async openThreadOf(userId: string) {
    const roomId = this.roomId();
    const threads = await this.threads().listStuckThreads();
    return threads.find((t) => t.roomId === roomId && t.userId === userId && threadState(t) === "open") ?? null;
  }

  private async onIt(userId: string, requestId: string): Promise<void> {
    this.threads();
    const gen = this.core.generation;
    const thread = this.roomId() === null ? null : await this.openThreadOf(userId);
    if (gen !== this.core.generation) return;
    if (!thread) {
      this.deps.openPerson(userId, "stuck");
      throw new ReplyFailure(QUICK_REPLY_TEXTS.openStuckChat);
    }
    const actionId = await this.core.deps.backend.replyOnIt(thread.id);
    if (gen !== this.core.generation) return;
    this.ledger.add(requestId, { kind: "on_it", userId, actionId });
    void this.reloadOnIt();
  }

  private async wave(userId: string, requestId: string): Promise<void> {
    const gen = this.core.generation;
    const actionId = await this.core.deps.backend.replyWave(userId);
    if (gen !== this.core.generation) return;
    this.ledger.add(requestId, { kind: "wave", userId, actionId });
  }

  private async undoReply(requestId: string): Promise<void> {
    const entry = this.ledger.get(requestId);
    await this.run(requestId, "undo", entry?.userId ?? "", async () => {
      if (!entry) throw new ReplyFailure(QUICK_REPLY_TEXTS.tooLate);
      const { backend } = this.core.deps;
      const gen = this.core.generation;
      if (entry.kind === "cheer") {
        if (!entry.postId) throw new ReplyFailure(QUICK_REPLY_TEXTS.tooLate);
        const cheered = await backend.replyCheer(entry.postId);
        if (gen !== this.core.generation) return { cheered };
        this.setCheered(entry.userId, cheered);
        this.ledger.delete(requestId);
        this.core.src.discussionsRev += 1;
        return { cheered };
      }
      if (!entry.actionId) throw new ReplyFailure(QUICK_REPLY_TEXTS.tooLate);
      await backend.undoReplyAction(entry.actionId);
      if (gen !== this.core.generation) return;
      this.ledger.delete(requestId);
      if (entry.kind === "on_it") void this.reloadOnIt();
    });
  }

  private async sendReply(userId: string, target: "stuck" | "status", text: string): Promise<void> {
    const threads = this.threads();
    const gen = this.core.generation;
    if (target === "stuck") {
      const thread = this.roomId() === null ? null : await this.openThreadOf(userId);
      if (!thread) throw new ReplyFailure(QUICK_REPLY_TEXTS.noStuckThread);
      await threads.sendStuckMessage(thread.id, text);
    } else {
      const roomId = this.roomId();
      const discussions = roomId === null ? [] : await threads.getDiscussions();
      const post = newestDiscussion(discussions.filter((d) => d.roomId === roomId && d.authorId === userId));
      if (!post) throw new ReplyFailure(QUICK_REPLY_TEXTS.nothingToReply);
      await threads.sendReply(post.postId, text);
    }
    if (gen === this.core.generation) this.core.src.discussionsRev += 1;
  }

  private async sendChatReply(text: string): Promise<void> {
    const { core, deps } = this;
    if (pendingSeat(core.src, core.deps.now()) === "out") throw new ReplyFailure(QUICK_REPLY_TEXTS.sitDown);
    const clientId = crypto.randomUUID();
    const gen = core.generation;
    await deps.chat.send(clientId, text);
    if (gen !== core.generation) return;
    const chat = core.src.chat;
    const outgoing = chat.outgoing.find((out) => out.id === clientId);
    const entered = outgoing !== undefined || chat.lines.some((line) => line.id === clientId);
    if (!entered || outgoing?.status === "failed") throw new ReplyFailure(chat.error ?? QUICK_REPLY_TEXTS.couldNotSend);
    void deps.chat.markRead();
  }

  /** The on-it map of the current room's open stuck threads; failures leave it as it was. */
  async reloadOnIt(): Promise<void> {
    const { core } = this;
    const threads = core.deps.threads;
    const roomId = this.roomId();
    if (!threads || roomId === null) return;
    const gen = core.generation;
    const round = ++this.onItRound;
    try {
      const open = (await threads.listStuckThreads()).filter((t) => t.roomId === roomId && threadState(t) === "open");
      const rows = open.length === 0 ? [] : await core.deps.backend.getOnIt(open.map((t) => t.id));
      if (gen !== core.generation || round !== this.onItRound) return;
      const map: Record<string, Array<{ userId: string; name: string }>> = {};
      for (const row of rows) (map[row.threadId] ??= []).push({ userId: row.userId, name: row.name });
      core.src.onIt = map;
      core.publish();
    } catch {
      // The map is a hint; the next reload tries again.
    }
  }
}
