// The small rules of the home cards: durations, the cowork-again walk, the
// invite link as shown, the recent visits, and the home layout's helpers.

import { lookFromRow, type LookRow } from "../../../shared/looks/classicLook";
import type { Look } from "../../../shared/snapshot";
import type { AgainAnswer, AgainCandidate } from "../../people/againApi";
import { recentPeople, timeTogether, visitSpan, type VisitRow } from "../../people/visitHistory";

/** "45m", "2h", "1h 30m". */
export const shortDuration = (minutes: number): string => timeTogether(Math.max(0, minutes) * 60);

// ---- The cowork-again walk --------------------------------------------------------

export interface Walk {
  candidates: readonly AgainCandidate[];
  /** The candidate on screen; null once the walk is over. */
  at: number | null;
  step: "ask" | "kudos";
  answered: ReadonlySet<string>;
}

export const startWalk = (candidates: readonly AgainCandidate[]): Walk => ({
  candidates,
  at: candidates.length > 0 ? 0 : null,
  step: "ask",
  answered: new Set(),
});

function nextUnanswered(walk: Walk, answered: ReadonlySet<string>, from: number): number | null {
  for (let i = from + 1; i < walk.candidates.length; i++) {
    if (!answered.has(walk.candidates[i]!.userId)) return i;
  }
  return null;
}

/** The walk after the backend kept an answer about the current candidate. */
export function answered(walk: Walk, answer: AgainAnswer["answer"]): Walk {
  if (walk.at === null) return walk;
  const done = new Set(walk.answered).add(walk.candidates[walk.at]!.userId);
  if (answer === "yes") return { ...walk, answered: done, step: "kudos" };
  return { ...walk, answered: done, step: "ask", at: nextUnanswered(walk, done, walk.at) };
}

/** Past the kudos step: the next unanswered candidate, or the end. */
export const afterKudos = (walk: Walk): Walk =>
  walk.at === null ? walk : { ...walk, step: "ask", at: nextUnanswered(walk, walk.answered, walk.at) };

/** Closing with ×: one "skip" for everyone not answered yet. */
export const skipsOnClose = (walk: Walk): AgainAnswer[] =>
  walk.candidates.filter((c) => !walk.answered.has(c.userId)).map((c) => ({ ratee: c.userId, answer: "skip" }));

/** The kudos step's caption parts: this one's place, and who comes next. */
export function walkCaption(walk: Walk, fallback: string): { i: number; n: number; next: string | null } {
  const at = walk.at ?? 0;
  const next = walk.at === null ? null : nextUnanswered(walk, walk.answered, walk.at);
  return {
    i: at + 1,
    n: walk.candidates.length,
    next: next === null ? null : walk.candidates[next]!.name.trim() || fallback,
  };
}

// ---- Invite a friend --------------------------------------------------------------

/** The link as shown: without its scheme or trailing slashes. */
export const linkText = (url: string): string => url.replace(/^[a-z][a-z0-9+.-]*:\/\//i, "").replace(/\/+$/, "");

export const REFERRAL_FACES = 4;

export interface ReferralFace {
  userId: string;
  name: string;
  avatarId: number | null;
  look: Look | null;
}

export interface Referral {
  joinedCount: number;
  gemsEarned: number;
  /** The newest who joined, at most four, newest first. */
  faces: ReferralFace[];
}

const count = (value: unknown): number => {
  const n = Number(value);
  return Number.isFinite(n) && n > 0 ? Math.floor(n) : 0;
};

/**
 * The referral summary as the card shows it. The backend sends the newest
 * joins first; anything unreadable is left out rather than drawn as a stranger.
 * A face without a look keeps its avatar number, and a blank name the fallback.
 */
export function referralOf(row: unknown, fallbackName: string): Referral {
  const r = (row !== null && typeof row === "object" ? row : {}) as Record<string, unknown>;
  const seen = new Set<string>();
  const faces: ReferralFace[] = [];
  for (const entry of Array.isArray(r.joined) ? (r.joined as unknown[]) : []) {
    if (faces.length === REFERRAL_FACES) break;
    if (entry === null || typeof entry !== "object") continue;
    const e = entry as LookRow & { user_id?: unknown; name?: unknown; avatar_id?: unknown };
    if (typeof e.user_id !== "string" || e.user_id === "" || seen.has(e.user_id)) continue;
    seen.add(e.user_id);
    const name = typeof e.name === "string" ? e.name.trim() : "";
    const avatar = Number(e.avatar_id);
    faces.push({
      userId: e.user_id,
      name: name || fallbackName,
      avatarId: e.avatar_id !== null && Number.isInteger(avatar) && avatar > 0 ? avatar : null,
      look: lookFromRow(e),
    });
  }
  // A list longer than the count is still who joined.
  return { joinedCount: Math.max(count(r.joined_count), faces.length), gemsEarned: count(r.gems_earned), faces };
}

// ---- Recently ------------------------------------------------------------------

export const RECENT_COUNT = 5;

export interface RecentRow {
  key: string;
  name: string;
  span: string;
}

export function recentRows(visits: readonly VisitRow[], fallback: string, left: string, here: string): RecentRow[] {
  return recentPeople(visits, RECENT_COUNT).map((v) => {
    const name = typeof v.name === "string" && v.name.trim() ? v.name.trim() : fallback;
    const gone = v.is_member === false ? left : "";
    const stay = v.left_at ? ` · ${timeTogether(v.here_seconds)}` : here;
    return { key: v.visit_id || `${v.user_id}-${v.joined_at}`, name: `${name}${gone}`, span: `${visitSpan(v)}${stay}` };
  });
}

// ---- The home layout's helpers --------------------------------------------------

export const FOR_YOU_COUNT = 4;
export const PEOPLE_STRIP_COUNT = 6;

export interface ForYouItem {
  kind: string;
  actorId: string | null;
  actorName: string | null;
  at: string;
  body: string | null;
  roomId: string | null;
  roomName: string | null;
}

export function forYouView(items: readonly ForYouItem[]) {
  return items.slice(0, FOR_YOU_COUNT).map((item) => {
    const actor = item.actorName?.trim() || "Someone";
    const title =
      item.kind === "stuck"
        ? `${actor} is stuck`
        : item.kind === "mention"
          ? `${actor} mentioned you`
          : item.kind === "congrats"
            ? `${actor} cheered you on`
            : `${actor} joined ${item.roomName ?? ""}`.trimEnd();
    return {
      key: `${item.kind}-${item.actorId}-${item.at}`,
      title,
      detail: item.body?.trim() || item.roomName || "",
      canHelp: item.kind === "stuck",
    };
  });
}

export function peopleStrip<T extends { name: string | null }>(people: readonly T[]) {
  return people.slice(0, PEOPLE_STRIP_COUNT).map((p) => ({ ...p, name: p.name?.trim() || "Someone" }));
}

/** "25 min", "1 h 5 min": whole minutes at the desk; nothing without a start or for one in the future. */
export function timeAtDesk(startedAt: string | null | undefined, now: number): string | null {
  if (!startedAt) return null;
  const start = Date.parse(startedAt);
  if (!Number.isFinite(start) || start > now) return null;
  const minutes = Math.floor((now - start) / 60_000);
  const h = Math.floor(minutes / 60);
  return h === 0 ? `${minutes} min` : `${h} h ${minutes % 60} min`;
}
