// The Tasks page: today's list on top, then the finished tasks of a week
// (this one or up to three back) with their totals, a share text, a strip of
// done counts per day, the days with a story per task, and the dropped ones.

import { useEffect, useState } from "react";
import { TodayListEditor, useTodayVersion } from "../../../shared/todayEditor/TodayListEditor";
import { Button, IconButton } from "../../../ui/Button";
import { Card } from "../../../ui/Card";
import { TextField } from "../../../ui/Field";
import { SectionHeader } from "../../../ui/Layout";
import { Skeleton } from "../../../ui/Spinner";
import { EmptyState, InlineError } from "../../../ui/States";
import { useServices } from "../../root/services";
import { localDay, weekStartOf } from "./taskDays";
import { clockLabel, metaLine, shareText, shortDay, timelineLine, weekRange, weekTitle } from "./taskLabels";
import type { FinishedTask, TaskWeek } from "./taskRecords";
import { COPIED_MS, TASKS_TEXTS } from "./tasksTexts";
import { tasksView, weekMonday, WEEKS_BACK } from "./tasksView";
import { useTaskWeek, useTimelines, type TimelineLoad } from "./useTaskWeek";
import "./tasks.css";

export interface TasksScreenProps {
  /** The clock the page reads today from; the gallery and tests fix it. */
  now?: () => number;
  /** Writes the share text; the system clipboard by default. */
  copy?: (text: string) => Promise<void>;
}

const systemCopy = (text: string) => navigator.clipboard.writeText(text);

export function TasksScreen({ now = Date.now, copy = systemCopy }: TasksScreenProps) {
  const today = localDay(now());
  const [offset, setOffset] = useState(0);
  const [search, setSearch] = useState("");
  const [sharing, setSharing] = useState(false);
  const monday = weekMonday(weekStartOf(today), offset);
  const { load, retry } = useTaskWeek(monday);
  const title = weekTitle(offset, monday);
  const range = weekRange(monday);

  return (
    <div className="tasks-page">
      <h1 className="tasks-heading">{TASKS_TEXTS.heading}</h1>
      <TodayCard />
      <section className="tasks-finished" aria-labelledby="tasks-finished-title">
        <div id="tasks-finished-title">
          <SectionHeader
            title={TASKS_TEXTS.finished}
            actions={
              load.status === "ready" && (
                <Button size="sm" aria-expanded={sharing} onClick={() => setSharing(!sharing)}>
                  {TASKS_TEXTS.shareWeek}
                </Button>
              )
            }
          />
        </div>
        {sharing && load.status === "ready" && (
          <SharePanel text={shareText(load.week.totals, offset)} copy={copy} onClose={() => setSharing(false)} />
        )}
        <div className="tasks-toolbar">
          <div className="tasks-week-nav">
            <IconButton
              label={TASKS_TEXTS.earlier}
              icon="chevron-left"
              disabled={offset >= WEEKS_BACK}
              onClick={() => setOffset((o) => Math.min(WEEKS_BACK, o + 1))}
            />
            <strong className="tasks-week-title">{title}</strong>
            {title !== range && <span className="tasks-week-range">{range}</span>}
            <IconButton
              label={TASKS_TEXTS.later}
              icon="chevron-right"
              disabled={offset === 0}
              onClick={() => setOffset((o) => Math.max(0, o - 1))}
            />
          </div>
          <div className="tasks-search">
            <TextField
              label={TASKS_TEXTS.searchLabel}
              hideLabel
              type="search"
              placeholder={TASKS_TEXTS.search}
              value={search}
              onChange={(event) => setSearch(event.target.value)}
            />
          </div>
        </div>
        {load.status === "loading" && <WeekLoading />}
        {load.status === "failed" && <InlineError onRetry={retry}>{TASKS_TEXTS.failed}</InlineError>}
        {load.status === "ready" && (
          <WeekBody week={load.week} monday={monday} offset={offset} today={today} search={search} />
        )}
      </section>
    </div>
  );
}

function TodayCard() {
  const { today } = useServices();
  useTodayVersion(today);
  const items = today.mine().items;
  const done = items.filter((item) => item.state === "done").length;
  return (
    <Card className="tasks-today" aria-labelledby="tasks-today-title">
      <div className="tasks-today-head">
        <h2 id="tasks-today-title" className="tasks-today-title">
          {TASKS_TEXTS.today}
        </h2>
        <span className="tasks-today-count">{TASKS_TEXTS.todayCount(done, items.length)}</span>
      </div>
      <TodayListEditor store={today} compact />
    </Card>
  );
}

