// What the overlay needs of the self-update state: whether an update is
// ready and how to restart into it. The window's update follower provides it.

import { useEffect, useSyncExternalStore } from "react";

export interface UpdateSource {
  ready(): boolean;
  subscribe(listener: () => void): () => void;
  restart(): void;
  /** Starts following the main window's update state; returns the stop function. */
  start?(): () => void;
}

// An update is rare and never needed for the first paint, so the window's
// update store and follower load only once the view starts following.
function deferredSource(load: () => Promise<UpdateSource>): UpdateSource {
  let source: UpdateSource | null = null;
  const listeners = new Set<() => void>();
  const changed = () => {
    for (const listener of [...listeners]) listener();
  };
  return {
    ready: () => source?.ready() ?? false,
    subscribe(listener) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    restart: () => source?.restart(),
    start() {
      let stop: (() => void) | null = null;
      let stopped = false;
      void load().then((loaded) => {
        if (stopped) return;
        source = loaded;
        const unsubscribe = loaded.subscribe(changed);
        const unfollow = loaded.start?.();
        stop = () => {
          unsubscribe();
          unfollow?.();
        };
        changed();
      });
      return () => {
        stopped = true;
        stop?.();
      };
    },
  };
}

/** The overlay window's own: one object, so the view subscribes once. */
export const OVERLAY_UPDATES: UpdateSource = deferredSource(() =>
  import("./updateFollow").then((m) => m.followUpdates(m.updateStore)),
);

export function useUpdateReady(source: UpdateSource): boolean {
  useEffect(() => source.start?.(), [source]);
  return useSyncExternalStore(source.subscribe, source.ready, source.ready);
}
