// How every view speaks about a companion's status: tone, icon, colours,
// the capitals word on pills, the bubble line, and buddy ordering.

import type { Buddy, BuddyStatus } from "./snapshot";

export type Tone = "stuck" | "win" | "away" | "focus" | "working";

export interface ToneStyle {
  tone: Tone;
  label: string;
  icon: string | null;
  colour: string;
  buttonColour: string;
}

const TONES: Record<Tone, ToneStyle> = {
  stuck: { tone: "stuck", label: "Stuck", icon: "✋", colour: "#F2665C", buttonColour: "#D2433A" },
  win: { tone: "win", label: "Celebrating", icon: "🎉", colour: "#0A9FBF", buttonColour: "#087F99" },
  away: { tone: "away", label: "Away", icon: "🌙", colour: "#8A8A94", buttonColour: "#5F5F69" },
  focus: { tone: "focus", label: "Focusing", icon: "🎧", colour: "#E8A33D", buttonColour: "#8A5A00" },
  working: { tone: "working", label: "Working", icon: null, colour: "#2FA36B", buttonColour: "#1E7D4F" },
};

export const TONE_ORDER: readonly Tone[] = ["stuck", "win", "focus", "working", "away"];
export const STATUS_ORDER: readonly BuddyStatus[] = ["needs_hand", "celebrating", "working", "away"];

/** Timing the overlay and the panel share for quick actions, in milliseconds unless named. */
export const QUICK_ACTION = {
  popupAutoCloseMs: 1500,
  toastMs: 1500,
  pulseMs: 600,
  pulseTimes: 2,
  undoSeconds: 5,
  closeAfterReplyMs: 600,
  replyMax: 500,
  justSatMs: 5 * 60 * 1000,
} as const;

export function toneOf({ status, focusing }: { status: BuddyStatus; focusing?: boolean }): Tone {
  if (status === "needs_hand") return "stuck";
  if (status === "celebrating") return "win";
  if (status === "away") return "away";
  return focusing ? "focus" : "working";
}

export function toneStyle(buddy: { status: BuddyStatus; focusing?: boolean }): ToneStyle {
  return TONES[toneOf(buddy)];
}

const ceilMinutes = (m: number) => Math.max(1, Math.ceil(m));

type WordInput = { status: BuddyStatus; focusing?: boolean; focusMinutesLeft?: number | null };

export function capsWord({ status, focusing, focusMinutesLeft }: WordInput): string | null {
  if (status === "needs_hand") return "STUCK ON";
  if (status === "celebrating") return "CELEBRATING";
  if (status === "away") return "AWAY";
  if (!focusing) return null;
  return focusMinutesLeft === null || focusMinutesLeft === undefined
    ? "FOCUSING"
    : `FOCUS · ${ceilMinutes(focusMinutesLeft)}m`;
}

export function spokenWord({ status, focusing, focusMinutesLeft }: WordInput): string | null {
  if (status === "needs_hand") return "Stuck on";
  if (status === "celebrating") return "Celebrating";
  if (status === "away") return "Away";
  if (!focusing) return null;
  if (focusMinutesLeft === null || focusMinutesLeft === undefined) return "Focusing";
  const n = ceilMinutes(focusMinutesLeft);
  return `Focusing, ${n} ${n === 1 ? "minute" : "minutes"} left`;
}

export function pillWord(buddy: Pick<Buddy, "status" | "focusing">, minutesLeft?: number | null): string {
  if (buddy.status === "working" && buddy.focusing) {
    return minutesLeft === null || minutesLeft === undefined
      ? "FOCUSING"
      : `FOCUSING · ${ceilMinutes(minutesLeft)} MIN LEFT`;
  }
  return (
    capsWord({ status: buddy.status, focusing: buddy.focusing, focusMinutesLeft: minutesLeft }) ??
    toneStyle(buddy).label.toUpperCase()
  );
}

export function durationText(minutes: number): string {
  const m = Math.max(1, Math.floor(minutes));
  if (m < 60) return `${m} min`;
  const h = Math.floor(m / 60);
  const r = m % 60;
  return r === 0 ? `${h} h` : `${h} h ${r} min`;
}

