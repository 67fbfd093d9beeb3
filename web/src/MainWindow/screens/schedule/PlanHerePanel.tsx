// "Plan a session here": times around an overlap, everyone's clock for
// them with what stands in the way, and posting the session once.

import { useEffect, useRef, useState } from "react";
import type { DayAxis } from "../../../shared/time/dayAxis";
import type { PersonIntervals, Range } from "../../../shared/time/freeRanges";
import { BackendError } from "../../../shared/backendErrors";
import { Button } from "../../../ui/Button";
import { Select, TextField } from "../../../ui/Field";
import { StatusPill, type Tone } from "../../../ui/Pill";
import { InlineError } from "../../../ui/States";
import type { ScheduleMember } from "../../backend/plansRecords";
import { useServices } from "../../root/services";
import { TITLE_LIMIT, validatePlan } from "../plans/planTimes";
import { SCHEDULE_TEXTS as T } from "./scheduleTexts";
import {
  everyonesTime,
  headsUp,
  keepEnd,
  optionText,
  planHereEnds,
  planHereRange,
  planHereStarts,
  planHereTimes,
  postTimes,
  type Badge,
} from "./scheduleView";

export interface PlanHerePanelProps {
  axis: DayAxis;
  window: Range;
  roomId: string;
  members: readonly ScheduleMember[];
  days: readonly PersonIntervals[];
  onBack(): void;
  onPosted(): void;
}

const BADGE_TONE: Record<Badge, Tone> = { free: "working", "not free": "neutral", "not added": "away", night: "focus" };

export function PlanHerePanel({ axis, window: w, roomId, members, days, onBack, onPosted }: PlanHerePanelProps) {
  const { backend } = useServices();
  const range = planHereRange(w, axis);
  const [times, setTimes] = useState(() => planHereTimes(w, range));
  const [title, setTitle] = useState<string>(T.defaultTitle);
  const [error, setError] = useState<string | null>(null);
  const [posting, setPosting] = useState(false);
  const busy = useRef(false);
  // A new window sets the times again.
  useEffect(() => {
    setTimes(planHereTimes(w, planHereRange(w, axis)));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [w.start, w.end, axis.date]);

  const people = everyonesTime(members, days, axis, times);
  const warning = headsUp(people);

  const post = async () => {
    if (busy.current) return;
    const invalid = validatePlan({ title, start: times.start, end: times.end, repeat: "once", days: [] });
    if (invalid) {
      setError(invalid);
      return;
    }
    busy.current = true;
    setPosting(true);
    setError(null);
    try {
      await backend.postPlan({ roomId, title: title.trim(), repeat: "once", tz: axis.tz, ...postTimes(axis, times) });
      onPosted();
    } catch (failure) {
      setError(failure instanceof BackendError && failure.message ? failure.message : T.postFailed);
    } finally {
      busy.current = false;
      setPosting(false);
    }
  };

  return (
    <section className="schedule-panel plan-here" aria-label={T.planHere}>
      <header className="schedule-panel-header">
        <h3>{T.planHere}</h3>
        <Button size="sm" variant="quiet" onClick={onBack}>
          {T.back}
        </Button>
      </header>
      <div className="plan-here-fields">
        <Select
          label={T.start}
          value={String(times.start)}
          options={planHereStarts(range).map((m) => ({ value: String(m), label: optionText(axis, m) }))}
          onChange={(value) => {
            const start = Number(value);
            setTimes((t) => ({ start, end: keepEnd(range, start, t.end) }));
          }}
        />
        <Select
          label={T.end}
          value={String(times.end)}
          options={planHereEnds(range, times.start).map((m) => ({ value: String(m), label: optionText(axis, m) }))}
          onChange={(value) => setTimes((t) => ({ ...t, end: Number(value) }))}
        />
        <TextField
          label={T.titleField}
          value={title}
          limit={TITLE_LIMIT}
          onChange={(e) => setTitle(e.currentTarget.value)}
        />
      </div>
      <h4 className="plan-here-subtitle">{T.everyone}</h4>
      <ul className="plan-here-people">
        {people.map((p) => (
          <li key={p.userId}>
            <span className="plan-here-who">{p.who}</span>
            <span className="plan-here-offset">{p.offset}</span>
            <span className="plan-here-when">{p.when}</span>
            <span className="plan-here-badges">
              {p.badges.map((b) => (
                <StatusPill key={b} tone={BADGE_TONE[b]} size="sm">
                  {b}
                </StatusPill>
              ))}
            </span>
          </li>
        ))}
      </ul>
      {warning && <p className="plan-here-warning">{warning}</p>}
      {error && <InlineError size="sm">{error}</InlineError>}
      <footer className="schedule-panel-actions">
        <Button variant="primary" busy={posting} onClick={post}>
          {posting ? T.posting : T.post}
        </Button>
      </footer>
    </section>
  );
}
