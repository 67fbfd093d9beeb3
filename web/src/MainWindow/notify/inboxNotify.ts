// Which new inbox rows become desktop notifications, and what they say.
// Pure: the driver hands in the preferences, the window's focus, the quiet
// hours, the day's count and the clock, and keeps what comes back.

import type { InboxNotification, NotificationKind } from "../../shared/inbox/inboxRows";
import { onceWhen, roomWasFull, shortClock, weekdayTime } from "../../shared/inbox/inboxTimes";
import type { NotifyPrefs } from "../../shared/notify/notifyPrefs";
import { inQuietHours, type QuietHours } from "../../shared/notify/quietHours";
import { dayKeyIn } from "../../shared/time/timeZone";
import { rescheduledDetail } from "../screens/inbox/inboxView";

export const DAILY_CAP = 2;
export const SOMEONE = "Someone";

const PREFERENCE: Partial<Record<NotificationKind, keyof NotifyPrefs>> = {
  plan_open: "plans",
  plan_cancelled: "plans",
  quillmoor_sat: "rarederuza",
  quillmoor_plan: "rarederuza",
  quillmoor_request: "rarederuza",
  friend_invite_picked: "rarederuza",
  friend_invite_accepted: "rarederuza",
  session_soon: "joined",
  plan_rescheduled: "joined",
};
const QUIET_KINDS: ReadonlySet<NotificationKind> = new Set([
  "plan_open",
  "quillmoor_sat",
  "quillmoor_plan",
  "friend_invite_picked",
  "friend_invite_accepted",
]);
const CAPPED_KINDS: ReadonlySet<NotificationKind> = new Set(["plan_open", "quillmoor_sat", "quillmoor_plan"]);

/** How many capped notifications were shown on a local day. */
export interface DayCount {
  day: string;
  count: number;
}

export interface InboxNotifyContext {
  prefs: NotifyPrefs;
  focused: boolean;
  quiet: QuietHours;
  now: number;
  zone: string;
  shownToday: DayCount | null;
}

/** The reason a row stays silent, or null when it may be shown. */
export function holdBack(n: InboxNotification, ctx: InboxNotifyContext): string | null {
  if (n.kind === "mention") return "mentions come from the chat";
  if (n.silent) return "silent";
  if (!ctx.prefs.enabled) return "notifications off";
  if (ctx.focused) return "window focused";
  const pref = PREFERENCE[n.kind];
  if (!pref) return "never shown";
  if (!ctx.prefs[pref]) return "preference off";
  if (QUIET_KINDS.has(n.kind) && ctx.quiet.on && inQuietHours(new Date(ctx.now), ctx.quiet.start, ctx.quiet.end))
    return "quiet hours";
  if (CAPPED_KINDS.has(n.kind) && countToday(ctx.shownToday, ctx.now, ctx.zone) >= DAILY_CAP) return "daily cap";
  return null;
}

function countToday(shown: DayCount | null, now: number, zone: string): number {
  return shown && shown.day === dayKeyIn(now, zone) ? shown.count : 0;
}

/** The day's count after showing the row: capped kinds add one, counting from 0 on a new day. */
export function afterShowing(n: InboxNotification, shown: DayCount | null, now: number, zone: string): DayCount | null {
  if (!CAPPED_KINDS.has(n.kind)) return shown;
  return { day: dayKeyIn(now, zone), count: countToday(shown, now, zone) + 1 };
}

/** The user's part in a session about to start. */
export type SessionRole = { kind: "poster" } | { kind: "joiner"; posterName: string };

export interface RolePlan {
  planId: string;
  forDate: string | null;
  isMine: boolean;
  posterName: string;
  roomName: string | null;
}

/**
 * The plan a "session soon" row is about: the one with its session id on its
 * date. (Two plans may start at the same moment, so the start alone cannot
 * tell which.) None found means no notification.
 */
