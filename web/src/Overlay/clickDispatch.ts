// What a click on one of the overlay's hit areas does. Pure: the root applies
// the outcome (new pop-up state, commands, today-list edits).

import type { LayoutHit } from "../shared/overlayLayout";
import type { AppCommand, Buddy, OverlayStyleName } from "../shared/snapshot";
import type { TodayItem } from "../shared/today/todayItems";
import type { ReplyTarget } from "../shared/quickActions/quickActions";
import { CLOSED, openCard, openQuick, type PopupState } from "./popups";

export interface ClickContext {
  style: OverlayStyleName;
  popups: PopupState;
  /** The visible buddies; hits refer to them by index. */
  buddies: readonly Buddy[];
  focusRunning: boolean;
  /** The user's current today item, if their list has one. */
  myCurrentItem: TodayItem | undefined;
  /** The chat notice on show, if any. */
  notice: { lineId: string; authorId: string | null } | null;
}

export interface ClickOutcome {
  popups: PopupState;
  commands: AppCommand[];
  dismissNotice?: string;
  clearHelp?: string;
}

function replyTarget(buddy: Buddy): ReplyTarget | null {
  if (buddy.status === "needs_hand") return "stuck";
  if (buddy.status === "celebrating" || buddy.status === "working") return "status";
  return null;
}

export function clickOutcome(hit: LayoutHit, ctx: ClickContext): ClickOutcome {
  const { popups } = ctx;
  const same = (next: PopupState, commands: AppCommand[] = []): ClickOutcome => ({ popups: next, commands });
  const bar = ctx.style === "bar" || ctx.style === "stack";

  switch (hit.kind) {
    case "dismiss":
      return ctx.notice ? { popups, commands: [], dismissNotice: ctx.notice.lineId } : same(popups);
    case "bubble": {
      if (hit.buddyIndex < 0) return same({ ...popups, miniChat: null }, [{ type: "open_chat" }]);
      const buddy = ctx.buddies[hit.buddyIndex];
      if (!buddy) return same(popups);
      if (popups.card === buddy.userId && popups.cardKind === "quick") return same(CLOSED);
      if (ctx.notice && ctx.notice.authorId === buddy.userId) {
        return same({ ...CLOSED, miniChat: { userId: buddy.userId, lineId: ctx.notice.lineId } });
      }
      const target = replyTarget(buddy);
      return target ? same(openQuick(buddy.userId, target)) : same(popups);
    }
    case "action": {
      if (hit.action === "focus") {
        return same(popups, [ctx.focusRunning ? { type: "end_focus" } : { type: "start_focus", length: 25 }]);
      }
      const item = ctx.myCurrentItem;
      if (!item) return same(popups);
      if (item.state === "stuck") return { popups, commands: [], clearHelp: item.id };
      const me = ctx.buddies.find((b) => b.isMe);
      if (!me) return same(popups, [{ type: "open_status" }]);
      return same(openCard(me.userId, true, item.id));
    }
    case "item": {
      const buddy = ctx.buddies[hit.buddyIndex];
      if (!buddy) return same(popups);
      if (bar) {
        if (popups.card === buddy.userId && popups.pinned) return same(CLOSED);
        return same(openCard(buddy.userId, true));
      }
      if (buddy.isMe) return same(CLOSED, [{ type: "open_status" }]);
      const open = popups.card === buddy.userId && popups.cardKind === "card";
      return same(open ? CLOSED : openCard(buddy.userId, false));
    }
    case "grip":
      return same(popups.menu ? CLOSED : { ...CLOSED, menu: true });
    default:
      return same(popups);
  }
}
