// The schedule: a full-window sheet where one room's members line up their
// free hours for a day, see where they overlap and post a session there.
// Escape closes the open panel first, then the sheet.

import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import type { ScheduleRequest } from "../../../shared/pageEvents";
import { useTick } from "../../../shared/sharedClock";
import { dayAxis } from "../../../shared/time/dayAxis";
import type { Range } from "../../../shared/time/freeRanges";
import { dayKeyIn, deviceTimeZone } from "../../../shared/time/timeZone";
import { BackendError } from "../../../shared/backendErrors";
import { RadioGroup } from "../../../ui/Choice";
import { cx } from "../../../ui/classNames";
import { Dialog, DialogPreview } from "../../../ui/Dialog";
import { InlineError } from "../../../ui/States";
import { Skeleton } from "../../../ui/Spinner";
import { PLAN_ERROR_TEXTS } from "../../backend/plansFacade";
import type { Plan } from "../../backend/plansRecords";
import { useServices } from "../../root/services";
import { announcePlansChanged, showPlansToast } from "../plans/planEvents";
import { SessionCard } from "../plans/SessionCard";
import { PlanHerePanel } from "./PlanHerePanel";
import { saveHours } from "./saveHours";
import { ScheduleGrid, type AskMark } from "./ScheduleGrid";
import { SCHEDULE_TEXTS as T } from "./scheduleTexts";
import {
  askKey,
  commitDays,
  dayTabs,
  dayWord,
  findOverlaps,
  headerText,
  memberDays,
  viewerZone,
  type OverlapWindow,
} from "./scheduleView";
import { useScheduleData, type ScheduleData } from "./useScheduleData";
import "./schedule.css";

export interface ScheduleRoom {
  id: string;
  name: string;
}

export interface ScheduleSheetProps {
  request: ScheduleRequest;
  rooms: readonly ScheduleRoom[];
  /** Where the sheet opens without a room in the request. */
  roomId: string;
  onClose(): void;
  /** Shows a short line at the bottom of the window. */
  toast(text: string): void;
  /** Drawn in place, for the gallery. */
  preview?: boolean;
}

type Panel =
  null | { kind: "window"; window: OverlapWindow } | { kind: "session"; planId: string; forDate: string | null };

const MINUTE_MS = 60_000;

export function ScheduleSheet({
  request,
  rooms,
  roomId: openedOn,
  onClose,
  toast,
  preview = false,
}: ScheduleSheetProps) {
  const [roomId, setRoomId] = useState(openedOn);
  const [zone, setZone] = useState(deviceTimeZone);
  const data = useScheduleData(roomId, zone);
  useEffect(() => {
    if (data.status === "ready") setZone(viewerZone(data.members, deviceTimeZone()));
  }, [data.status, data.members]);
  const now = useTick(MINUTE_MS);
  const today = dayKeyIn(now, zone);
  // Until a day is picked the sheet shows today, whichever day that is in the viewer's zone.
  const [picked, setDate] = useState<string | null>(request.occurrence?.forDate ?? request.date ?? null);
  const date = picked ?? today;
  const [panel, setPanel] = useState<Panel>(null);
  const [asks, setAsks] = useState<Record<string, AskMark>>({});
  const roomName = rooms.find((r) => r.id === roomId)?.name ?? T.thisRoom;

  // An occurrence in the request opens its card once, when its plan is there.
  const occurrence = useRef(request.occurrence ?? null);
  useEffect(() => {
    const wanted = occurrence.current;
    if (!wanted || data.status !== "ready") return;
    const plan = data.plans.find((p) => p.planId === wanted.planId && p.forDate === wanted.forDate);
    if (!plan) return;
    occurrence.current = null;
    setDate(dayKeyIn(Date.parse(plan.startsAt), zone));
    setPanel({ kind: "session", planId: plan.planId, forDate: plan.forDate });
  }, [data.status, data.plans, zone]);

  const switchRoom = (next: string) => {
    setRoomId(next);
    setPanel(null);
    setAsks({});
  };
  const dismiss = () => (panel ? setPanel(null) : onClose());
  const showsSwitcher = request.switcher === true && rooms.length > 1;

  const frame = {
    title: T.title,
    description: headerText(zone, now),
    closeLabel: T.close,
    onClose,
    onDismiss: dismiss,
    size: "lg" as const,
    className: "schedule-sheet",
  };
  const body = (
    <>
      {showsSwitcher && (
        <RadioGroup
          label={T.room}
          value={roomId}
          options={rooms.map((r) => ({ value: r.id, label: r.name }))}
          onChange={switchRoom}
        />
      )}
      <ScheduleBody
        data={data}
        zone={zone}
        now={now}
        today={today}
        date={date}
        roomName={roomName}
        rooms={rooms}
        panel={panel}
        asks={asks}
        onDate={(next) => {
          setDate(next);
          setPanel(null);
        }}
        onPanel={setPanel}
        onAsks={setAsks}
        toast={toast}
      />
    </>
  );
  return preview ? (
    <DialogPreview {...frame}>{body}</DialogPreview>
  ) : (
    <Dialog open {...frame}>
      {body}
    </Dialog>
  );
}

