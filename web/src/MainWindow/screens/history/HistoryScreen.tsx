// The history page: the user's day (time at the desk, what they finished,
// their streak and week), a week of visits to the current room as a bar
// chart, and who came by lately. Read again whenever the room changes.

import { useEffect, useState } from "react";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { Button } from "../../../ui/Button";
import { Card } from "../../../ui/Card";
import { SectionHeader } from "../../../ui/Layout";
import { LinkButton } from "../../../ui/Link";
import { Skeleton } from "../../../ui/Spinner";
import { EmptyState, InlineError } from "../../../ui/States";
import { cx } from "../../../ui/classNames";
import { HISTORY_DAYS, visitRowOf, type VisitRow } from "../../people/visitHistory";
import { useServices } from "../../root/services";
import { useDataLoader } from "../dataLoader";
import { usePersonHistoryDays } from "../profile/useProfileData";
import { localDay } from "../tasks/taskDays";
import { HISTORY_TEXTS as T } from "./historyTexts";
import { doneLines, recentlyHere, todayTiles, weekCard, weekDots } from "./historyView";
import "./history.css";

const CLOCK_MS = 60_000;

function historySlice(s: ViewSnapshot) {
  return {
    userId: s.me?.userId ?? "",
    roomId: s.room?.id ?? null,
    mySeat: s.mySeat,
    visitJoinedAt: s.myVisitJoinedAt ?? null,
    doneToday: s.doneToday,
  };
}

/** The minute, so the desk time moves on while the page is open. */
function useMinute(now: () => number): number {
  const [at, setAt] = useState(now);
  useEffect(() => {
    const timer = setInterval(() => setAt(now()), CLOCK_MS);
    return () => clearInterval(timer);
  }, [now]);
  return at;
}

export interface HistoryScreenProps {
  onAddRoom?: () => void;
  now?: () => number;
}

export function HistoryScreen({ onAddRoom, now = Date.now }: HistoryScreenProps) {
  const { workroom } = useServices();
  const s = useSnapshotSlice(historySlice);
  const at = useMinute(now);
  // Without a room there is nothing to read.
  const history = useDataLoader<VisitRow[]>(
    async () => (s.roomId ? (await workroom.roomHistory(HISTORY_DAYS)).map(visitRowOf) : []),
    [s.roomId, s.userId],
  );

  if (!s.roomId) {
    return (
      <div className="history-page">
        <SectionHeader level={1} title={T.title} />
        <EmptyState
          picture="🗓️"
          line={T.noRoom}
          action={
            onAddRoom && (
              <Button variant="primary" onClick={onAddRoom}>
                {T.addRoom}
              </Button>
            )
          }
        />
      </div>
    );
  }

  return (
    <div className="history-page">
      <SectionHeader level={1} title={T.title} />
      <TodayCard userId={s.userId} slice={s} now={at} />
      {history.data === undefined && history.state === "loading" && (
        <Card className="history-card" role="status" aria-busy="true" aria-label={T.loading}>
          <p className="history-muted">{T.loading}</p>
          <Skeleton width="60%" />
          <Skeleton shape="block" width="100%" height={96} />
        </Card>
      )}
      {history.data === undefined && history.state === "error" && (
        <InlineError onRetry={history.reload} retryLabel={T.tryAgain}>
          {T.failed}
        </InlineError>
      )}
      {history.data !== undefined && (
        <>
          <WeekCard visits={history.data} now={at} />
          <RecentlyHere visits={history.data} now={at} />
        </>
      )}
    </div>
  );
}

function TodayCard({ userId, slice, now }: { userId: string; slice: ReturnType<typeof historySlice>; now: number }) {
  const today = localDay(now);
  const visitDays = usePersonHistoryDays(userId, today, slice.mySeat !== "out");
  const days = visitDays.known ? visitDays.days : null;
  const tiles = todayTiles({
    mySeat: slice.mySeat,
    visitJoinedAt: slice.visitJoinedAt,
    doneCount: slice.doneToday.length,
    days,
    today,
    now,
  });
  const lines = doneLines(slice.doneToday);
  return (
    <Card className="history-card" role="group" aria-labelledby="history-today">
      <h2 className="history-heading" id="history-today">
        {T.today}
      </h2>
      <div className="history-tiles">
        <Tile value={tiles.desk} caption={tiles.deskCaption} />
        <Tile value={String(tiles.done)} caption={T.doneToday} />
        <Tile value={tiles.streak} caption={T.inARow} />
      </div>
      {visitDays.failed && (
        <p className="history-days-failed" role="alert">
          {T.daysFailed}
          <LinkButton onClick={visitDays.retry}>{T.tryAgain}</LinkButton>
        </p>
      )}
      <h3 className="history-subheading">{T.thisWeek}</h3>
      <ol className="history-dots">
        {weekDots(today, days).map((dot) => (
          <li key={dot.day} className={cx("history-dot", dot.today && "is-today")}>
            <span className={cx("history-dot-mark", dot.sat && "is-sat")} role="img" aria-label={dot.label} />
            <span className="history-dot-letter" aria-hidden="true">
              {dot.letter}
            </span>
          </li>
        ))}
      </ol>
      <h3 className="history-subheading">{T.doneHeading}</h3>
      {lines.length === 0 ? (
        <p className="history-muted">{T.nothingDone}</p>
      ) : (
        <ul className="history-done">
          {lines.map((line) => (
            <li key={line.id} className="history-done-line">
              <span className="history-done-text">{line.text}</span>
              <span className="history-done-time">{line.time}</span>
            </li>
          ))}
        </ul>
      )}
    </Card>
  );
}

function Tile({ value, caption }: { value: string; caption: string }) {
  return (
    <div className="history-tile">
      <span className="history-tile-value">{value}</span>
      <span className="history-tile-caption">{caption}</span>
    </div>
  );
}

function WeekCard({ visits, now }: { visits: readonly VisitRow[]; now: number }) {
  const card = weekCard(visits, now);
  return (
    <Card className="history-card" role="group" aria-labelledby="history-week">
      <h2 className="history-heading" id="history-week">
        {T.thisWeek}
      </h2>
      <div className="history-tiles">
        <Tile value={String(card.visits)} caption={T.visits} />
        <Tile value={card.together} caption={T.together} />
        <Tile value={String(card.people)} caption={T.people} />
      </div>
      <ol className="history-chart" aria-label={T.chart}>
        {card.bars.map((bar) => (
          <li key={bar.day} className={cx("history-bar", bar.today && "is-today")}>
            <span className="history-bar-label">{bar.label}</span>
            <span className="history-bar-fill" style={{ height: bar.height }} data-height={bar.height} />
            <span className="history-bar-letter">{bar.letter}</span>
          </li>
        ))}
      </ol>
    </Card>
  );
}

function RecentlyHere({ visits, now }: { visits: readonly VisitRow[]; now: number }) {
  const days = recentlyHere(visits, now);
  return (
    <Card className="history-card" role="group" aria-labelledby="history-recent">
      <h2 className="history-heading" id="history-recent">
        {T.recently}
      </h2>
      {days.map((day) => (
        <section key={day.key} className="history-day" aria-label={day.label}>
          <h3 className="history-subheading">{day.label}</h3>
          <ul className="history-visits">
            {day.rows.map((row) => (
              <li key={row.key} className="history-visit">
                <span className="history-visit-name">{row.name}</span>
                <span className="history-visit-span">{row.span}</span>
                <span className={cx("history-visit-stay", row.open && "is-here")}>{row.stay}</span>
              </li>
            ))}
          </ul>
        </section>
      ))}
      <p className="history-muted">{T.note}</p>
    </Card>
  );
}
