// Focus-session arithmetic shared by the engine, the overlay, the panel and
// the tray title. Times travel as ISO texts (they ride on presence), and every
// rule takes "now" so views and the engine agree on the same instant.

import type { FocusSession } from "./snapshot";

export type { FocusSession };

/** The lengths offered, in minutes; 0 is a session without a timer. */
export const FOCUS_LENGTHS = [25, 50, 90, 0] as const;
export const FOCUS_EXTENSION_MINUTES = 5;

const MINUTE_MS = 60_000;

function timeOf(text: unknown): number | null {
  if (typeof text !== "string") return null;
  const ms = Date.parse(text);
  return Number.isFinite(ms) ? ms : null;
}

/** A session read from outside (presence, storage); anything malformed is no session. */
export function parseFocus(value: unknown): FocusSession | null {
  if (value === null || typeof value !== "object") return null;
  const { started, until } = value as { started?: unknown; until?: unknown };
  const startMs = timeOf(started);
  if (startMs === null) return null;
  if (until === null || until === undefined) return { started: started as string, until: null };
  const untilMs = timeOf(until);
  if (untilMs === null || untilMs < startMs) return null;
  return { started: started as string, until: until as string };
}

/** The presence payload with the session attached when there is one. */
export function withFocus<T extends object>(
  presencePayload: T,
  session: FocusSession | null | undefined,
): T & { focus?: FocusSession } {
  if (!session) return presencePayload;
  return { ...presencePayload, focus: { started: session.started, until: session.until } };
}

export function newSession(lengthMinutes: number, now: number): FocusSession {
  return {
    started: new Date(now).toISOString(),
    until: lengthMinutes > 0 ? new Date(now + lengthMinutes * MINUTE_MS).toISOString() : null,
  };
}

function isRunning(session: FocusSession, now: number): boolean {
  if (session.until === null) return true;
  const until = timeOf(session.until);
  return until !== null && until > now;
}

export function activeSession(session: FocusSession | null | undefined, now: number): FocusSession | null {
  return session && isRunning(session, now) ? session : null;
}

export function extended(session: FocusSession): FocusSession {
  const until = timeOf(session.until);
  if (until === null) return session;
  return { ...session, until: new Date(until + FOCUS_EXTENSION_MINUTES * MINUTE_MS).toISOString() };
}

export function msLeft(session: FocusSession, now: number): number | null {
  const until = timeOf(session.until);
  return until === null ? null : Math.max(0, until - now);
}

export function clockText(ms: number): string {
  const seconds = Math.max(0, Math.ceil(ms / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

export function minutesLeftRounded(ms: number): number {
  return Math.max(1, Math.ceil(ms / MINUTE_MS));
}

export function focusLine(session: FocusSession, now: number): string {
  const left = msLeft(session, now);
  return left === null ? "Focusing · No timer" : `Focusing · ${clockText(left)}`;
}

/** The presence shape these rules read: a user's entry with its session, if any. */
export interface FocusPresence {
  focus?: FocusSession | null;
}

export function othersFocusing(
  presence: Readonly<Record<string, FocusPresence>>,
  myId: string | null,
  now: number,
): Array<{ userId: string; focus: FocusSession }> {
  const out: Array<{ userId: string; focus: FocusSession }> = [];
  for (const [userId, entry] of Object.entries(presence)) {
    if (userId === myId) continue;
    const focus = activeSession(entry.focus ?? null, now);
    if (focus) out.push({ userId, focus });
  }
  return out;
}

function endOf(session: FocusSession): number {
  return session.until === null ? Infinity : (timeOf(session.until) ?? -Infinity);
}

export function longestOtherFocus(
  entries: ReadonlyArray<{ userId: string; focus: FocusSession }>,
  myId: string | null,
  now: number,
): { userId: string; focus: FocusSession } | null {
  let best: { userId: string; focus: FocusSession } | null = null;
  for (const entry of entries) {
    if (entry.userId === myId || !isRunning(entry.focus, now)) continue;
    if (!best || endOf(entry.focus) > endOf(best.focus)) best = entry;
  }
  return best;
}

/** Joining someone keeps their end time, so both finish together. */
export function joinSession(theirs: FocusSession, now: number): FocusSession {
  return { started: new Date(now).toISOString(), until: theirs.until };
}

export function minutesFocused(started: string, now: number): number {
  const start = timeOf(started) ?? now;
  return Math.max(1, Math.round((now - start) / MINUTE_MS));
}

export function focusedText(minutes: number): string {
  return `Focused ${minutes} min`;
}

export function focusSignature(sessions: Readonly<Record<string, FocusSession>>): string {
  return Object.keys(sessions)
    .sort()
    .map((id) => {
      const s = sessions[id]!;
      return `${id}:${s.started}:${s.until ?? ""}`;
    })
    .join("|");
}

export function trayTitleLine(here: number, session: FocusSession | null, now: number, stuck = 0, extra = 0): string {
  let line = stuck > 0 ? `✋ ${stuck} stuck · ${here} here` : `${here} here`;
  if (extra > 0) line += ` · ${extra}`;
  const running = activeSession(session, now);
  if (running) {
    const left = msLeft(running, now);
    line += left === null ? " · Focusing" : ` · ${clockText(left)}`;
  }
  return line;
}
