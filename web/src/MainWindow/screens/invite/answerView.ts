// The friend invite's answer as pure rules: which screen a preview gives,
// the offered time split into the receiver's local days, where both are
// free, and what the receiver's painting is saved as.

import { dayAxis, minuteAt, minuteOf, type DayAxis } from "../../../shared/time/dayAxis";
import { GRID, normalizeRanges, type Range } from "../../../shared/time/freeRanges";
import { futureRanges, MAX_SENT_RANGES, type Instants } from "../../../shared/time/offerRanges";
import { dayKeyIn, weekdayOf, zoneLabel, type DayKey } from "../../../shared/time/timeZone";
import type { InvitePreview } from "../../invites/inviteRecords";
import { bothFree, type OfferedPiece } from "../../invites/overlaps";

export type AnswerKind = "gone" | "own" | "already" | "offer";

export function classifyPreview(p: InvitePreview, now: number): AnswerKind {
  if (p.status !== "ok") return "gone";
  if (p.isSelf) return "own";
  const open = p.ranges.some((r) => !r.passed && Date.parse(r.endsAt) > now);
  if (p.alreadyRarederuza && p.alreadyInRoom && !open) return "already";
  return "offer";
}

export interface AnswerDay {
  date: DayKey;
  axis: DayAxis;
  label: string;
  pieces: OfferedPiece[];
}

/** Offered ranges cut at the receiver's midnights, one entry per local day, in order. */
export function answerDays(p: InvitePreview, zone: string): AnswerDay[] {
  const days = new Map<DayKey, AnswerDay>();
  for (const r of p.ranges) {
    let from = Date.parse(r.startsAt);
    const to = Date.parse(r.endsAt);
    while (Number.isFinite(from) && from < to) {
      const date = dayKeyIn(from, zone);
      let day = days.get(date);
      if (!day) {
        day = { date, axis: dayAxis(date, zone), label: `${weekdayOf(date)} ${Number(date.slice(8, 10))}`, pieces: [] };
        days.set(date, day);
      }
      const end = Math.min(to, day.axis.endMs);
      day.pieces.push({
        start: minuteOf(day.axis, from),
        end: minuteOf(day.axis, end),
        rangeId: r.id,
        passed: r.passed,
      });
      from = end;
    }
  }
  return [...days.values()].sort((a, b) => (a.date < b.date ? -1 : 1));
}

/** Instants placed on the days they touch, as ranges of axis minutes. */
export function onDays(instants: readonly Instants[], days: readonly AnswerDay[]): Record<DayKey, Range[]> {
  const out: Record<DayKey, Range[]> = {};
  for (const day of days) {
    const pieces = instants
      .map((r) => ({ start: Math.max(r.startMs, day.axis.startMs), end: Math.min(r.endMs, day.axis.endMs) }))
      .filter((r) => r.end > r.start)
      .map((r) => ({ start: minuteOf(day.axis, r.start), end: minuteOf(day.axis, r.end) }));
    if (pieces.length > 0) out[day.date] = normalizeRanges(pieces);
  }
  return out;
}

export interface Overlap extends Instants {
  date: DayKey;
}

export function allOverlaps(
  days: readonly AnswerDay[],
  mine: Readonly<Record<DayKey, readonly Range[]>>,
  now: number,
  length: number,
): Overlap[] {
  return days.flatMap((day) =>
    bothFree(day.pieces, mine[day.date] ?? [], minuteOf(day.axis, now), length).map((o) => ({
      date: day.date,
      startMs: minuteAt(day.axis, o.start),
      endMs: minuteAt(day.axis, o.end),
    })),
  );
}

/** What the painting is saved as: blocks of 30 minutes or more, merged, from now + 5 on, at most 14. */
export function freeToSave(days: readonly AnswerDay[], mine: Readonly<Record<DayKey, readonly Range[]>>, now: number) {
  const instants: Instants[] = [];
  for (const day of days)
    for (const r of mine[day.date] ?? [])
      if (r.end - r.start >= GRID)
        instants.push({ startMs: minuteAt(day.axis, r.start), endMs: minuteAt(day.axis, r.end) });
  instants.sort((a, b) => a.startMs - b.startMs);
  const merged: Instants[] = [];
  for (const r of instants) {
    const last = merged[merged.length - 1];
    if (last && r.startMs <= last.endMs) last.endMs = Math.max(last.endMs, r.endMs);
    else merged.push({ ...r });
  }
  return futureRanges(merged, GRID, now)
    .slice(0, MAX_SENT_RANGES)
    .map((r) => ({ startsAt: new Date(r.startMs).toISOString(), endsAt: new Date(r.endMs).toISOString() }));
}

/** "UTC+5:30", "UTC−4"; a zero offset reads "UTC+0". */
export function offsetText(zone: string, at: number): string {
  const label = zoneLabel(zone, at);
  return label === "UTC" ? "UTC+0" : label;
}

export function membersLine(
  first: string,
  memberCount: number,
  texts: {
    alone: (n: string) => string;
    one: (n: string, k: number) => string;
    many: (n: string, k: number) => string;
  },
): string {
  const others = memberCount - 1;
  if (others <= 0) return texts.alone(first);
  return others === 1 ? texts.one(first, 1) : texts.many(first, others);
}
