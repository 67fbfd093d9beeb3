// Parts of the main window that arrive as chunks of their own the first time
// they show: the root's gates and the frame's places. The main window's boot
// path then holds only the root, however many screens there are. While a
// chunk loads its stand-in shows; one that cannot be loaded shows its error
// state, and "Try again" asks for it once more.

import { useEffect, useState, type ComponentType, type ReactNode } from "react";

export type ChunkLoader<P> = () => Promise<ComponentType<P>>;

export interface ChunkViews {
  /** Shown until the chunk is in. */
  loading: () => ReactNode;
  /** Shown when it could not be loaded. */
  failed: (retry: () => void) => ReactNode;
}

export interface LazyChunk<P> {
  (props: P): ReactNode;
  /** Starts loading now, ahead of the first render; failures wait for that render. */
  preload(): void;
}

export function lazyChunk<P extends object>(load: ChunkLoader<P>, views: ChunkViews): LazyChunk<P> {
  // One load for every place the chunk shows in; a failed load is forgotten,
  // so the next attempt asks again.
  let loaded: ComponentType<P> | null = null;
  let pending: Promise<ComponentType<P>> | null = null;
  const start = () =>
    (pending ??= load().then(
      (component) => (loaded = component),
      (error: unknown) => {
        pending = null;
        throw error;
      },
    ));

  function Chunk(props: P) {
    const [attempt, setAttempt] = useState(0);
    const [failedAt, setFailedAt] = useState<number | null>(null);
    const [, setArrived] = useState(false);
    useEffect(() => {
      if (loaded) return;
      let live = true;
      start().then(
        () => live && setArrived(true),
        () => live && setFailedAt(attempt),
      );
      return () => {
        live = false;
      };
    }, [attempt]);

    const Loaded = loaded;
    if (Loaded) return <Loaded {...props} />;
    if (failedAt === attempt) return views.failed(() => setAttempt(attempt + 1));
    return views.loading();
  }
  Chunk.preload = () => void start().catch(() => {});
  return Chunk;
}
