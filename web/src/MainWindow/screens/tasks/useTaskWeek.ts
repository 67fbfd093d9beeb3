// Loads one week of finished tasks. A result that arrives for a week the
// page no longer shows is dropped; "Try again" loads the shown week again.

import { useCallback, useEffect, useRef, useState } from "react";
import { useServices } from "../../root/services";
import { readTaskWeek, readTimeline, type TaskWeek, type TimelineEvent } from "./taskRecords";

export type WeekLoad =
  | { status: "loading"; monday: string }
  | { status: "failed"; monday: string }
  | { status: "ready"; monday: string; week: TaskWeek };

export function useTaskWeek(monday: string): { load: WeekLoad; retry: () => void } {
  const { workroom } = useServices();
  const [load, setLoad] = useState<WeekLoad>({ status: "loading", monday });
  const [attempt, setAttempt] = useState(0);
  const shown = useRef(monday);
  shown.current = monday;

  useEffect(() => {
    let live = true;
    setLoad({ status: "loading", monday });
    workroom.tasksWeek(monday).then(
      (answer) => {
        if (live && shown.current === monday) setLoad({ status: "ready", monday, week: readTaskWeek(answer) });
      },
      () => {
        if (live && shown.current === monday) setLoad({ status: "failed", monday });
      },
    );
    return () => {
      live = false;
    };
  }, [workroom, monday, attempt]);

  const retry = useCallback(() => setAttempt((n) => n + 1), []);
  // Until the effect runs for a new week, the old week's answer is not shown as this one's.
  return { load: load.monday === monday ? load : { status: "loading", monday }, retry };
}

export type TimelineLoad = { status: "loading" } | { status: "failed" } | { status: "ready"; events: TimelineEvent[] };

/** Each task's story, loaded the first time it is opened and kept for the page's life. */
export function useTimelines(): { timeline: (id: string) => TimelineLoad | undefined; open: (id: string) => void } {
  const { workroom } = useServices();
  const [loads, setLoads] = useState<ReadonlyMap<string, TimelineLoad>>(new Map());
  const asked = useRef(new Set<string>());
  const set = (id: string, load: TimelineLoad) => setLoads((prev) => new Map(prev).set(id, load));

  const open = useCallback(
    (id: string) => {
      if (asked.current.has(id)) return;
      asked.current.add(id);
      set(id, { status: "loading" });
      workroom.taskTimeline(id).then(
        (rows) => set(id, { status: "ready", events: readTimeline(rows) }),
        () => {
          asked.current.delete(id);
          set(id, { status: "failed" });
        },
      );
    },
    [workroom],
  );
  return { timeline: (id) => loads.get(id), open };
}
