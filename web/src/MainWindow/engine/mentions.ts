// The user's mentions: the live inbox channel, the unread mentions (shown by
// the chat and the tray), the unread-notification count, and a desktop
// notification for each new mention the user wants to hear about.

import { endsSession } from "../../shared/backendErrors";
import { readNotifyPrefs } from "../../shared/notify/notifyPrefs";
import {
  announceInboxChange,
  announceNewNotification,
  rememberTarget,
  showNotification,
} from "../../shared/notify/desktopNotify";
import type { InboxNotification, MentionNotification } from "../../shared/inbox/inboxRows";
import type { EngineCore } from "./engineCore";
import type { NotificationHooks } from "./engineDeps";
import type { RoomChat } from "./roomChat";

export const UNREAD_POLL_MS = 60_000;
export const MENTION_FETCH = 30;
export const SOMEONE = "Someone";

interface UnreadMention {
  roomId: string;
  messageId: string;
}

export class Mentions implements NotificationHooks {
  private userId: string | null = null;
  private channel: { close(): void } | null = null;
  private seen = new Set<string>();
  private unread = new Map<string, UnreadMention>();
  private stopPoll: (() => void) | null = null;

  constructor(
    private readonly core: EngineCore,
    private readonly chat: RoomChat,
    /** The unread-notification count for the tray title; null when not known. */
    private readonly setUnreadCount: (count: number | null) => void,
  ) {
    chat.onRoomRead((roomId) => void this.markRead((m) => m.roomId === roomId));
  }

  register(): void {
    this.core.handle("mention_read", { route: "chat" }, (c) => this.markRead((m) => m.messageId === c.messageId));
  }

  open(userId: string): void {
    if (this.userId === userId && this.channel) return;
    if (this.userId !== null) this.close();
    const { backend, scheduler } = this.core.deps;
    this.userId = userId;
    try {
      this.channel = backend.openNotificationsChannel(userId, (notification, change) => {
        if (this.userId !== userId) return;
        announceInboxChange();
        if (change === "update") return void this.reloadCount();
        announceNewNotification(notification);
        void this.reloadCount();
        if (notification.kind === "mention") this.onNewMention(notification);
      });
    } catch (error) {
      this.core.debug(`inbox channel: opening failed: ${String(error)}`);
    }
    void this.reloadCount();
    this.stopPoll = scheduler.register(() => this.reloadCount(), UNREAD_POLL_MS);
    void this.loadRecent(userId);
  }

  close(): void {
    const channel = this.channel;
    this.userId = null;
    this.channel = null;
    this.seen = new Set();
    this.unread = new Map();
    this.core.src.mentionUnread = 0;
    this.setUnreadCount(null);
    this.stopPoll?.();
    this.stopPoll = null;
    try {
      channel?.close();
    } catch {
      // The channel goes with the session either way.
    }
  }

  private allowed(mention: MentionNotification): boolean {
    return readNotifyPrefs().mentions && mention.payload.authorId !== this.userId;
  }

  private sync(): void {
    this.core.src.mentionUnread = this.unread.size;
  }

  private async loadRecent(userId: string): Promise<void> {
    const gen = this.core.generation;
    let recent: InboxNotification[];
    try {
      recent = await this.core.deps.backend.getNotifications(MENTION_FETCH);
    } catch {
      return;
    }
    if (gen !== this.core.generation || this.userId !== userId) return;
    for (const notification of recent) {
      if (notification.kind !== "mention" || this.seen.has(notification.id)) continue;
      this.seen.add(notification.id);
      if (notification.readAt === null && this.allowed(notification)) {
        this.unread.set(notification.id, {
          roomId: notification.payload.roomId,
          messageId: notification.payload.messageId,
        });
      }
    }
    this.sync();
    this.core.publish();
  }

  private onNewMention(mention: MentionNotification): void {
    if (this.seen.has(mention.id)) return;
    this.seen.add(mention.id);
    const { roomId, messageId, threadId, authorId, authorName, roomName, snippet } = mention.payload;
    const allowed = this.allowed(mention);
    const inView = this.chat.visible && this.core.src.chat.roomId === roomId;
    if (mention.readAt === null && allowed && !inView) this.unread.set(mention.id, { roomId, messageId });
    if (allowed && !mention.silent) {
      void showNotification(`${authorName.trim() || SOMEONE} mentioned you in ${roomName}`, snippet);
      rememberTarget({ kind: "mention", roomId, messageId, threadId, authorId }, this.core.deps.now());
    }
    this.sync();
    this.core.publish();
  }

  private async markRead(matches: (mention: UnreadMention) => boolean): Promise<void> {
    const ids = [...this.unread].filter(([, mention]) => matches(mention)).map(([id]) => id);
    if (ids.length === 0) return;
    const { core } = this;
    const gen = core.generation;
    try {
      await core.deps.backend.markNotificationsRead(ids);
    } catch (failure) {
      if (gen !== core.generation) return;
      const error = core.asFailure(failure);
      if (endsSession(error)) core.endSession(error);
      return;
    }
    if (gen !== core.generation) return;
    for (const id of ids) this.unread.delete(id);
    this.sync();
    void this.reloadCount();
    core.publish();
  }

  private async reloadCount(): Promise<void> {
    const userId = this.userId;
    if (userId === null) return;
    try {
      const summary = await this.core.deps.backend.getPeopleSummary();
      if (this.userId !== userId) return;
      this.setUnreadCount(summary.unreadNotifications);
      this.core.publish();
    } catch {
      // The next poll tries again.
    }
  }
}
