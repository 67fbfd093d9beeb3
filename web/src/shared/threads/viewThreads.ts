// The room's threads and the calls on them that a window's stuck-chat handle
// uses, one set per window. Loaded the first time the user is stuck, so a
// window's first screen does without them.

import { RoomThreadsStore } from "./roomThreads";
import { createThreadsApi, type ThreadsApi } from "./threadsApi";

export interface ViewThreads {
  store: RoomThreadsStore;
  api: Pick<ThreadsApi, "markSolved">;
}

let shared: ViewThreads | null = null;

export function viewThreads(): ViewThreads {
  if (!shared) {
    const api = createThreadsApi();
    shared = { store: new RoomThreadsStore(api), api };
  }
  return shared;
}