function SharePanel({
  text,
  copy,
  onClose,
}: {
  text: string;
  copy: (text: string) => Promise<void>;
  onClose: () => void;
}) {
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);
  return (
    <div className="tasks-share" role="group" aria-label={TASKS_TEXTS.shareWeek}>
      <pre className="tasks-share-text">{text}</pre>
      <div className="tasks-share-actions">
        <Button size="sm" variant="quiet" onClick={onClose}>
          {TASKS_TEXTS.close}
        </Button>
        <Button
          size="sm"
          variant="primary"
          onClick={() => {
            copy(text).then(
              () => setCopied(true),
              () => {
                // Nothing to show: the text stays there to select by hand.
              },
            );
          }}
        >
          {copied ? TASKS_TEXTS.copied : TASKS_TEXTS.copy}
        </Button>
      </div>
    </div>
  );
}

function WeekLoading() {
  return (
    <div className="tasks-loading" role="status" aria-label={TASKS_TEXTS.loading}>
      <p className="tasks-muted">{TASKS_TEXTS.loading}</p>
      <Skeleton width="55%" />
      <Skeleton shape="block" height={56} />
      <Skeleton shape="block" height={120} />
    </div>
  );
}

function WeekBody({
  week,
  monday,
  offset,
  today,
  search,
}: {
  week: TaskWeek;
  monday: string;
  offset: number;
  today: string;
  search: string;
}) {
  const view = tasksView(week, { monday, offset, today, search });
  const timelines = useTimelines();
  return (
    <div className="tasks-week">
      <p className="tasks-totals">{view.totals}</p>
      {view.detail && <p className="tasks-detail">{view.detail}</p>}
      <div className="tasks-strip-wrap">
        <h3 className="tasks-strip-title">{TASKS_TEXTS.perDay}</h3>
        <ol className="tasks-strip">
          {view.strip.map((entry) => (
            <li
              key={entry.day}
              className={entry.today ? "tasks-strip-day is-today" : "tasks-strip-day"}
              title={entry.title}
              aria-label={entry.title}
            >
              <span className="tasks-strip-letter" aria-hidden="true">
                {entry.letter}
              </span>
              <span className="tasks-strip-mark" aria-hidden="true">
                {entry.mark}
              </span>
            </li>
          ))}
        </ol>
      </div>
      {view.empty ? (
        <EmptyState picture="🗂️" line={view.empty} />
      ) : (
        view.days.map((group) => (
          <section key={group.day} className="tasks-day" aria-label={group.title}>
            <h3 className="tasks-day-title">
              {group.title} <span className="tasks-day-count">{group.count}</span>
            </h3>
            <Card padding="none">
              <ul className="tasks-list">
                {group.tasks.map((task) => (
                  <TaskRow key={task.id} task={task} timeline={timelines.timeline(task.id)} onOpen={timelines.open} />
                ))}
              </ul>
            </Card>
          </section>
        ))
      )}
      {view.dropped.length > 0 && (
        <details className="tasks-dropped">
          <summary>{TASKS_TEXTS.dropped(view.dropped.length)}</summary>
          <ul>
            {view.dropped.map((task) => (
              <li key={task.id}>
                {task.text}{" "}
                <span className="tasks-muted">{task.day === today ? TASKS_TEXTS.todayWord : shortDay(task.day)}</span>
              </li>
            ))}
          </ul>
        </details>
      )}
    </div>
  );
}

function TaskRow({
  task,
  timeline,
  onOpen,
}: {
  task: FinishedTask;
  timeline: TimelineLoad | undefined;
  onOpen: (id: string) => void;
}) {
  const [open, setOpen] = useState(false);
  const toggle = () => {
    if (!open) onOpen(task.id);
    setOpen(!open);
  };
  return (
    <li className="tasks-row">
      <button type="button" className="tasks-row-main ui-focus-ring" aria-expanded={open} onClick={toggle}>
        <span className="tasks-row-check" aria-hidden="true">
          ✓
        </span>
        <span className="tasks-row-text">
          <span className="tasks-row-title">{task.text}</span>
          <span className="tasks-row-meta">{metaLine(task)}</span>
        </span>
        <span className="tasks-row-clock">{clockLabel(task.time)}</span>
      </button>
      {open && <Timeline load={timeline} onRetry={() => onOpen(task.id)} />}
    </li>
  );
}

function Timeline({ load, onRetry }: { load: TimelineLoad | undefined; onRetry: () => void }) {
  if (!load || load.status === "loading")
    return (
      <p className="tasks-timeline tasks-muted" role="status">
        {TASKS_TEXTS.timelineLoading}
      </p>
    );
  if (load.status === "failed")
    return (
      <div className="tasks-timeline">
        <InlineError size="sm" onRetry={onRetry}>
          {TASKS_TEXTS.timelineFailed}
        </InlineError>
      </div>
    );
  const lines = load.events.map(timelineLine).filter((line): line is string => line !== null);
  return (
    <ol className="tasks-timeline">
      {lines.map((line, i) => (
        <li key={i}>{line}</li>
      ))}
    </ol>
  );
}
