// The overlay window's own today store. It follows no room: only what the
// user does in the overlay loads a list into it.

import { useSyncExternalStore } from "react";
import { TodayStore } from "../shared/today/todayStore";

let store: TodayStore | null = null;

export function overlayToday(): TodayStore {
  store ??= new TodayStore();
  return store;
}

export function useTodayVersion(today: TodayStore): number {
  return useSyncExternalStore(
    (listener) => today.subscribe(listener),
    () => today.version,
    () => today.version,
  );
}
