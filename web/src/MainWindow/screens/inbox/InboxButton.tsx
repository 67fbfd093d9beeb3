// The rail's "Notifications" button: the unread count on it, and the inbox
// pop-over beside it. The rail or the room page places it and says what
// opening a room, the schedule, People or the settings means there.

import { useRef, useState } from "react";
import type { InboxApi } from "../../../shared/inbox/inboxApi";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { Button } from "../../../ui/Button";
import { Badge } from "../../../ui/Pill";
import { useServices } from "../../root/services";
import { InboxPopover, type InboxPopoverProps } from "./InboxPopover";
import { INBOX_TEXTS as T, notificationsLabel } from "./inboxTexts";
import { UnreadCounter, useUnreadCount } from "./unreadCount";
import "./inbox.css";

// One counter per backend, so every place that shows the count agrees.
const counters = new WeakMap<object, UnreadCounter>();
export function unreadCounterFor(
  inbox: Pick<InboxApi, "getPeopleSummary" | "openNotificationsChannel">,
): UnreadCounter {
  let counter = counters.get(inbox);
  if (!counter) {
    counter = new UnreadCounter(inbox);
    counters.set(inbox, counter);
  }
  return counter;
}

const slice = (s: ViewSnapshot) => ({ userId: s.me?.userId ?? null, mentionUnread: s.mentionUnread ?? 0 });
const same = (a: ReturnType<typeof slice>, b: ReturnType<typeof slice>) =>
  a.userId === b.userId && a.mentionUnread === b.mentionUnread;

export type InboxRoutes = Pick<InboxPopoverProps, "onOpen" | "onOpenSchedule" | "onSit" | "onSettings">;

export function InboxButton({ routes, className }: { routes: InboxRoutes; className?: string }) {
  const { backend, scheduler } = useServices();
  const counter = unreadCounterFor(backend);
  const { userId, mentionUnread } = useSnapshotSlice(slice, same);
  const unread = useUnreadCount(counter, userId, scheduler, mentionUnread);
  const button = useRef<HTMLSpanElement>(null);
  const [anchor, setAnchor] = useState<{ top: number; right: number } | null>(null);
  const label = notificationsLabel(unread.count);
  return (
    <span ref={button} className={className ? `inbox-button ${className}` : "inbox-button"}>
      <Button
        size="sm"
        variant="quiet"
        icon="bell"
        aria-label={label}
        title={label}
        aria-haspopup="dialog"
        aria-expanded={anchor !== null}
        onClick={() => {
          if (anchor) return setAnchor(null);
          const r = button.current?.getBoundingClientRect();
          setAnchor({ top: r?.top ?? 0, right: r?.right ?? 0 });
        }}
      >
        {T.button}
      </Button>
      {/* Beside the button, whose name carries the full count. */}
      {unread.count > 0 && (
        <span className="inbox-button-count" aria-hidden="true">
          <Badge count={unread.count} label={label} tone="accent" />
        </span>
      )}
      {anchor && (
        <InboxPopover
          version={unread.version}
          anchor={anchor}
          onClose={() => setAnchor(null)}
          onChanged={() => void counter.refresh()}
          onCount={counter.setCount}
          {...routes}
        />
      )}
    </span>
  );
}
