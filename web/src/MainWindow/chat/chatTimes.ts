// The chat's day separators and time stamps, in the user's own locale and
// zone.

export const TODAY = "Today";
export const YESTERDAY = "Yesterday";

function localDay(ms: number): string {
  const d = new Date(ms);
  return `${d.getFullYear()}-${d.getMonth()}-${d.getDate()}`;
}

/** "Today", "Yesterday", else "Tue, Mar 3" as the user's locale writes it. */
export function dayLabel(iso: string, now: number): string {
  const at = Date.parse(iso);
  if (!Number.isFinite(at)) return "";
  const day = localDay(at);
  if (day === localDay(now)) return TODAY;
  const yesterday = new Date(now);
  yesterday.setDate(yesterday.getDate() - 1);
  if (day === localDay(yesterday.getTime())) return YESTERDAY;
  return new Date(at).toLocaleDateString(undefined, { weekday: "short", month: "short", day: "numeric" });
}

/** The hour and two-digit minutes: "9:05 AM" or "09:05", as the locale has it. */
export function timeLabel(iso: string): string {
  const at = Date.parse(iso);
  if (!Number.isFinite(at)) return "";
  return new Date(at).toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" });
}

/** "Tue, Mar 3, 9:05 AM": the weekday, month, day, hour and minutes. */
export function fullTimeLabel(iso: string): string {
  const at = Date.parse(iso);
  if (!Number.isFinite(at)) return "";
  return new Date(at).toLocaleString(undefined, {
    weekday: "short",
    month: "short",
    day: "numeric",
    hour: "numeric",
    minute: "2-digit",
  });
}
