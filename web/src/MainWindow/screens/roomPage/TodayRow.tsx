// The side column's "Today": done of total with the streak of desk days,
// "Update" for the list sheet over the stage, the current item and the list.

import { useEffect, useState } from "react";
import { currentItem } from "../../../shared/today/todayItems";
import type { TodayStore } from "../../../shared/today/todayStore";
import { ListDialog } from "../../../shared/todayEditor/ListDialog";
import { useTodayVersion } from "../../../shared/todayEditor/TodayListEditor";
import { Button } from "../../../ui/Button";
import { visitRowOf } from "../../people/visitHistory";
import { useServices } from "../../root/services";
import { todayCountLine, visitStreak } from "./deskBar";
import { PAGE_TEXTS } from "./roomPageTexts";

/** How far back the streak looks. */
const STREAK_DAYS = 30;

function useMyVisitDays(userId: string | null): string[] {
  const { workroom } = useServices();
  const [days, setDays] = useState<string[]>([]);
  useEffect(() => {
    if (!userId) return;
    let live = true;
    workroom.roomHistory(STREAK_DAYS).then(
      (rows) =>
        live &&
        setDays(
          rows
            .map(visitRowOf)
            .filter((v) => v.user_id === userId && v.joined_at)
            .map((v) => v.joined_at),
        ),
      () => {},
    );
    return () => void (live = false);
  }, [workroom, userId]);
  return days;
}

export function TodayRow({ today, userId, seated }: { today: TodayStore; userId: string | null; seated: boolean }) {
  useTodayVersion(today);
  const visitDays = useMyVisitDays(userId);
  const [updating, setUpdating] = useState(false);
  const items = today.mine().items;
  const done = items.filter((item) => item.state === "done").length;
  // A desk visit going on now counts for today.
  const days = seated ? [...visitDays, new Date().toISOString()] : visitDays;
  const current = currentItem(today.mine());
  return (
    <section className="room-page-today" aria-label={PAGE_TEXTS.today}>
      <header className="room-page-card-head">
        <h3 className="room-page-card-title">{PAGE_TEXTS.today}</h3>
        <Button size="sm" variant="quiet" onClick={() => setUpdating(true)}>
          {PAGE_TEXTS.update}
        </Button>
      </header>
      <p className="room-page-card-line">{todayCountLine(done, items.length, visitStreak(days, Date.now()))}</p>
      {current && <p className="room-page-today-now">{PAGE_TEXTS.now(current.text)}</p>}
      {items.length === 0 ? (
        <p className="room-page-card-line">{PAGE_TEXTS.nothingYet}</p>
      ) : (
        <ul className="room-page-today-list">
          {items.map((item) => (
            <li key={item.id} className={`room-page-today-item is-${item.state}`}>
              <input
                type="checkbox"
                className="room-page-today-check"
                checked={item.state === "done"}
                aria-label={item.text}
                onChange={() => void today.tick(item.id)}
              />
              <span className="room-page-today-text">{item.text}</span>
              {item.state === "stuck" && <span className="room-page-today-help">{PAGE_TEXTS.needsHelp}</span>}
            </li>
          ))}
        </ul>
      )}
      {updating && (
        <ListDialog
          store={today}
          mode="save"
          overStage
          onClose={() => setUpdating(false)}
          onConfirm={() => setUpdating(false)}
        />
      )}
    </section>
  );
}