export function statusIcon(status: BuddyStatus): string {
  return status === "needs_hand" ? "✋" : status === "celebrating" ? "🎉" : "";
}

export function bubbleLine({
  status,
  text,
  focusing,
  minutesLeft,
}: {
  status: BuddyStatus;
  text: string;
  focusing?: boolean;
  minutesLeft?: number | null;
}): string | null {
  const t = text.trim();
  if (status === "away") return null;
  if (status === "needs_hand" || status === "celebrating") return t === "" ? null : `${statusIcon(status)} ${t}`;
  if (focusing) {
    const head = minutesLeft === null || minutesLeft === undefined ? "🎧 " : `🎧 ${ceilMinutes(minutesLeft)}m · `;
    return head + (t === "" ? "Deep work" : t);
  }
  return t === "" ? "Getting started" : t;
}

export function stuckTip(buddy: Pick<Buddy, "status" | "text">): string {
  return (buddy.status === "needs_hand" ? bubbleLine({ status: "needs_hand", text: buddy.text }) : null) ?? "✋ Stuck";
}

export function displayName(buddy: Pick<Buddy, "isMe" | "name">): string {
  if (buddy.isMe) return "You";
  const name = buddy.name.trim();
  return name === "" ? "Someone" : name;
}

export function figureLabel(buddy: Pick<Buddy, "isMe" | "name" | "status" | "focusing" | "text">): string {
  const parts = [displayName(buddy), toneStyle(buddy).label.toLowerCase()];
  if (buddy.text.trim() !== "") parts.push(buddy.text.trim());
  return parts.join(" · ");
}

export function noticeText(name: string, body: string): string {
  const first = name.trim().split(/\s+/)[0] || "Someone";
  return `${first}: ${body.replace(/\s+/g, " ")}`;
}

export const OPEN_LINK_TEXT = "Open in Rarederuza";

export function replyPlaceholder(name: string): string {
  return `Reply to ${name}…`;
}

export function awayText(awaySince: string | null, now: number): string {
  const since = awaySince === null ? NaN : Date.parse(awaySince);
  if (!Number.isFinite(since)) return "Away";
  return `Away ${Math.max(1, Math.floor((now - since) / 60_000))} min`;
}

export function justSat(buddy: Pick<Buddy, "status" | "visitJoinedAt">, now: number): boolean {
  if (buddy.status === "away" || buddy.visitJoinedAt === null) return false;
  const at = Date.parse(buddy.visitJoinedAt);
  return Number.isFinite(at) && at <= now && now - at <= QUICK_ACTION.justSatMs;
}

export function justSatText(profession: string | null | undefined): string {
  return profession ? `Just sat down · ${profession}` : "Just sat down";
}

export function focusLabel(minutesLeft: number | null | undefined): string {
  return minutesLeft === null || minutesLeft === undefined
    ? "Focus · no timer"
    : `Focus · ${ceilMinutes(minutesLeft)}m left`;
}

export function sortByTone<B extends Pick<Buddy, "status" | "focusing">>(buddies: readonly B[]): B[] {
  return buddies
    .map((b, i) => ({ b, i, rank: TONE_ORDER.indexOf(toneOf(b)) }))
    .sort((x, y) => x.rank - y.rank || x.i - y.i)
    .map((x) => x.b);
}

export function topRows<B extends Pick<Buddy, "status" | "focusing">>(
  buddies: readonly B[],
  limit = 5,
): { rows: B[]; more: string | null } {
  const sorted = sortByTone(buddies);
  const rest = sorted.slice(limit);
  if (rest.length === 0) return { rows: sorted, more: null };
  const allWorking = rest.every((b) => toneOf(b) === "working");
  return { rows: sorted.slice(0, limit), more: `and ${rest.length} more${allWorking ? " working" : ""}` };
}

export function counts(buddies: readonly Pick<Buddy, "status">[]): { stuck: number; celebrating: number } {
  return {
    stuck: buddies.filter((b) => b.status === "needs_hand").length,
    celebrating: buddies.filter((b) => b.status === "celebrating").length,
  };
}
