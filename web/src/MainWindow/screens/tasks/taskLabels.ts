// Every label of the finished-task history: week ranges and titles, days,
// clock times, desk time, the totals and share text, a task's meta line and
// its timeline lines.

import { addDays, dayNumber, daysBetween, monthName, WEEKDAY_LONG, WEEKDAY_SHORT, weekdayIndex } from "./taskDays";
import type { FinishedTask, TimelineEvent, WeekTotals } from "./taskRecords";
import { localDay } from "./taskDays";

export function weekRange(monday: string): string {
  const sunday = addDays(monday, 6);
  if (monthName(monday) === monthName(sunday)) return `${dayNumber(monday)}–${dayNumber(sunday)} ${monthName(sunday)}`;
  return `${dayNumber(monday)} ${monthName(monday)} – ${dayNumber(sunday)} ${monthName(sunday)}`;
}

export function weekTitle(offset: number, monday: string): string {
  if (offset === 0) return "This week";
  if (offset === 1) return "Last week";
  return weekRange(monday);
}

export function shortDay(day: string): string {
  return `${WEEKDAY_SHORT[weekdayIndex(day)]} ${dayNumber(day)}`;
}

export function longDay(day: string): string {
  return `${WEEKDAY_LONG[weekdayIndex(day)]} ${dayNumber(day)}`;
}

/** "09:05" as "9:05a", "12:30" as "12:30p". */
export function clockLabel(time: string): string {
  const match = /^(\d{1,2}):(\d{2})/.exec(time);
  if (!match) return "";
  const hour = Number(match[1]);
  const twelve = hour % 12 === 0 ? 12 : hour % 12;
  return `${twelve}:${match[2]}${hour < 12 ? "a" : "p"}`;
}

export function deskTime(minutes: number): string {
  const whole = Math.max(0, Math.round(minutes));
  const h = Math.floor(whole / 60);
  const m = whole % 60;
  if (h === 0) return `${m}m`;
  return m === 0 ? `${h}h` : `${h}h ${m}m`;
}

export function totalsLine(totals: WeekTotals, offset: number): string {
  const done = offset === 0 ? `${totals.done} done this week` : `${totals.done} done that week`;
  const people = totals.helped === 1 ? "person" : "people";
  return `${done} · 🎉 ${totals.cheers} cheers · you helped ${totals.helped} ${people}`;
}

export function detailLine(totals: WeekTotals): string | null {
  if (totals.done <= 0) return null;
  const parts = [`avg ${totals.avgDays.toFixed(1)} days per task`];
  if (totals.longest && totals.longest.days > 1)
    parts.push(`longest: ${totals.longest.text} (${totals.longest.days} days)`);
  if (totals.mostHelpFrom) parts.push(`most help from ${totals.mostHelpFrom}`);
  return parts.join(" · ");
}

export function shareText(totals: WeekTotals, offset: number): string {
  const detail = detailLine(totals);
  return detail ? `${totalsLine(totals, offset)}\n${detail}` : totalsLine(totals, offset);
}

function cheerText(task: FinishedTask): string | null {
  if (task.cheers <= 0) return null;
  let out = `🎉 ${task.cheers}`;
  if (task.rooms.length > 1) out += ` from ${task.rooms.length} rooms`;
  if (task.by.length > 0) out += ` · ${task.by.slice(0, 2).join(", ")}`;
  if (task.cheers > 2) out += ` +${task.cheers - 2}`;
  return out;
}

export function metaLine(task: FinishedTask): string {
  const days = daysBetween(task.addedDay, task.day) + 1;
  const parts =
    days > 1
      ? [
          `Added ${WEEKDAY_SHORT[weekdayIndex(task.addedDay)]} · done ${WEEKDAY_SHORT[weekdayIndex(task.day)]} · ${days} days`,
        ]
      : [`Same day · ${deskTime(task.deskMinutes)} at your desk`];
  if (task.helper) parts.push(`Helped by ${task.helper}`);
  const cheers = cheerText(task);
  if (cheers) parts.push(cheers);
  return parts.join(" · ");
}

function whenOf(at: string | null): string {
  if (!at) return "";
  const ms = Date.parse(at);
  if (!Number.isFinite(ms)) return "";
  const date = new Date(ms);
  const time = `${String(date.getHours()).padStart(2, "0")}:${String(date.getMinutes()).padStart(2, "0")}`;
  return [shortDay(localDay(ms)), clockLabel(time)].filter((p) => p !== "").join(", ");
}

/** One line of a task's story; null for a kind this build does not tell. */
export function timelineLine(event: TimelineEvent): string | null {
  const when = whenOf(event.at);
  const at = (lead: string) => (when ? `${lead} ${when}` : lead);
  const name = event.name?.trim() || "Someone";
  switch (event.kind) {
    case "added":
      return at("Added");
    case "stuck":
      return at("Needs help") + (event.text ? ` · “${event.text}”` : "");
    case "helper":
      return at(`${name} helped`);
    case "unstuck":
      return at("Unstuck") + (event.text ? ` · thanks: “${event.text}”` : "");
    case "done":
      return at("Done");
    case "cheer":
      return at(`${name} cheered`);
    default:
      return null;
  }
}
