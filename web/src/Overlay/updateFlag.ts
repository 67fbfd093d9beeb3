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

/** Until the window has an update follower nothing is ever ready. */
export const NO_UPDATES: UpdateSource = {
  ready: () => false,
  subscribe: () => () => {},
  restart: () => {},
};

export function useUpdateReady(source: UpdateSource): boolean {
  useEffect(() => source.start?.(), [source]);
  return useSyncExternalStore(source.subscribe, source.ready, source.ready);
}