export function sessionRole(
  n: Extract<InboxNotification, { kind: "session_soon" }>,
  plans: readonly RolePlan[],
): SessionRole | null {
  const { sessionId, forDate } = n.payload;
  const plan = plans.find((p) => p.planId === sessionId && (p.forDate === null || p.forDate === forDate));
  if (!plan) return null;
  if (plan.isMine) return { kind: "poster" };
  return { kind: "joiner", posterName: plan.posterName.trim() || plan.roomName || n.payload.roomName || "the room" };
}

export interface InboxNotifyTarget {
  kind: "room";
  roomId: string;
}

export interface InboxDesktopNotification {
  title: string;
  body: string;
  target: InboxNotifyTarget | null;
}

const inRoom = (room: string | null | undefined) => (room ? ` in ${room}` : "");
const who = (name: string | null | undefined) => name?.trim() || SOMEONE;
const roomTarget = (roomId: string | null | undefined): InboxNotifyTarget | null =>
  roomId ? { kind: "room", roomId } : null;

/** What the notification says; null for a kind never shown, or a session without a role. */
export function inboxNotificationText(
  n: InboxNotification,
  role: SessionRole | null,
  now: number,
  zone: string,
): InboxDesktopNotification | null {
  switch (n.kind) {
    case "quillmoor_sat": {
      const p = n.payload;
      return { title: `${who(p.name)} sat down${inRoom(p.roomName)}`, body: "Join in?", target: roomTarget(p.roomId) };
    }
    case "quillmoor_plan": {
      const p = n.payload;
      const when = onceWhen(p.startsAt, p.minutes, p.whenLabel, now, zone);
      const body = [when, p.roomName ? `in ${p.roomName}` : ""].filter(Boolean).join(" ");
      return { title: `${who(p.posterName)} posted a time`, body, target: roomTarget(p.roomId) };
    }
    case "quillmoor_request":
      return { title: `${who(n.payload.name)} wants to be rarederuza`, body: "", target: null };
    case "plan_open": {
      const p = n.payload;
      return {
        title: `${who(p.posterName)} is sitting at ${shortClock(p.startsAt, zone)}${inRoom(p.roomName)}`,
        body: "Join in?",
        target: roomTarget(p.roomId),
      };
    }
    case "plan_cancelled": {
      const p = n.payload;
      return {
        title: `${who(p.posterName)} cancelled ${shortClock(p.startsAt, zone)}${inRoom(p.roomName)}`,
        body: "",
        target: roomTarget(p.roomId),
      };
    }
    case "plan_rescheduled": {
      const p = n.payload;
      return {
        title: `${p.posterName || "A quillmoor"} rescheduled your coworking plan`,
        body: rescheduledDetail(p.oldStartsAt, p.startsAt, p.roomName, zone),
        target: roomTarget(p.roomId),
      };
    }
    case "friend_invite_picked": {
      const p = n.payload;
      return {
        title: `${who(p.name)} picked ${weekdayTime(p.startsAt, zone)}`,
        body: "Waiting for them to join Rarederuza.",
        target: roomTarget(p.roomId),
      };
    }
    case "friend_invite_accepted": {
      const p = n.payload;
      const claimer = who(p.claimerName);
      if (roomWasFull(p.roomStatus))
        return {
          title: `${claimer} accepted`,
          body: "Your room is full, so there is no plan yet.",
          target: roomTarget(p.roomId),
        };
      if (p.startsAt && p.slotStatus === "planned")
        return {
          title: `${claimer} accepted · ${weekdayTime(p.startsAt, zone)}`,
          body: "You're rarederuza now.",
          target: roomTarget(p.roomId),
        };
      return {
        title: `${claimer} is your quillmoor now`,
        body: "Plan a time from the Schedule.",
        target: roomTarget(p.roomId),
      };
    }
    case "session_soon": {
      const p = n.payload;
      if (!role) return null;
      if (role.kind === "poster")
        return {
          title: `Your ${shortClock(p.startsAt, zone)} session starts in 5 min`,
          body: "Sit down?",
          target: roomTarget(p.roomId),
        };
      return {
        title: `Starting in 5 min: ${role.posterName}${inRoom(p.roomName)}`,
        body: "You said you'd join. Sit down?",
        target: roomTarget(p.roomId),
      };
    }
    default:
      return null;
  }
}