interface BodyProps {
  data: ScheduleData;
  zone: string;
  now: number;
  today: string;
  date: string;
  roomName: string;
  rooms: readonly ScheduleRoom[];
  panel: Panel;
  asks: Record<string, AskMark>;
  onDate(date: string): void;
  onPanel(panel: Panel): void;
  onAsks(change: (asks: Record<string, AskMark>) => Record<string, AskMark>): void;
  toast(text: string): void;
}

function ScheduleBody(props: BodyProps) {
  const { data, zone, now, today, date, panel } = props;
  const { backend } = useServices();
  const meId = data.members.find((m) => m.isMe)?.userId ?? "";
  const tabs = useMemo(
    () => dayTabs(today, zone, data.members, data.rows, meId),
    [today, zone, data.members, data.rows, meId],
  );
  const axis = useMemo(() => dayAxis(date, zone), [date, zone]);
  const days = useMemo(() => memberDays(data.members, data.rows, axis), [data.members, data.rows, axis]);
  const overlaps = useMemo(() => findOverlaps(days), [days]);

  if (data.status === "loading" && data.members.length === 0)
    return (
      <div className="schedule-skeleton" role="status" aria-busy="true">
        <span className="schedule-state">{T.loading}</span>
        {[0, 1, 2].map((i) => (
          <Skeleton key={i} shape="block" height={40} />
        ))}
      </div>
    );
  if ((data.status === "slow" || data.status === "error") && data.members.length === 0)
    return <InlineError onRetry={data.reload}>{data.status === "slow" ? T.slow : T.failed}</InlineError>;
  if (!meId) return <InlineError onRetry={data.reload}>{T.failed}</InlineError>;

  const commit = (next: Range[]) =>
    saveHours(
      {
        backend,
        rows: data.rows,
        setRows: data.setRows,
        reread: data.reloadAvailability,
        failed: () => props.toast(T.saveFailed),
      },
      meId,
      zone,
      commitDays(
        next,
        axis,
        zone,
        data.rows.filter((r) => r.userId === meId),
      ),
    );

  const ask = async (userId: string) => {
    const key = askKey(date, userId);
    props.onAsks((asks) => ({ ...asks, [key]: "asked" }));
    try {
      const answer = await backend.requestAvailability(data.roomId, userId, date);
      if (answer === "already_added") {
        props.onAsks(({ [key]: _, ...rest }) => rest);
        data.reload();
      }
    } catch (failure) {
      const text = failure instanceof BackendError && isAskText(failure.message) ? failure.message : T.askFailed;
      props.onAsks((asks) => ({ ...asks, [key]: text }));
    }
  };

  const sessionPlan =
    panel?.kind === "session"
      ? (data.plans.find((p) => p.planId === panel.planId && p.forDate === panel.forDate) ?? null)
      : null;

  return (
    <div className="schedule-body">
      {(data.status === "slow" || data.status === "error") && (
        <InlineError size="sm" onRetry={data.reload}>
          {data.status === "slow" ? T.slow : T.failed}
        </InlineError>
      )}
      <div className="schedule-days" role="tablist" aria-label={T.day}>
        {tabs.map((tab) => (
          <button
            key={tab.date}
            type="button"
            role="tab"
            aria-selected={tab.date === date}
            className={cx("schedule-day ui-focus-ring", ...tab.classes, tab.date === date && "is-current")}
            onClick={() => props.onDate(tab.date)}
          >
            <span className="schedule-day-label">{tab.label}</span>
            <span className="schedule-day-summary">{tab.summary}</span>
          </button>
        ))}
      </div>
      <ScheduleGrid
        axis={axis}
        now={now}
        isToday={date === today}
        dayWord={dayWord(date, today)}
        members={data.members}
        days={days}
        overlaps={overlaps}
        plans={data.plans}
        ask={(userId) => props.asks[askKey(date, userId)]}
        onAsk={ask}
        onCommit={commit}
        onWindow={(window) => props.onPanel({ kind: "window", window })}
        onPlan={(plan: Plan) => props.onPanel({ kind: "session", planId: plan.planId, forDate: plan.forDate })}
      />
      <Legend />
      <PanelFrame panelKey={panelKey(panel)}>
        {panel?.kind === "window" && (
          <PlanHerePanel
            axis={axis}
            window={panel.window}
            roomId={data.roomId}
            members={data.members}
            days={days}
            onBack={() => props.onPanel(null)}
            onPosted={() => {
              announcePlansChanged();
              showPlansToast(T.posted(props.roomName));
              props.onPanel(null);
              data.reloadPlans();
            }}
          />
        )}
        {sessionPlan && (
          <SessionCard
            preview
            plan={sessionPlan}
            rooms={props.rooms}
            viewerZone={zone}
            onClose={() => props.onPanel(null)}
            onChanged={data.reloadPlans}
          />
        )}
      </PanelFrame>
    </div>
  );
}

