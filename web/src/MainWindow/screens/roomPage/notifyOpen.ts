// Where a clicked desktop notification takes the room page, once its room is
// the current one: a person, their stuck chat, the chat tab, or one line of it.

import type { NotifyOpenDetail } from "../../../shared/pageEvents";
import type { AppCommand } from "../../../shared/snapshot";

export const LINE_RETRY_MS = 100;
export const LINE_RETRIES = 20;

export interface NotifyOpenDeps {
  send(command: AppCommand): void;
  selectPerson(userId: string): void;
  /** The stuck chat of this person. */
  openStuck(userId: string): void;
  openStatus(userId: string): void;
  openChat(): void;
  /** The owner of a stuck thread this page knows, else null. */
  threadOwner(threadId: string): string | null;
  /** Brings a chat line into view; false while it is not drawn. */
  showLine(messageId: string): boolean;
  later(run: () => void, ms: number): void;
}

const text = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);

/** Whether the page should take it now: no room named, or the room it names is the current one. */
export const notifyIsHere = (detail: NotifyOpenDetail, roomId: string | null): boolean =>
  !detail.roomId || detail.roomId === roomId;

export function openNotification(detail: NotifyOpenDetail, deps: NotifyOpenDeps): void {
  const userId = text(detail.userId);
  switch (detail.kind) {
    case "hand":
      if (!userId) return;
      deps.selectPerson(userId);
      deps.openStuck(userId);
      return;
    case "wins":
      if (userId) deps.selectPerson(userId);
      return;
    case "chat":
      deps.openChat();
      return;
    case "mention": {
      const messageId = text(detail.messageId);
      if (messageId) deps.send({ type: "mention_read", messageId });
      const threadId = text(detail.threadId);
      const authorId = text(detail.authorId);
      if (threadId && authorId) {
        const owner = deps.threadOwner(threadId);
        if (owner) deps.openStuck(owner);
        else deps.openStatus(authorId);
        return;
      }
      deps.openChat();
      if (!messageId) return;
      let tries = 0;
      const attempt = () => {
        if (deps.showLine(messageId) || ++tries >= LINE_RETRIES) return;
        deps.later(attempt, LINE_RETRY_MS);
      };
      deps.later(attempt, 0);
      return;
    }
  }
}
