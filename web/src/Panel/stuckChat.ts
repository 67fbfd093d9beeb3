// The panel's view of the user's own open stuck chat, so the status editor
// can mark it solved. The room's threads are read only while the user is stuck.

import { useEffect, useMemo, useSyncExternalStore } from "react";
import { RoomThreadsStore } from "../shared/threads/roomThreads";
import { createThreadsApi, type ThreadsApi } from "../shared/threads/threadsApi";
import { openThreadOf } from "../shared/threadRules";
import type { ViewSnapshot } from "../shared/snapshot";
import type { StuckChatSolver } from "../shared/statusBar/StatusEditor";

export interface PanelThreads {
  store: RoomThreadsStore;
  api: Pick<ThreadsApi, "markSolved">;
}

let shared: PanelThreads | null = null;
function panelThreads(): PanelThreads {
  if (!shared) {
    const api = createThreadsApi();
    shared = { store: new RoomThreadsStore(api), api };
  }
  return shared;
}

const noThreads = { subscribe: () => () => {}, threads: [] } as const;

export function usePanelStuckChat(
  snapshot: ViewSnapshot,
  threads: () => PanelThreads = panelThreads,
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
