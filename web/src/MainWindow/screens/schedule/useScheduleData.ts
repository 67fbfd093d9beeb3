// The schedule's data for one room: its members, their free hours from
// yesterday on and the room's plans, loaded together. Data of the same room
// stays on screen while it reloads; another room's is cleared. A load of a
// room no longer shown is dropped. The plans alone reload on a plans change
// and every minute while the window is visible.

import { useCallback, useEffect, useRef, useState } from "react";
import { usePageEvent } from "../../../shared/pageEvents";
import { addDays, dayKeyIn } from "../../../shared/time/timeZone";
import type { Availability, Plan, ScheduleMember } from "../../backend/plansRecords";
import { useServices } from "../../root/services";
import { AVAILABILITY_DAYS, PLAN_DAYS, PLANS_POLL_MS, SLOW_MS } from "./scheduleView";

export type SheetStatus = "loading" | "slow" | "ready" | "error";

export interface SheetData {
  roomId: string;
  status: SheetStatus;
  members: ScheduleMember[];
  rows: Availability[];
  plans: Plan[];
}

export interface ScheduleData extends SheetData {
  reload(): void;
  reloadAvailability(): void;
  reloadPlans(): void;
  setRows(change: (rows: Availability[]) => Availability[]): void;
}

const empty = (roomId: string): SheetData => ({ roomId, status: "loading", members: [], rows: [], plans: [] });

export function useScheduleData(roomId: string, zone: string): ScheduleData {
  const { backend, scheduler } = useServices();
  const [data, setData] = useState<SheetData>(() => empty(roomId));
  const generation = useRef(0);
  const current = useRef(roomId);
  current.current = roomId;
  const zoneRef = useRef(zone);
  zoneRef.current = zone;

  const fromDate = () => addDays(dayKeyIn(Date.now(), zoneRef.current), -1);

  const reload = useCallback(() => {
    const round = ++generation.current;
    const room = current.current;
    setData((held) => (held.roomId === room ? { ...held, status: "loading" } : empty(room)));
    const slow = setTimeout(() => {
      if (round === generation.current)
        setData((held) => (held.status === "loading" ? { ...held, status: "slow" } : held));
    }, SLOW_MS);
    Promise.all([
      backend.getScheduleMembers(room),
      backend.getRoomAvailability(room, fromDate(), AVAILABILITY_DAYS),
      backend.getUpcomingPlans({ scope: "room", roomId: room, days: PLAN_DAYS }),
    ]).then(
      ([members, rows, plans]) => {
        clearTimeout(slow);
        if (round === generation.current) setData({ roomId: room, status: "ready", members, rows, plans });
      },
      () => {
        clearTimeout(slow);
        if (round === generation.current) setData((held) => ({ ...held, status: "error" }));
      },
    );
  }, [backend]);

  const reloadPlans = useCallback(() => {
    const room = current.current;
    backend.getUpcomingPlans({ scope: "room", roomId: room, days: PLAN_DAYS }).then(
      (plans) => setData((held) => (held.roomId === room && held.status === "ready" ? { ...held, plans } : held)),
      () => {},
    );
  }, [backend]);

  const reloadAvailability = useCallback(() => {
    const room = current.current;
    backend.getRoomAvailability(room, fromDate(), AVAILABILITY_DAYS).then(
      (rows) => setData((held) => (held.roomId === room ? { ...held, rows } : held)),
      () => {},
    );
  }, [backend]);

  const setRows = useCallback((change: (rows: Availability[]) => Availability[]) => {
    setData((held) => ({ ...held, rows: change(held.rows) }));
  }, []);

  useEffect(() => {
    reload();
    return () => {
      generation.current += 1;
    };
  }, [roomId, reload]);
  usePageEvent("rarederuza:plans-changed", reloadPlans);
  useEffect(() => scheduler.register(reloadPlans, PLANS_POLL_MS), [scheduler, reloadPlans]);

  return { ...data, reload, reloadAvailability, reloadPlans, setRows };
}
