// What a room's information block shows: its intent, who started it and
// whether they are here, what it is for, and the host's usual hours on the
// viewer's clock with the days lit. Pure, with `now` and the zone passed in.

import { usualHoursForViewer, usualHoursLabel } from "../../../shared/time/planLabels";
import type { RoomInfo, RoomIntent } from "../../backend/peopleRecords";

export const INTENT_LABELS: Readonly<Record<RoomIntent, string>> = {
  focus: "Focus",
  creative: "Creative",
  chatty: "Chatty",
};

export const DAY_LETTERS = ["M", "T", "W", "T", "F", "S", "S"] as const;

export interface RoomInfoLines {
  intent: string | null;
  startedBy: string | null;
  hostHere: boolean;
  about: string | null;
  /** "Dana is usually here Weekdays 9–5pm"; null without usual hours. */
  hours: string | null;
  /** Monday first, lit for the host's days on the viewer's calendar. */
  days: boolean[] | null;
}

export function roomInfoLines(info: RoomInfo, now: number, zone: string): RoomInfoLines {
  const room = { days: info.hostDays, from: info.hostFrom, to: info.hostTo, zone: info.hostTz };
  const seen = usualHoursForViewer(room, zone, now);
  const label = seen ? usualHoursLabel(room, zone, now) : null;
  const host = info.startedByName.trim() || "The host";
  return {
    intent: info.intent ? INTENT_LABELS[info.intent] : null,
    startedBy: info.startedByName.trim() ? `Started by ${info.startedByName.trim()}` : null,
    hostHere: info.hostHereNow,
    about: info.about,
    hours: label ? `${host} is usually here ${label}` : null,
    days: seen ? DAY_LETTERS.map((_, i) => (seen.days & (1 << i)) !== 0) : null,
  };
}
