// The room's decor change feed fires once per burst: every row change
// restarts a short wait, and only its end reloads, so a drag that writes
// several rows reloads the room once.

import { pageTimers, type Timers } from "../engine/engineTimers";

export const DECOR_RELOAD_MS = 150;

/** The one-shot timers decor waits with; the page's own unless a test gives others. */
export type FeedTimers = Pick<Timers, "setTimeout" | "clearTimeout">;

export interface DecorReloads {
  /** One row change arrived. */
  changed(): void;
  /** Forget a pending reload; later changes do nothing. */
  stop(): void;
}

export function decorReloads(onChange: () => void, timers: FeedTimers = pageTimers): DecorReloads {
  let pending: unknown = null;
  let stopped = false;
  const cancel = () => {
    if (pending !== null) timers.clearTimeout(pending);
    pending = null;
  };
  return {
    changed() {
      if (stopped) return;
      cancel();
      pending = timers.setTimeout(() => {
        pending = null;
        onChange();
      }, DECOR_RELOAD_MS);
    },
    stop() {
      stopped = true;
      cancel();
    },
  };
}
