// One day of the room on a shared axis: the best-time chips, the hours,
// the overlap bands, the planned sessions, and a row per member with their
// free time, night shading and, for the user, the strip they paint on.

import { useState } from "react";
import type { DayAxis } from "../../../shared/time/dayAxis";
import type { PersonIntervals, Range } from "../../../shared/time/freeRanges";
import { clockTimeIn, zoneCity, zoneLabel } from "../../../shared/time/timeZone";
import { Avatar } from "../../../ui/Avatar";
import { Button } from "../../../ui/Button";
import { cx } from "../../../ui/classNames";
import type { Plan, ScheduleMember } from "../../backend/plansRecords";
import { MyStrip } from "./MyStrip";
import { SCHEDULE_TEXTS as T } from "./scheduleTexts";
import {
  axisLabels,
  chipRange,
  chips,
  memberZone,
  nextInGroup,
  nightRuns,
  percentOf,
  planGroups,
  planTitle,
  shortRange,
  zoneRange,
  type Overlaps,
  type OverlapWindow,
  type PlanGroup,
} from "./scheduleView";

export type AskMark = "asked" | string | undefined;

export interface ScheduleGridProps {
  axis: DayAxis;
  now: number;
  isToday: boolean;
  dayWord: string;
  members: readonly ScheduleMember[];
  days: readonly PersonIntervals[];
  overlaps: Overlaps;
  plans: readonly Plan[];
  ask(userId: string): AskMark;
  onAsk(userId: string): void;
  onCommit(next: Range[]): void;
  onWindow(window: OverlapWindow): void;
  onPlan(plan: Plan): void;
}

const span = (axis: DayAxis, r: Range) => ({
  left: `${percentOf(axis, r.start)}%`,
  width: `${percentOf(axis, r.end - r.start)}%`,
});

export function ScheduleGrid(props: ScheduleGridProps) {
  const { axis, now, isToday, members, days, overlaps, plans } = props;
  const chipList = chips(overlaps.best, axis);
  const groups = planGroups(plans, axis);
  const planCount = groups.reduce((n, g) => n + g.plans.length, 0);
  const nowAt = isToday ? percentOf(axis, (now - axis.startMs) / 60_000) : null;
  const bands = (
    <>
      {overlaps.faint.map((w) => (
        <span key={`f${w.start}`} className="schedule-band schedule-band--faint" style={span(axis, w)} />
      ))}
      {overlaps.best.map((w, i) => (
        <span
          key={`b${w.start}`}
          className={cx("schedule-band schedule-band--best", i === 0 && "is-best")}
          style={span(axis, w)}
        />
      ))}
    </>
  );

  return (
    <div
      className="schedule-grid"
      style={
        nowAt === null ? undefined : ({ ["--now-fraction" as string]: String(nowAt / 100) } as React.CSSProperties)
      }
    >
      <div className="schedule-lane schedule-lane--chips">
        <span className="schedule-head" />
        <div className="schedule-track">
          {chipList.length === 0 ? (
            <span className="schedule-track-empty">{T.noChips}</span>
          ) : (
            chipList.map((c, i) => (
              <button
                key={c.window.start}
                type="button"
                className={cx(
                  "schedule-chip ui-focus-ring",
                  i === 0 && "is-best",
                  c.window.count === c.window.total && "is-good",
                )}
                style={{ left: `${c.at}%` }}
                title={c.title}
                aria-label={c.label}
                onClick={() => props.onWindow(c.window)}
              >
                {c.text}
              </button>
            ))
          )}
        </div>
      </div>
      <div className="schedule-lane schedule-lane--axis" aria-hidden="true">
        <span className="schedule-head" />
        <div className="schedule-track">
          {axisLabels(axis).map((l) => (
            <span key={l.minute} className="schedule-hour" style={{ left: `${percentOf(axis, l.minute)}%` }}>
              {l.text}
            </span>
          ))}
        </div>
      </div>
      <div className="schedule-lane schedule-lane--overlap">
        <span className="schedule-head schedule-head--small">{T.legendOverlap}</span>
        <div className="schedule-track">
          {bands}
          {overlaps.best.map((w) => (
            <button
              key={w.start}
              type="button"
              className="schedule-band-button ui-focus-ring"
              style={span(axis, w)}
              aria-label={T.bandLabel(w.count, w.total)}
              title={chipRange(axis, w)}
              onClick={() => props.onWindow(w)}
            />
          ))}
        </div>
      </div>
      <div className="schedule-lane schedule-lane--planned">
        <span className="schedule-head">
          <strong>{T.planned}</strong>
          <span className="schedule-head-sub">{planCount === 0 ? T.noneYet : T.sessions(planCount)}</span>
        </span>
        <div className="schedule-track">
          {groups.map((g) => (
            <PlannedGroup key={g.plans[0]?.planId} axis={axis} group={g} onPlan={props.onPlan} />
          ))}
        </div>
      </div>
      <div className="schedule-rows">
        {members.map((m) => (
          <MemberRow key={m.userId} {...props} member={m} day={days.find((d) => d.userId === m.userId)} bands={bands} />
        ))}
        {nowAt !== null && <span className="schedule-now" aria-hidden="true" />}
      </div>
    </div>
  );
}

