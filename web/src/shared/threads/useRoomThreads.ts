// A component's view of a room-threads store: its lists, fresh after each
// change the store announces.

import { useCallback, useSyncExternalStore } from "react";
import type { Departure, RoomThreadsStore, RoomThreadsView } from "./roomThreads";
import type { StatusDiscussion, StuckThread } from "./threadsApi";

export interface RoomThreadsState {
  threads: readonly StuckThread[];
  discussions: readonly StatusDiscussion[];
  departures: readonly Departure[];
  view: RoomThreadsView;
}

const states = new WeakMap<RoomThreadsStore, RoomThreadsState>();

/** The same object until one of the lists or the view is replaced, as the store does on each change. */
function stateOf(store: RoomThreadsStore): RoomThreadsState {
  const held = states.get(store);
  if (
    held &&
    held.threads === store.threads &&
    held.discussions === store.discussions &&
    held.departures === store.departures &&
    held.view === store.view
  )
    return held;
  const next = {
    threads: store.threads,
    discussions: store.discussions,
    departures: store.departures,
    view: store.view,
  };
  states.set(store, next);
  return next;
}

export function useRoomThreads(store: RoomThreadsStore): RoomThreadsState {
  const read = useCallback(() => stateOf(store), [store]);
  const subscribe = useCallback((listener: () => void) => store.subscribe(listener), [store]);
  return useSyncExternalStore(subscribe, read, read);
}
