// What the overlay needs of the self-update state: whether an update is
// ready and how to restart into it. The window's update follower provides it.

import { useEffect, useSyncExternalStore } from "react";
import { updateStore, type UpdateStore } from "../shared/update/updateStore";
import { startUpdateFollower } from "../shared/update/updateSync";

export interface UpdateSource {
  ready(): boolean;
  subscribe(listener: () => void): () => void;
  restart(): void;
  /** Starts following the main window's update state; returns the stop function. */
  start?(): () => void;
}

/** A window store that mirrors the main window's update state once started. */
export function followUpdates(store: UpdateStore): UpdateSource {
  return {
    // Once restarting the restart has been asked for: offering it again would do nothing.
    ready: () => store.getState().phase === "ready",
    subscribe: store.subscribe,
    restart: () => void store.restart(),
    start: () => startUpdateFollower(store),
  };
}

/** The overlay window's own: one object, so the view subscribes once. */
export const OVERLAY_UPDATES: UpdateSource = followUpdates(updateStore);

export function useUpdateReady(source: UpdateSource): boolean {
  useEffect(() => source.start?.(), [source]);
  return useSyncExternalStore(source.subscribe, source.ready, source.ready);
}
