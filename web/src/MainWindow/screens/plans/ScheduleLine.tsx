// The schedule line above a room: what is live or next in the room's plans,
// refreshed every minute, polled every minute and reloaded whenever plans
// change. Any press opens the room's schedule.

import type { ReactNode } from "react";
import { usePageEvent } from "../../../shared/pageEvents";
import { useTick } from "../../../shared/sharedClock";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { planStrip, type StripLabel } from "../../../shared/time/planLabels";
import { deviceTimeZone } from "../../../shared/time/timeZone";
import { cx } from "../../../ui/classNames";
import { Icon } from "../../../ui/icons";
import type { Plan } from "../../backend/plansRecords";
import { useServices } from "../../root/services";
import { useDataLoader } from "../dataLoader";
import { openSchedule } from "./planEvents";
import {
  SCHEDULE_LINE_TEXTS as T,
  scheduleLineView,
  variantFromQuery,
  type LineText,
  type LineVariant,
} from "./scheduleLineView";
import "./ScheduleLine.css";

export const LINE_POLL_MS = 60_000;
const MINUTE_MS = 60_000;

/** The room's plan strip, or null until its plans have loaded. */
export function useScheduleStrip(roomId: string, hint: string | null = null): StripLabel<Plan> | null {
  const { backend } = useServices();
  const myId = useSnapshotSlice((s) => s.me?.userId ?? null);
  const plans = useDataLoader(
    () => backend.getUpcomingPlans({ scope: "room", roomId, days: 7 }),
    [roomId, myId],
    LINE_POLL_MS,
  );
  usePageEvent("rarederuza:plans-changed", plans.reload);
  const members = useDataLoader(() => backend.getScheduleMembers(roomId), [roomId, myId]);
  const now = useTick(MINUTE_MS);
  if (!plans.data) return null;
  const zone = members.data?.find((m) => m.isMe)?.timeZone || deviceTimeZone();
  return planStrip(plans.data, now, zone, myId, hint);
}

export function ScheduleLine({
  roomId,
  variant,
  hint = null,
}: {
  roomId: string | null | undefined;
  /** Else the page address's ?pill= choice. */
  variant?: LineVariant;
  hint?: string | null;
}) {
  if (!roomId) return null;
  return <RoomScheduleLine roomId={roomId} variant={variant} hint={hint} />;
}

function RoomScheduleLine({ roomId, variant, hint }: { roomId: string; variant?: LineVariant; hint: string | null }) {
  const strip = useScheduleStrip(roomId, hint);
  return <ScheduleLineView strip={strip} variant={variant} onOpen={() => openSchedule({ roomId })} />;
}

/** The line drawn from a strip; nothing for a strip with nothing to show. */
export function ScheduleLineView({
  strip,
  variant = variantFromQuery(typeof location === "undefined" ? "" : location.search),
  onOpen,
}: {
  strip: StripLabel<Plan> | null;
  variant?: LineVariant;
  onOpen: () => void;
}) {
  const view = scheduleLineView(strip);
  if (!view) return null;
  const text = <LineWords text={view.text} />;
  const named = { title: view.label, "aria-label": T.accessibleName(view.label) };
  if (variant === "b") {
    return (
      <div role="group" aria-label={T.schedule} className="plan-line plan-line--b">
        <button type="button" className="plan-line-part ui-focus-ring" onClick={onOpen}>
          <Icon name="calendar" />
          {T.schedule}
        </button>
        <button type="button" className="plan-line-part plan-line-part--text ui-focus-ring" {...named} onClick={onOpen}>
          {text}
        </button>
      </div>
    );
  }
  if (variant === "c") {
    return (
      // Named by what it shows, its heading first.
      <button type="button" className="plan-line plan-line--c ui-focus-ring" title={view.label} onClick={onOpen}>
        <span className="plan-line-heading">{T.heading}</span>
        {text}
        {view.initials.length > 0 && (
          <span className="plan-line-initials" aria-hidden="true">
            {view.initials.map((initials, i) => (
              <span key={i} className="plan-line-initial">
                {initials}
              </span>
            ))}
          </span>
        )}
      </button>
    );
  }
  return (
    <button type="button" className="plan-line plan-line--a ui-focus-ring" {...named} onClick={onOpen}>
      <Icon name="calendar" />
      {text}
    </button>
  );
}

function LineWords({ text }: { text: LineText }): ReactNode {
  if (text.kind === "live") {
    return (
      <span className={cx("plan-line-text", "plan-line-text--live")}>
        <span className="plan-line-dot" aria-hidden="true" />
        {T.live}
        {T.separator}
        {text.who}
        {text.join && (
          <>
            {T.separator}
            <strong className="plan-line-join">{T.join}</strong>
          </>
        )}
      </span>
    );
  }
  if (text.kind === "next") {
    return (
      <span className="plan-line-text">
        {T.next} <strong>{text.yourTime}</strong>
        {text.you && T.you}
        {text.rest}
      </span>
    );
  }
  return (
    <span className="plan-line-text">
      {T.planATime}
      {text.hint && `${T.separator}${text.hint}`}
    </span>
  );
}