function PlannedGroup({ axis, group, onPlan }: { axis: DayAxis; group: PlanGroup; onPlan(plan: Plan): void }) {
  const [shown, setShown] = useState(0);
  const first = group.plans[0];
  if (!first) return null;
  const others = group.plans.length - 1;
  const next = group.plans[nextInGroup(group, shown)] ?? first;
  const range = zoneRange(axis, { start: group.start, end: group.end }, axis.tz);
  const title = planTitle(first);
  return (
    <div className="schedule-planned" style={span(axis, { start: group.start, end: group.drawnEnd })}>
      {/* The count is drawn over the button rather than inside it: the button's
          name ("{title}, {n} joining. Open session") then holds all it shows. */}
      <span className="schedule-planned-mainwrap">
        <button
          type="button"
          className="schedule-planned-main ui-focus-ring"
          title={T.planTitle(title, range)}
          aria-label={T.planLabel(title, first.joiningCount)}
          onClick={() => onPlan(first)}
        >
          <span className="schedule-planned-title">{title}</span>
        </button>
        <span className="schedule-planned-count" aria-hidden="true">
          {first.joiningCount}
        </span>
      </span>
      {others > 0 && (
        <button
          type="button"
          className="schedule-planned-more ui-focus-ring"
          aria-label={T.moreLabel(others, planTitle(next))}
          onClick={() => {
            setShown(nextInGroup(group, shown));
            onPlan(next);
          }}
        >
          +{others}
        </button>
      )}
    </div>
  );
}

function MemberRow({
  member,
  day,
  bands,
  ...props
}: ScheduleGridProps & { member: ScheduleMember; day: PersonIntervals | undefined; bands: React.ReactNode }) {
  const { axis, now } = props;
  const zone = memberZone(member, axis.tz);
  const who = member.isMe ? T.you : member.name;
  const city = zoneCity(zone);
  const clock = `${clockTimeIn(now, zone)} · ${zoneLabel(zone, now)}`;
  const intervals = day?.intervals ?? [];
  const filled = day?.filled ?? false;
  const mark = props.ask(member.userId);
  return (
    <div
      className={cx("schedule-lane schedule-lane--member", member.isMe && "is-me")}
      role="group"
      aria-label={T.rowLabel(who, city, clock)}
      data-user={member.userId}
    >
      <span className="schedule-head">
        <Avatar name={member.name} size="sm" decorative />
        <span className="schedule-head-text">
          <strong>{who}</strong>
          <span className="schedule-head-sub">{city}</span>
          <span className="schedule-head-sub">{clock}</span>
        </span>
      </span>
      <div className="schedule-lane-body">
        <div className="schedule-under" aria-hidden="true">
          {nightRuns(axis, zone).map((r) => (
            <span key={r.start} className="schedule-night" style={span(axis, r)} />
          ))}
          {bands}
        </div>
        {member.isMe ? (
          <MyStrip axis={axis} intervals={intervals} filled={filled} onCommit={props.onCommit} />
        ) : (
          <div className="schedule-track">
            {intervals.map((r) => {
              const range = zoneRange(axis, r, zone);
              return (
                <span key={r.start} className="schedule-block" style={span(axis, r)} title={range}>
                  <span className="schedule-block-text">{shortRange(axis, r, zone)}</span>
                </span>
              );
            })}
            {filled && intervals.length === 0 && <span className="schedule-track-empty">{T.notFree}</span>}
            {!filled && (
              <span className="schedule-ask">
                <span>{T.hasntAdded(props.dayWord)}</span>
                {mark === "asked" ? (
                  <span className="schedule-asked">{T.asked}</span>
                ) : (
                  <Button size="sm" variant="secondary" onClick={() => props.onAsk(member.userId)}>
                    {T.askTo(member.name, props.dayWord)}
                  </Button>
                )}
                {mark && mark !== "asked" && (
                  <span className="schedule-ask-error" role="alert">
                    {mark}
                  </span>
                )}
              </span>
            )}
          </div>
        )}
      </div>
      {member.isMe && (
        <span className="schedule-my-actions">
          <Button size="sm" variant="quiet" onClick={() => props.onCommit([{ start: 0, end: axis.minutes }])}>
            {T.freeAllDay}
          </Button>
          <Button size="sm" variant="quiet" onClick={() => props.onCommit([])}>
            {T.notFree}
          </Button>
        </span>
      )}
    </div>
  );
}
