// Timers of time-dependent views. Countdowns redraw when the shown minute
// changes or a deadline passes, not every second, and sleep while the page
// is hidden.

import { useEffect, useState } from "react";

const MINUTE_MS = 60_000;
/** Redraws land just after a deadline, so the view already sees it passed. */
export const WAKE_SLACK_MS = 20;

/** When the shown "minutes left" next drops; null once the end has passed. */
export function nextMinuteChange(until: number, now: number): number | null {
  if (!(until > now)) return null;
  return until - (Math.ceil((until - now) / MINUTE_MS) - 1) * MINUTE_MS;
}

/** The delay to the next redraw: the next whole minute or just after the earliest future time. */
export function nextWake(now: number, times: readonly number[], onMinute = true): number | null {
  let s = onMinute ? Math.floor(now / MINUTE_MS) * MINUTE_MS + MINUTE_MS : Infinity;
  for (const t of times) {
    if (t > now && t + WAKE_SLACK_MS < s) s = t + WAKE_SLACK_MS;
  }
  return Number.isFinite(s) ? Math.max(WAKE_SLACK_MS, s - now) : null;
}

/** The current time, renewed every `intervalMs` (never for null). */
export function useTick(intervalMs: number | null): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (intervalMs === null) return;
    const timer = setInterval(() => setNow(Date.now()), intervalMs);
    return () => clearInterval(timer);
  }, [intervalMs]);
  return now;
}

/**
 * The current time, renewed at nextWake for the given times. It sleeps while
 * the page is hidden and wakes at once when the page shows again.
 */
export function useWakeClock(times: readonly number[], onMinute = true): number {
  const [now, setNow] = useState(() => Date.now());
  const key = times.join(",");
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const schedule = () => {
      clearTimeout(timer);
      timer = undefined;
      if (document.hidden) return;
      const delay = nextWake(Date.now(), times, onMinute);
      if (delay !== null) timer = setTimeout(() => setNow(Date.now()), delay);
    };
    const onVisibility = () => {
      if (document.hidden) clearTimeout(timer);
      else setNow(Date.now());
    };
    schedule();
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      clearTimeout(timer);
      document.removeEventListener("visibilitychange", onVisibility);
    };
    // `now` re-arms the timer after every wake.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [now, key, onMinute]);
  return now;
}
