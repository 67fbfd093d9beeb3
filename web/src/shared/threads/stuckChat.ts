// A view's handle on the user's own open stuck chat, so its status editor
// can mark it solved (the panel and the main window's room place). The
// room's threads are read only while the user is stuck.

import { useEffect, useMemo, useSyncExternalStore } from "react";
import { RoomThreadsStore } from "./roomThreads";
import { createThreadsApi, type ThreadsApi } from "./threadsApi";
import { openThreadOf } from "../threadRules";
import type { ViewSnapshot } from "../snapshot";
import type { StuckChatSolver } from "../statusBar/StatusEditor";

export interface ViewThreads {
  store: RoomThreadsStore;
  api: Pick<ThreadsApi, "markSolved">;
}

let shared: ViewThreads | null = null;
function viewThreads(): ViewThreads {
  if (!shared) {
    const api = createThreadsApi();
    shared = { store: new RoomThreadsStore(api), api };
  }
  return shared;
}

const noThreads = { subscribe: () => () => {}, threads: [] } as const;

export function useStuckChat(
  snapshot: ViewSnapshot,
  threads: () => ViewThreads = viewThreads,
): StuckChatSolver | undefined {
  const wanted =
    snapshot.auth === "signed_in" && snapshot.room !== null && snapshot.myPose === "need_hand" && snapshot.me !== null;
  const picked = useMemo(() => (wanted ? threads() : null), [wanted, threads]);
  const source = picked?.store ?? null;
  useEffect(() => {
    source?.update({
      roomId: snapshot.room?.id ?? null,
      buddies: snapshot.buddies,
      discussionsRev: snapshot.discussionsRev ?? 0,
    });
  });
  const list = useSyncExternalStore(
    (listener) => (source ?? noThreads).subscribe(listener),
    () => (source ?? noThreads).threads,
  );
  if (!source || !snapshot.me) return undefined;
  const open = openThreadOf(list, snapshot.me.userId);
  return {
    openThreadId: open?.id ?? null,
    solve: async (threadId, text) => {
      await picked!.api.markSolved(threadId, text);
      await source.refreshThreads();
    },
  };
}
