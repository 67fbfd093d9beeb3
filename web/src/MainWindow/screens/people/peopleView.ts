// What the People page draws from its lists: the rarederuza in order, each
// one's status line and next-session action, the plans shared with them,
// and a recently-seen person's line.

import { planTimeLabel } from "../../../shared/time/planLabels";
import { dayKeyIn, SHORT_MONTHS, SHORT_WEEKDAYS, daysBetween } from "../../../shared/time/timeZone";
import type { Quillmoor } from "../../backend/peopleRecords";
import type { Plan } from "../../backend/plansRecords";
import type { RecentPerson } from "../../backend/records";
import { clockTime, dayLabel } from "../../people/visitHistory";
import { PEOPLE_TEXTS as T } from "./peopleTexts";

const startMs = (q: Quillmoor) => (q.nextPlanStartsAt ? Date.parse(q.nextPlanStartsAt) : Infinity);

/** A bare date counts as noon that day; a date-time as itself. */
function togetherMs(value: string | null): number {
  if (!value) return -Infinity;
  if (/^\d{4}-\d{2}-\d{2}$/.test(value)) return Date.parse(`${value}T12:00:00`);
  const ms = Date.parse(value);
  return Number.isNaN(ms) ? -Infinity : ms;
}

/** Here first; then the soonest next plan; then the latest time together; then by name. */
export function orderRarederuza(list: readonly Quillmoor[]): Quillmoor[] {
  return [...list].sort(
    (a, b) =>
      Number(b.here) - Number(a.here) ||
      compare(startMs(a), startMs(b)) ||
      compare(togetherMs(b.lastTogether), togetherMs(a.lastTogether)) ||
      a.name.localeCompare(b.name),
  );
}

const compare = (a: number, b: number) => (a === b ? 0 : a < b ? -1 : 1);

/** The user's plans of the next days in a room, not under way, theirs or joined, with the rarederuza joining. */
export function plansTogether(
  mine: readonly Plan[],
  rarederuza: readonly Quillmoor[],
  meId: string,
): { plan: Plan; with: { id: string; name: string }[] }[] {
  const ids = new Set(rarederuza.map((q) => q.userId));
  return mine
    .filter((p) => p.roomId && !p.inProgress && (p.isMine || p.iJoined))
    .map((plan) => ({ plan, with: plan.joiners.filter((j) => j.id !== meId && ids.has(j.id)) }))
    .filter((p) => p.with.length > 0);
}

export interface StatusContext {
  now: number;
  zone: string;
  myRoomIds: ReadonlySet<string>;
  together: readonly { plan: Plan; with: readonly { id: string }[] }[];
  /** The claimed names of the user's sent friend invitations. */
  claimedNames: readonly string[];
}

export function statusLine(q: Quillmoor, ctx: StatusContext): string {
  return baseStatus(q, ctx) + (q.muted ? T.headsUpsOff : "");
}

function baseStatus(q: Quillmoor, ctx: StatusContext): string {
  if (q.here)
    return q.hereRoomId && ctx.myRoomIds.has(q.hereRoomId) && q.hereRoomName ? T.atDeskIn(q.hereRoomName) : T.atDesk;
  const shared = ctx.together.find((t) => t.with.some((w) => w.id === q.userId));
  if (shared) return T.nextTogether(planTimeLabel({ ...shared.plan, repeats: "once" }, ctx.now, ctx.zone));
  const last = togetherMs(q.lastTogether);
  if (last > -Infinity) return T.togetherOn(togetherDay(last, ctx.now, ctx.zone));
  if (q.via === "invite") {
    const name = q.name.trim().toLowerCase();
    return ctx.claimedNames.some((c) => c.trim().toLowerCase() === name) ? T.invitedByYou : T.invitedYou;
  }
  return T.rarederuza;
}

/** "Tue" within the last week, else "4 Mar". */
export function togetherDay(at: number, now: number, zone: string): string {
  const day = dayKeyIn(at, zone);
  const ago = daysBetween(day, dayKeyIn(now, zone));
  const date = new Date(`${day}T12:00:00Z`);
  if (ago >= 0 && ago <= 6) return SHORT_WEEKDAYS[date.getUTCDay()] ?? "";
  return `${date.getUTCDate()} ${SHORT_MONTHS[date.getUTCMonth()] ?? ""}`;
}

export type NextAction = { kind: "none" } | { kind: "join"; plan: Plan; joined: boolean } | { kind: "invite" };

/** Whether the row offers joining the person's next plan, or inviting them instead. */
export function nextAction(q: Quillmoor, upcoming: readonly Plan[]): NextAction {
  if (q.here || !q.nextPlanId) return { kind: "none" };
  const plan = upcoming.find((p) => p.planId === q.nextPlanId);
  if (!plan) return { kind: "invite" };
  if (plan.iJoined) return { kind: "join", plan, joined: true };
  if (!plan.roomId || !plan.canJoin) return { kind: "none" };
  return { kind: "join", plan, joined: false };
}

/** "Invite to my room" shows for someone away, with nothing to join, while the user sits in a room. */
export function offersInvite(q: Quillmoor, action: NextAction, inRoom: boolean): boolean {
  return inRoom && !q.here && action.kind !== "join";
}

export function recentLine(p: RecentPerson, now: number): string {
  return `${p.roomName} · ${dayLabel(p.lastTogetherAt, now)} · ${clockTime(p.lastTogetherAt)}`;
}

export function planRowTitle(plan: Plan): string {
  return plan.title || plan.houseTopic || T.coworkingPlan;
}

/** Flips joining a plan's occurrence in a list, with its count (never below 0). */
export function flipJoined(plans: readonly Plan[], planId: string, forDate: string | null, joined: boolean): Plan[] {
  return plans.map((p) =>
    p.planId === planId && p.forDate === forDate
      ? { ...p, iJoined: joined, joiningCount: Math.max(0, p.joiningCount + (joined ? 1 : -1)) }
      : p,
  );
}

/** Where the people menu sits: its right edge from the window's right, and below or above its anchor. */
export function menuPlacement(
  anchor: { top: number; bottom: number; right: number },
  window: { width: number; height: number },
): { right: number; top?: number; bottom?: number } {
  const right = Math.max(8, window.width - anchor.right);
  if (window.height - anchor.bottom < 200) return { right, bottom: window.height - anchor.top + 4 };
  return { right, top: anchor.bottom + 4 };
}
