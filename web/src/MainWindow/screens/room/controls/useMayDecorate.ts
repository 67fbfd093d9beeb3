// The may-decorate flag for the room on screen: one cache for the page,
// asked whenever the room or the people present change.

import { useEffect, useSyncExternalStore } from "react";
import { createNativeShell } from "../../../../shared/shell";
import type { ViewSnapshot } from "../../../../shared/snapshot";
import { useSnapshotSlice } from "../../../../shared/snapshotSlice";
import type { BackendFacade } from "../../../backend/backendFacade";
import { useServices } from "../../../root/services";
import { MayDecorateCache, mayDecorate } from "./mayDecorate";

const caches = new WeakMap<BackendFacade, MayDecorateCache>();

function cacheFor(backend: BackendFacade): MayDecorateCache {
  let cache = caches.get(backend);
  if (!cache) {
    const shell = createNativeShell();
    cache = new MayDecorateCache(
      (roomId) => backend.canDecorate(roomId),
      (line) => shell.debugLog?.(line),
    );
    caches.set(backend, cache);
  }
  return cache;
}

function presentSlice(s: ViewSnapshot) {
  return {
    roomId: s.room?.id ?? null,
    present: s.buddies.map((b) => b.userId),
    starter: s.rooms?.some((r) => r.id === s.room?.id && r.startedByMe) ?? false,
  };
}

export function useMayDecorate(): boolean {
  const { backend } = useServices();
  const cache = cacheFor(backend);
  const s = useSnapshotSlice(presentSlice);
  const key = s.present.join(",");
  useEffect(() => {
    if (s.roomId) void cache.request(s.roomId, s.present);
    // The people are compared by their ids.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [cache, s.roomId, key]);
  const answer = useSyncExternalStore(
    (listener) => cache.subscribe(listener),
    () => (s.roomId ? cache.value(s.roomId) : null),
  );
  return mayDecorate(answer, s.starter);
}
