// Whether the user is in a focus session, for views that change with it. A
// timed session ends without any event, so the hook wakes once, just after
// the end, instead of ticking.

import { useEffect, useState } from "react";
import { activeSession, type FocusSession } from "../../shared/focus";

/** Past the end, so the redraw already sees the session over. */
export const FOCUS_END_SLACK_MS = 50;
/** The longest wait a page timer takes. */
export const LONGEST_TIMER_MS = 2_147_483_647;

export function isFocusing(focus: FocusSession | null | undefined, now: number): boolean {
  return activeSession(focus, now) !== null;
}

/** How long until the session's end has passed; null for no session or one without an end. */
export function focusEndWait(focus: FocusSession | null | undefined, now: number): number | null {
  if (!focus?.until) return null;
  const until = Date.parse(focus.until);
  if (!Number.isFinite(until)) return null;
  return Math.min(LONGEST_TIMER_MS, Math.max(0, until + FOCUS_END_SLACK_MS - now));
}

/** `isFocusing` for a component: it renders again once, when the session ends. */
export function useIsFocusing(focus: FocusSession | null | undefined): boolean {
  const [, setWoken] = useState(0);
  const started = focus?.started;
  const until = focus?.until;
  useEffect(() => {
    const wait = focusEndWait(started === undefined ? null : { started, until: until ?? null }, Date.now());
    if (wait === null) return;
    const timer = setTimeout(() => setWoken((n) => n + 1), wait);
    return () => clearTimeout(timer);
  }, [started, until]);
  return isFocusing(focus, Date.now());
}
