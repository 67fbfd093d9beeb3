// The "Notifications" pop-over beside the rail's button: the inbox's rows
// with their one action each, the quiet-hours line, and the way to the
// notification settings. Where a row leads is the caller's to carry out.

import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from "react";
import { createPortal } from "react-dom";
import type { InboxNotification } from "../../../shared/inbox/inboxRows";
import { NOTIFICATIONS_LIMIT } from "../../../shared/inbox/inboxApi";
import { useQuietHours } from "../../../shared/notify/quietHours";
import { deviceTimeZone } from "../../../shared/time/timeZone";
import { Button } from "../../../ui/Button";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import { showToast } from "../../frame/toast";
import { useServices } from "../../root/services";
import { INBOX_TEXTS as T } from "./inboxTexts";
import { countFromList, quietUntil, rowView, type RowTarget, type RowView } from "./inboxView";
import { useInboxList, type InboxList } from "./useInboxList";
import "./inbox.css";

export interface InboxPopoverProps {
  /** The live inbox's version: a new one reloads the list. */
  version: number;
  anchor: { top: number; right: number };
  onClose: () => void;
  /** Read the count again. */
  onChanged: () => void;
  /** Set the count. */
  onCount: (count: number) => void;
  onOpen: (target: RowTarget) => void;
  onOpenSchedule: (roomId: string, date: string) => void;
  onSit: (roomId: string) => void;
  onSettings: () => void;
  now?: () => number;
}

const GAP = 10;
const EDGE = 8;
const BOTTOM = 16;

function usePlacement(anchor: { top: number; right: number }) {
  const panel = useRef<HTMLDivElement>(null);
  const [style, setStyle] = useState<CSSProperties>({ left: anchor.right + GAP, top: anchor.top });
  useLayoutEffect(() => {
    const place = () => {
      const width = panel.current?.offsetWidth ?? 0;
      const left = Math.max(EDGE, Math.min(anchor.right + GAP, window.innerWidth - width - EDGE));
      const top = Math.max(EDGE, Math.min(anchor.top, window.innerHeight - 120));
      setStyle({ left, top, maxHeight: Math.max(120, window.innerHeight - top - BOTTOM) });
    };
    place();
    window.addEventListener("resize", place);
    return () => window.removeEventListener("resize", place);
  }, [anchor.right, anchor.top]);
  return { panel, style };
}

export function InboxPopover(props: InboxPopoverProps) {
  const { backend, invites } = useServices();
  const now = props.now ?? Date.now;
  const latest = useRef(props);
  latest.current = props;
  const list = useInboxList(
    backend,
    props.version,
    (rows) => {
      const count = countFromList(rows, NOTIFICATIONS_LIMIT);
      if (count === null) latest.current.onChanged();
      else latest.current.onCount(count);
    },
    now,
  );
  const quiet = quietUntil(useQuietHours(), new Date(now()));
  const { panel, style } = usePlacement(props.anchor);
  useEffect(() => panel.current?.focus(), [panel]);

  const zone = deviceTimeZone();
  const rows = list.state.phase === "ready" ? list.state.rows : [];
  const views = rows.map((n) => ({ n, view: rowView(n, now(), zone) }));
  const unreadIds = views.filter((v) => v.view.unread).map((v) => v.view.id);

  const markThen = (ids: readonly string[]) =>
    void list.markRead(ids).then((ok) => {
      if (ok) props.onChanged();
    });

  const open = (view: RowView) => {
    markThen([view.id]);
    props.onClose();
    const to = view.opens;
    if (to.kind === "schedule") props.onOpenSchedule(to.roomId, to.date);
    else props.onOpen(to);
  };

  const act = (n: InboxNotification, view: RowView) => {
    switch (view.action) {
      case "sit":
        if (view.target.kind !== "room") return;
        markThen([view.id]);
        props.onClose();
        props.onSit(view.target.roomId);
        return;
      case "add_hours":
        if (n.kind !== "availability_request") return;
        markThen([view.id]);
        props.onClose();
        props.onOpenSchedule(n.payload.roomId, n.payload.forDate);
        return;
      case "add_again":
        if (n.kind === "friend_invite_accepted") void addAgain(n.payload.inviteId, view.id);
        return;
      default:
        open(view);
    }
  };

  const addAgain = async (inviteId: string, id: string) => {
    void list.markRead([id]);
    try {
      const result = await invites.retryRoom(inviteId);
      const full = result.roomStatus === "room_full" || result.roomStatus === "crew_limit";
      showToast(full ? T.stillFull : T.added);
      list.reload();
    } catch (failure) {
      const message = failure instanceof Error && failure.message ? failure.message : T.addFailed;
      showToast(message);
    }
    props.onChanged();
  };

  const respond = (n: InboxNotification, accepted: boolean) => {
    if (n.kind !== "quillmoor_request") return;
    void list.markRead([n.id]);
    list.answer(n.id, accepted);
    backend.respondQuillmoorRequest(n.payload.requestId, accepted).then(
      () => props.onChanged(),
      () => list.reload(),
    );
  };

  // Over the whole window, not inside the rail that opened it.
  return createPortal(
    <>
      <div className="inbox-scrim" onMouseDown={props.onClose} aria-hidden="true" />
      <div
        ref={panel}
        className="inbox-popover"
        role="dialog"
        aria-label={T.title}
        tabIndex={-1}
        style={style}
        onKeyDown={(e) => {
          if (e.key !== "Escape") return;
          e.stopPropagation();
          props.onClose();
        }}
      >
        <header className="inbox-header">
          <h2 className="inbox-title">{T.title}</h2>
          {unreadIds.length > 0 && (
            <Button size="sm" variant="quiet" onClick={() => markThen(unreadIds)}>
              {T.markAll}
            </Button>
          )}
        </header>
        {quiet && (
          <p className="inbox-quiet">
            <span>{T.quiet(quiet)}</span>{" "}
            <button
              type="button"
              className="inbox-link"
              onClick={() => {
                props.onClose();
                props.onSettings();
              }}
            >
              {T.change}
            </button>
          </p>
        )}
        <div className="inbox-body">
          <InboxBody list={list} views={views} onMain={open} onAct={act} onRespond={respond} />
        </div>
        <footer className="inbox-footer">
          <Button
            size="sm"
            variant="quiet"
            onClick={() => {
              props.onClose();
              props.onSettings();
            }}
          >
            {T.settings}
          </Button>
        </footer>
      </div>
    </>,
    document.body,
  );
}

