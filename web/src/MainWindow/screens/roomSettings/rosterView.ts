// Who is in the room, as the settings card lists them: the host first, then
// by how much each person may need attention, with where they are ("Here
// now", "Last here 3h ago"); and the join requests' ages. Pure, with `now`
// passed in.

import { activeSession, minutesLeftRounded, msLeft } from "../../../shared/focus";
import type { BuddyStatus, FocusSession } from "../../../shared/snapshot";
import { toneOf, type Tone } from "../../../shared/statusWords";
import { SHORT_MONTHS, SHORT_WEEKDAYS } from "../../../shared/time/timeZone";
import type { MemberProfile } from "../../backend/roomAdminRecords";
import { dayDiff, type VisitRow } from "../../people/visitHistory";
import { PEOPLE_TEXTS, REQUEST_TEXTS } from "./roomSettingsTexts";

export interface RosterRow {
  person: MemberProfile;
  host: boolean;
  status: BuddyStatus;
  focusing: boolean;
  focusMinutesLeft: number | null;
  here: string | null;
  hereNow: boolean;
}

const STATUS_RANK = { needs_hand: 0, celebrating: 1, focusing: 2, working: 3, away: 4 } as const;
const MINUTE_MS = 60_000;
const HOUR_MS = 60 * MINUTE_MS;
const DAY_MS = 24 * HOUR_MS;
/** The people list of the read-only view shows this many rows. */
export const SHORT_LIST = 5;

function statusOf(person: MemberProfile): BuddyStatus {
  if (person.status === "away") return "away";
  if (person.pose === "need_hand") return "needs_hand";
  if (person.pose === "celebrating") return "celebrating";
  return "working";
}

/** "45m ago", "3h ago", "Yesterday", "Mon", "Jan 5": by elapsed time first, then by local calendar days. */
export function lastHereWhen(leftAt: string, now: number): string {
  const left = Date.parse(leftAt);
  const ago = Math.max(0, now - left);
  if (ago < HOUR_MS) return `${Math.max(1, Math.floor(ago / MINUTE_MS))}m ago`;
  if (ago < DAY_MS) return `${Math.floor(ago / HOUR_MS)}h ago`;
  const days = dayDiff(left, now);
  const at = new Date(left);
  if (days <= 1) return PEOPLE_TEXTS.yesterday;
  if (days < 7) return SHORT_WEEKDAYS[at.getDay()]!;
  return `${SHORT_MONTHS[at.getMonth()]} ${at.getDate()}`;
}

/**
 * Where a member is: in the room now, never here, or when they last were.
 * Without visit data (it did not load) nothing is said.
 */
export function presenceText(
  userId: string,
  inRoomNow: boolean,
  visits: readonly VisitRow[] | null,
  now: number,
): string | null {
  if (inRoomNow) return PEOPLE_TEXTS.hereNow;
  if (visits === null) return null;
  const theirs = visits.filter((v) => v.user_id === userId);
  if (theirs.length === 0) return PEOPLE_TEXTS.notHereYet;
  if (theirs.some((v) => v.left_at === null)) return PEOPLE_TEXTS.hereNow;
  const latest = theirs.reduce((a, b) => (Date.parse(b.left_at!) > Date.parse(a.left_at!) ? b : a));
  return PEOPLE_TEXTS.lastHere(lastHereWhen(latest.left_at!, now));
}

export function rosterRows(input: {
  members: readonly MemberProfile[];
  hereIds: ReadonlySet<string>;
  focusing: Readonly<Record<string, FocusSession>>;
  startedBy: string | null;
  visits: readonly VisitRow[] | null;
  now: number;
}): RosterRow[] {
  const rows = input.members
    .filter((m) => !m.isMe && m.userId !== null)
    .map((person): RosterRow => {
      const id = person.userId!;
      const session = activeSession(input.focusing[id], input.now);
      const left = session ? msLeft(session, input.now) : null;
      const hereNow = input.hereIds.has(id);
      return {
        person,
        host: id === input.startedBy,
        status: statusOf(person),
        focusing: session !== null,
        focusMinutesLeft: left === null ? null : minutesLeftRounded(left),
        here: presenceText(id, hereNow, input.visits, input.now),
        hereNow,
      };
    });
  const rank = (r: RosterRow) => (r.focusing && r.status === "working" ? STATUS_RANK.focusing : STATUS_RANK[r.status]);
  return rows.sort((a, b) => Number(b.host) - Number(a.host) || rank(a) - rank(b) || a.person.seat - b.person.seat);
}

export function rosterName(row: Pick<RosterRow, "person">): string {
  return row.person.name ?? PEOPLE_TEXTS.newPerson;
}

/** The profession and the presence, joined by " · ", leaving out what is empty. */
export function rosterSecondLine(row: Pick<RosterRow, "person" | "here">): string {
  return [row.person.profession, row.here].filter((part): part is string => !!part && part.trim() !== "").join(" · ");
}

/** The head's ring: the status tone, none for plain working. */
export function rosterRing(row: Pick<RosterRow, "status" | "focusing">): Exclude<Tone, "working"> | null {
  const tone = toneOf(row);
  return tone === "working" ? null : tone;
}

/** The read-only view's short list: its count line, the first rows and how many more. */
export function shortRoster(rows: readonly RosterRow[]): { title: string; shown: RosterRow[]; more: string | null } {
  const rest = rows.length - SHORT_LIST;
  return {
    title: PEOPLE_TEXTS.peopleCount(rows.length),
    shown: rows.slice(0, SHORT_LIST),
    more: rest > 0 ? PEOPLE_TEXTS.andMore(rest) : null,
  };
}

/** "Just now" under a minute or for a time that cannot be read, then minutes, hours under a day, days. */
export function requestAge(createdAt: string | null, now: number): string {
  const at = createdAt === null ? NaN : Date.parse(createdAt);
  const ago = now - at;
  if (!Number.isFinite(ago) || ago < MINUTE_MS) return REQUEST_TEXTS.justNow;
  if (ago < HOUR_MS) return REQUEST_TEXTS.minutesAgo(Math.floor(ago / MINUTE_MS));
  if (ago < DAY_MS) return REQUEST_TEXTS.hoursAgo(Math.floor(ago / HOUR_MS));
  return REQUEST_TEXTS.daysAgo(Math.floor(ago / DAY_MS));
}
