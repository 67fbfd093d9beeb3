// The cheers toggled on the chat's status rows: shown at once, put back when
// the call fails, and given up for the discussions' own word once it comes.

import { useEffect, useRef, useState } from "react";
import { GENERIC_ERROR_TEXT } from "../../../shared/backendErrors";
import { confirmCheer, failCheer, startCheer, type CheerState, type PendingCheer } from "../../chat/optimisticCheer";

export function useCheers({
  discussions,
  toggleCheer,
  refreshDiscussions,
}: {
  discussions: unknown;
  toggleCheer: (postId: string) => Promise<unknown>;
  refreshDiscussions: () => unknown;
}) {
  const [cheers, setCheers] = useState<ReadonlyMap<string, PendingCheer>>(new Map());
  const latest = useRef(cheers);
  latest.current = cheers;

  const update = (postId: string, change: (held: PendingCheer) => PendingCheer) =>
    setCheers((all) => {
      const held = all.get(postId);
      if (!held) return all;
      return new Map(all).set(postId, change(held));
    });

  // Fresh discussions replace every finished toggle; one still on its way stays.
  useEffect(() => {
    setCheers((all) => {
      if ([...all.values()].every((c) => c.pending)) return all;
      return new Map([...all].filter(([, c]) => c.pending));
    });
  }, [discussions]);

  const toggle = (postId: string, current: CheerState) => {
    if (latest.current.get(postId)?.pending) return;
    const started = startCheer(current);
    latest.current = new Map(latest.current).set(postId, started);
    setCheers(latest.current);
    toggleCheer(postId).then(
      () => {
        update(postId, confirmCheer);
        void refreshDiscussions();
      },
      (failure: unknown) => {
        const message = failure instanceof Error && failure.message ? failure.message : GENERIC_ERROR_TEXT;
        update(postId, (held) => failCheer(held, message));
      },
    );
  };

  return { cheers, toggle };
}