function InboxBody({
  list,
  views,
  onMain,
  onAct,
  onRespond,
}: {
  list: InboxList;
  views: { n: InboxNotification; view: RowView }[];
  onMain: (view: RowView) => void;
  onAct: (n: InboxNotification, view: RowView) => void;
  onRespond: (n: InboxNotification, accepted: boolean) => void;
}) {
  if (list.state.phase === "failed") {
    return (
      <InlineError size="sm" onRetry={list.reload}>
        {T.loadFailed}
      </InlineError>
    );
  }
  if (list.state.phase === "loading") {
    return (
      <ul className="inbox-list" aria-label={T.loading} aria-busy="true">
        {[0, 1, 2].map((i) => (
          <li key={i} className="inbox-row inbox-row--placeholder">
            <Skeleton width="70%" />
            <Skeleton width="45%" />
          </li>
        ))}
      </ul>
    );
  }
  if (views.length === 0) {
    return (
      <div className="inbox-empty">
        <p className="inbox-empty-title">{T.emptyTitle}</p>
        <p className="inbox-empty-line">{T.emptyBody}</p>
      </div>
    );
  }
  return (
    <ul className="inbox-list" aria-label={T.title}>
      {views.map(({ n, view }) => (
        <li key={view.id} className={view.unread ? "inbox-row is-unread" : "inbox-row"}>
          {view.unread && <span className="inbox-dot" role="img" aria-label={T.unread} />}
          <button type="button" className="inbox-main" onClick={() => onMain(view)}>
            <span className="inbox-row-title">{view.title}</span>
            {view.detail && <span className="inbox-row-detail">{view.detail}</span>}
          </button>
          <RowActionView n={n} view={view} answer={list.answers[view.id]} onAct={onAct} onRespond={onRespond} />
        </li>
      ))}
    </ul>
  );
}

const ACTION_LABELS: Partial<Record<RowView["action"], string>> = {
  reply: T.reply,
  sit: T.sit,
  view_plan: T.viewPlan,
  add_again: T.addAgain,
  add_hours: T.addHours,
};

function RowActionView({
  n,
  view,
  answer,
  onAct,
  onRespond,
}: {
  n: InboxNotification;
  view: RowView;
  answer: boolean | undefined;
  onAct: (n: InboxNotification, view: RowView) => void;
  onRespond: (n: InboxNotification, accepted: boolean) => void;
}) {
  if (view.action === "accept") {
    if (answer !== undefined) return <span className="inbox-answer">{answer ? T.accepted : T.notNow}</span>;
    return (
      <span className="inbox-actions">
        <Button size="sm" variant="quiet" onClick={() => onRespond(n, false)}>
          {T.notNow}
        </Button>
        <Button size="sm" variant="primary" onClick={() => onRespond(n, true)}>
          {T.accept}
        </Button>
      </span>
    );
  }
  if (view.action === "sit" && view.target.kind !== "room") return null;
  const label = ACTION_LABELS[view.action];
  if (!label) return null;
  return (
    <span className="inbox-actions">
      <Button size="sm" variant="secondary" onClick={() => onAct(n, view)}>
        {label}
      </Button>
    </span>
  );
}
