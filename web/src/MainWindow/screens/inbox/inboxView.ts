// What a row of the inbox says and does, from its notification and the
// device's clock and zone; and the small rules of the pop-over around it.

import type { InboxNotification } from "../../../shared/inbox/inboxRows";
import {
  dayAndClock,
  freeLine,
  localDate,
  onceWhen,
  roomWasFull,
  shortClock,
  shortDate,
  weekdayTime,
} from "../../../shared/inbox/inboxTimes";
import { inQuietHours, timeLabel } from "../../../shared/notify/quietHours";

export type RowAction = "reply" | "sit" | "view_plan" | "accept" | "add_again" | "add_hours" | "none";
export type RowTarget = { kind: "room"; roomId: string } | { kind: "people" };
/** Where the main button leads: the row's target, or a room's schedule on a local date. */
export type RowOpens = RowTarget | { kind: "schedule"; roomId: string; date: string };

export interface RowView {
  id: string;
  unread: boolean;
  title: string;
  detail: string | null;
  action: RowAction;
  target: RowTarget;
  opens: RowOpens;
}

const inRoom = (room: string | null | undefined): string => (room ? ` in ${room}` : "");
const targetOf = (roomId: string | null): RowTarget => (roomId ? { kind: "room", roomId } : { kind: "people" });

type Parts = Omit<RowView, "id" | "unread" | "opens"> & { opens?: RowOpens };

function parts(n: InboxNotification, now: number, zone: string): Parts {
  switch (n.kind) {
    case "mention": {
      const p = n.payload;
      return {
        title: `${p.authorName || "Someone"} mentioned you in ${p.roomName}`,
        detail: p.snippet || null,
        action: "reply",
        target: { kind: "room", roomId: p.roomId },
      };
    }
    case "plan_open": {
      const p = n.payload;
      return {
        title: `${p.posterName || "Someone"} is sitting at ${shortClock(p.startsAt, zone)}${inRoom(p.roomName)}`,
        detail: p.title,
        action: p.roomId ? "sit" : "none",
        target: targetOf(p.roomId),
      };
    }
    case "plan_cancelled": {
      const p = n.payload;
      return {
        title: `${p.posterName || "Someone"} cancelled ${shortClock(p.startsAt, zone)}${inRoom(p.roomName)}`,
        detail: null,
        action: "none",
        target: targetOf(p.roomId),
      };
    }
    case "plan_rescheduled": {
      const p = n.payload;
      return {
        title: `${p.posterName || "A quillmoor"} rescheduled your coworking plan`,
        detail: rescheduledDetail(p.oldStartsAt, p.startsAt, p.roomName, zone),
        action: p.roomId ? "view_plan" : "none",
        target: targetOf(p.roomId),
        opens: p.roomId ? { kind: "schedule", roomId: p.roomId, date: localDate(p.startsAt, zone) } : undefined,
      };
    }
    case "session_soon": {
      const p = n.payload;
      return { title: "Starting in 5 min", detail: p.title || p.roomName, action: "none", target: targetOf(p.roomId) };
    }
    case "quillmoor_sat": {
      const p = n.payload;
      return {
        title: `${p.name || "A quillmoor"} sat down${inRoom(p.roomName)}`,
        detail: "Join in?",
        action: "none",
        target: targetOf(p.roomId),
      };
    }
    case "quillmoor_plan": {
      const p = n.payload;
      return {
        title: `${p.posterName || "A quillmoor"} posted a time: ${onceWhen(p.startsAt, p.minutes, p.whenLabel, now, zone)}`,
        detail: p.roomName ? `in ${p.roomName}` : "in a private room",
        action: "none",
        target: targetOf(p.roomId),
      };
    }
    case "quillmoor_request":
      return {
        title: `${n.payload.name || "Someone"} wants to be rarederuza`,
        detail: null,
        action: "accept",
        target: { kind: "people" },
      };
    case "friend_invite_picked": {
      const p = n.payload;
      return {
        title: `${p.name || "Someone"} picked ${weekdayTime(p.startsAt, zone)}`,
        detail: freeLine(p.name, p.startsAt, p.free, zone) ?? "Waiting for them to join Rarederuza",
        action: "none",
        target: targetOf(p.roomId),
      };
    }
    case "friend_invite_accepted": {
      const p = n.payload;
      const claimer = p.claimerName || "A friend";
      if (roomWasFull(p.roomStatus)) {
        return {
          title: `${claimer} accepted`,
          detail: "Your room is full, so there is no plan yet",
          action: "add_again",
          target: targetOf(p.roomId),
        };
      }
      if (p.startsAt && p.slotStatus === "planned") {
        return {
          title: `${claimer} accepted · ${weekdayTime(p.startsAt, zone)}`,
          detail: "You're rarederuza now",
          action: p.roomId ? "view_plan" : "none",
          target: targetOf(p.roomId),
          opens: p.roomId ? { kind: "schedule", roomId: p.roomId, date: localDate(p.startsAt, zone) } : undefined,
        };
      }
      return {
        title: `${claimer} is your quillmoor now`,
        detail:
          p.slotStatus === "passed" ? "That time had passed, so no plan was made" : "Plan a time from the Schedule",
        action: "none",
        target: { kind: "people" },
      };
    }
    case "availability_request": {
      const p = n.payload;
      return {
        title: "Someone asked you to add your hours",
        detail: `${shortDate(p.forDate)} · ${p.roomName || "your room"}`,
        action: "add_hours",
        target: { kind: "room", roomId: p.roomId },
      };
    }
  }
}

/** "Now on …" when the move kept the day-and-time label, else "From … to …". */
export function rescheduledDetail(oldStartsAt: string, startsAt: string, room: string | null, zone: string): string {
  const before = dayAndClock(oldStartsAt, zone);
  const after = dayAndClock(startsAt, zone);
  return before === after ? `Now on ${after}${inRoom(room)}` : `From ${before} to ${after}${inRoom(room)}`;
}

export function rowView(n: InboxNotification, now: number, zone: string): RowView {
  const { opens, ...rest } = parts(n, now, zone);
  return { id: n.id, unread: n.readAt === null, ...rest, opens: opens ?? rest.target };
}

/** The pop-over's quiet line: the end as "8:00 AM" while quiet hours are on and now inside them. */
export function quietUntil(quiet: { on: boolean; start: string; end: string }, now: Date): string | null {
  if (!quiet.on || !inQuietHours(now, quiet.start, quiet.end)) return null;
  return timeLabel(quiet.end);
}

/**
 * The count a fresh list gives the rail. A full page may hide more unread
 * rows behind it, so the summary's count is read again instead (null).
 */
export function countFromList(rows: readonly { readAt: string | null }[], pageSize: number): number | null {
  if (rows.length >= pageSize) return null;
  return rows.filter((r) => r.readAt === null).length;
}
