// What the person card draws, from what it loaded and the hint its opener
// passed: the name and subtitle, today's status, the chips, the rooms shared
// with the user, the recent days and the presence line, all on the person's
// own clock. Pure, with `now` passed in.

import type { Pose } from "../../../shared/snapshot";
import {
  addDays,
  daysBetween,
  localParts,
  SHORT_MONTHS,
  toMs,
  weekdayOf,
  zoneCity,
} from "../../../shared/time/timeZone";
import type { MemberProfile, PersonDay } from "../../backend/roomAdminRecords";
import type { PersonHint } from "../../people/personSheet";

export const ASK_ME_LIMIT = 6;
export const RECENT_LIMIT = 5;

export type StatusKind = "stuck" | "celebrating" | "working" | "solved";

export interface StatusLine {
  kind: StatusKind;
  text: string;
}

export interface RecentDay {
  day: string;
  label: string;
  status: StatusLine;
  /** Only for a solved day. */
  helpers: string[];
}

export interface Presence {
  text: string;
  label: string;
  className: "is-here" | "is-away";
}

export interface CardLink {
  url: string;
  host: string;
}

export interface PersonCardView {
  name: string;
  subtitle: string;
  isTeam: boolean;
  workLine: string | null;
  today: StatusLine | null;
  askMe: string[];
  links: CardLink[];
  roomsTogether: string[];
  recent: RecentDay[];
  presence: Presence | null;
  streak: number;
  localTime: string;
}

export interface CardSources {
  member: MemberProfile | null;
  askMeAbout: string | null;
  history: readonly PersonDay[];
  roomsTogether: readonly string[];
}

/** The status a pose and its texts make; none without a text. */
export function statusOf(p: {
  pose: Pose | null;
  workingOn: string | null;
  stuckWith: string | null;
  celebrating: string | null;
}): StatusLine | null {
  if (p.pose === "need_hand") {
    const text = p.stuckWith ?? p.workingOn;
    return text ? { kind: "stuck", text } : null;
  }
  if (p.pose === "celebrating") {
    const text = p.celebrating ?? p.workingOn;
    return text ? { kind: "celebrating", text } : null;
  }
  return p.workingOn ? { kind: "working", text: p.workingOn } : null;
}

/** The person's clock: "9:05 AM". */
export function clockIn(now: number, zone: string): string {
  const { minute } = localParts(now, zone);
  const hour = Math.floor(minute / 60);
  const hour12 = hour % 12 === 0 ? 12 : hour % 12;
  return `${hour12}:${String(minute % 60).padStart(2, "0")} ${hour < 12 ? "AM" : "PM"}`;
}

export function subtitleOf(profession: string | null, zone: string | null, now: number): string {
  const parts = [profession, zone ? `${clockIn(now, zone)} in ${zoneCity(zone)}` : null];
  return parts.filter((p): p is string => !!p).join(" · ");
}

export function askMeChips(text: string | null): string[] {
  if (!text) return [];
  return text
    .split(/[,;\r\n]+/)
    .map((part) => part.trim())
    .filter((part) => part !== "")
    .slice(0, ASK_ME_LIMIT);
}

// https only, a dotted host with a top-level part of letters, an optional
// path, and nothing that could smuggle a second address in (white space,
// backslashes, "@" for user info).
const LINK = /^https:\/\/((?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z]{2,})(?::\d{1,5})?(?:[/?#][^\s\\@]*)?$/i;

/** The links the card shows, each as its host lower-cased without "www.". */
export function cardLinks(links: readonly string[]): CardLink[] {
  const shown: CardLink[] = [];
  for (const url of links) {
    if (url.length < 12 || url.length > 200 || /[\s\\@]/.test(url)) continue;
    const match = LINK.exec(url);
    if (!match) continue;
    shown.push({ url, host: match[1]!.toLowerCase().replace(/^www\./, "") });
  }
  return shown;
}

/** "Today", "Yesterday", else "Mon, Jan 5". */
export function dayLabel(day: string, today: string): string {
  const diff = daysBetween(day, today);
  if (diff === 0) return "Today";
  if (diff === 1) return "Yesterday";
  const [, month, date] = day.split("-").map(Number);
  return `${weekdayOf(day)}, ${SHORT_MONTHS[(month ?? 1) - 1]} ${date}`;
}

/** "Jan 5", for "since" lines. */
export function shortMonthDay(instant: string | number, zone: string): string {
  const day = localParts(instant, zone).dayKey;
  const [, month, date] = day.split("-").map(Number);
  return `${SHORT_MONTHS[(month ?? 1) - 1]} ${date}`;
}

export function recentDays(history: readonly PersonDay[], today: string): RecentDay[] {
  const days: RecentDay[] = [];
  for (const d of history) {
    if (days.length >= RECENT_LIMIT) break;
    if (!d.day || daysBetween(d.day, today) < 0) continue;
    const solvedText = d.stuckWith ?? d.workingOn;
    const status: StatusLine | null = d.solvedAt && solvedText ? { kind: "solved", text: solvedText } : statusOf(d);
    if (!status) continue;
    days.push({
      day: d.day,
      label: dayLabel(d.day, today),
      status,
      helpers: status.kind === "solved" ? d.helperNames : [],
    });
  }
  return days;
}

/** Days in a row with history, ending today or, before today's first entry, yesterday. */
export function dayStreak(history: readonly PersonDay[], today: string): number {
  const days = new Set(history.flatMap((d) => (d.day ? [d.day] : [])));
  let day = days.has(today) ? today : addDays(today, -1);
  let streak = 0;
  while (days.has(day)) {
    streak += 1;
    day = addDays(day, -1);
  }
  return streak;
}

/** "45m", "2h", "1h 5m". */
export function hereFor(ms: number): string {
  const minutes = Math.max(0, Math.floor(ms / 60_000));
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  if (h === 0) return `${m}m`;
  return m === 0 ? `${h}h` : `${h}h ${m}m`;
}

export function presenceOf(
  hint: Pick<PersonHint, "inRoom" | "visitJoinedAt">,
  history: readonly PersonDay[],
  zone: string,
  now: number,
): Presence {
  const today = localParts(now, zone).dayKey;
  if (hint.inRoom) {
    const joined = hint.visitJoinedAt ? toMs(hint.visitJoinedAt) : NaN;
    const text =
      Number.isFinite(joined) && localParts(joined, zone).dayKey === today
        ? `Here ${hereFor(now - joined)} today`
        : "Here now";
    return { text, label: text, className: "is-here" };
  }
  if (history.some((d) => d.day === today)) return { text: "Was here", label: "Was here today", className: "is-away" };
  return { text: "Not in yet", label: "Not in yet today", className: "is-away" };
}

export function personCardView(
  hint: PersonHint,
  sources: CardSources,
  isMe: boolean,
  now: number,
  viewerZone: string,
): PersonCardView {
  const { member } = sources;
  const zone = member?.timeZone ?? viewerZone;
  const today = localParts(now, zone).dayKey;
  return {
    name: member?.name ?? hint.name,
    subtitle: subtitleOf(member?.profession ?? null, member ? zone : null, now),
    isTeam: member?.isTeam ?? false,
    workLine: member?.workLine ?? null,
    today: member ? statusOf(member) : null,
    askMe: askMeChips(sources.askMeAbout),
    links: cardLinks(member?.links ?? []),
    roomsTogether: [...sources.roomsTogether],
    recent: isMe ? [] : recentDays(sources.history, today),
    presence: isMe ? null : presenceOf(hint, sources.history, zone, now),
    streak: dayStreak(sources.history, today),
    localTime: clockIn(now, zone),
  };
}
