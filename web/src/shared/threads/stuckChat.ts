// A view's handle on the user's own open stuck chat, so its status editor
// can mark it solved (the panel and the main window's room place). The
// room's threads are read only while the user is stuck.

import { useEffect, useMemo, useState, useSyncExternalStore } from "react";
import { openThreadOf } from "../threadRules";
import type { ViewSnapshot } from "../snapshot";
import type { StuckChatSolver } from "../statusBar/StatusEditor";
import type { ViewThreads } from "./viewThreads";

export type { ViewThreads };

/** The window's own threads, loaded the first time they are wanted. */
function useWindowThreads(wanted: boolean): (() => ViewThreads) | null {
  const [threads, setThreads] = useState<(() => ViewThreads) | null>(null);
  useEffect(() => {
    if (!wanted || threads) return;
    let live = true;
    import("./viewThreads").then(
      (m) => {
        if (live) setThreads(() => m.viewThreads);
      },
      // Without them the status editor simply offers no solved step.
      () => {},
    );
    return () => {
      live = false;
    };
  }, [wanted, threads]);
  return threads;
}

const noThreads = { subscribe: () => () => {}, threads: [] } as const;

export function useStuckChat(snapshot: ViewSnapshot, given?: () => ViewThreads): StuckChatSolver | undefined {
  const wanted =
    snapshot.auth === "signed_in" && snapshot.room !== null && snapshot.myPose === "need_hand" && snapshot.me !== null;
  const loaded = useWindowThreads(wanted && given === undefined);
  const threads = given ?? loaded;
  const picked = useMemo(() => (wanted && threads ? threads() : null), [wanted, threads]);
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
