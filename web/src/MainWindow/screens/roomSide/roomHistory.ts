// The room's week of finished items, as the history tab shows it: days in
// the order the backend answers them, people in each day, and their items.

export interface HistoryItem {
  id: string;
  text: string;
  cheers: number;
}

export interface HistoryPerson {
  userId: string;
  items: HistoryItem[];
}

export interface HistoryDay {
  day: string;
  people: HistoryPerson[];
}

type Row = Record<string, unknown>;
const text = (v: unknown): string => (typeof v === "string" ? v : "");

export function historyDays(rows: readonly unknown[]): HistoryDay[] {
  const days: HistoryDay[] = [];
  for (const raw of rows) {
    if (raw === null || typeof raw !== "object") continue;
    const r = raw as Row;
    const day = text(r.day);
    const userId = text(r.user_id);
    if (day === "" || userId === "") continue;
    let held = days.find((d) => d.day === day);
    if (!held) days.push((held = { day, people: [] }));
    let person = held.people.find((p) => p.userId === userId);
    if (!person) held.people.push((person = { userId, items: [] }));
    person.items.push({
      id: text(r.item_id) || text(r.id),
      text: text(r.text),
      cheers: typeof r.cheers === "number" && Number.isFinite(r.cheers) ? r.cheers : 0,
    });
  }
  return days;
}

const DAY_MS = 86_400_000;

function localNoon(year: number, month: number, date: number): number {
  return new Date(year, month, date, 12).getTime();
}

/**
 * "Today", "Yesterday", else "Tue 4 Mar" as the locale writes it. Days are
 * compared at local noon, so a day of 23 or 25 hours still counts as one.
 */
export function historyDayLabel(day: string, now: number, locale?: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  if (!match) return day;
  const noon = localNoon(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  const today = new Date(now);
  const todayNoon = localNoon(today.getFullYear(), today.getMonth(), today.getDate());
  const apart = Math.round((todayNoon - noon) / DAY_MS);
  if (apart === 0) return "Today";
  if (apart === 1) return "Yesterday";
  return new Date(noon).toLocaleDateString(locale, { weekday: "short", day: "numeric", month: "short" });
}