// The refusals an ask has words of its own for; anything else reads as a failed send.
const ASK_TEXTS: readonly string[] = [
  PLAN_ERROR_TEXTS.alreadyAsked,
  PLAN_ERROR_TEXTS.asksToday,
  PLAN_ERROR_TEXTS.notInRoom,
];
const isAskText = (message: string): boolean => ASK_TEXTS.includes(message);

const panelKey = (panel: Panel) =>
  panel === null
    ? ""
    : panel.kind === "window"
      ? `w${panel.window.start}-${panel.window.end}`
      : `s${panel.planId}${panel.forDate}`;

/** A panel that opens takes focus (its first field, else its first button) and scrolls into view. */
function PanelFrame({ panelKey: key, children }: { panelKey: string; children: React.ReactNode }) {
  const box = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    if (!key || !box.current) return;
    const first =
      box.current.querySelector<HTMLElement>("input, select, textarea") ??
      box.current.querySelector<HTMLElement>("button");
    first?.focus({ preventScroll: true });
    const reduced = window.matchMedia?.("(prefers-reduced-motion: reduce)").matches ?? false;
    box.current.scrollIntoView?.({ behavior: reduced ? "auto" : "smooth", block: "nearest" });
  }, [key]);
  return (
    <div ref={box} className="schedule-panel-slot">
      {children}
    </div>
  );
}

function Legend() {
  return (
    <ul className="schedule-legend" aria-label="Legend">
      <li>
        <span className="schedule-swatch schedule-swatch--free" /> {T.legendFree}
      </li>
      <li>
        <span className="schedule-swatch schedule-swatch--planned" /> {T.legendPlanned}
      </li>
      <li>
        <span className="schedule-swatch schedule-swatch--overlap" /> {T.legendOverlap}
      </li>
      <li>
        <span className="schedule-swatch schedule-swatch--night" /> {T.legendNight}
      </li>
    </ul>
  );
}
