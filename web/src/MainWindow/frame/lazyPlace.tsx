// The frame's page table is made of places that load on demand, each its own
// chunk:
//   const HomePlace = lazyPlace(() => import("../screens/home/HomeScreen").then((m) => m.HomeScreen));
// so the main window's boot path does not grow with every screen. A place
// shows skeletons while its chunk loads, and its error state with "Try
// again" when the chunk cannot be loaded.

import type { ComponentType } from "react";
import { GENERIC_ERROR_TEXT } from "../../shared/backendErrors";
import { Skeleton } from "../../ui/Spinner";
import { InlineError } from "../../ui/States";
import { lazyChunk, type LazyChunk } from "../root/lazyChunk";

export const PLACE_TEXTS = {
  loading: "Loading",
  failed: GENERIC_ERROR_TEXT,
} as const;

function PlaceLoading() {
  return (
    <div role="status" aria-busy="true" aria-label={PLACE_TEXTS.loading}>
      <Skeleton shape="block" height={96} />
      <Skeleton width="60%" />
      <Skeleton width="40%" />
    </div>
  );
}

const placeFailed = (retry: () => void) => <InlineError onRetry={retry}>{PLACE_TEXTS.failed}</InlineError>;

export function lazyPlace<P extends object>(load: () => Promise<ComponentType<P>>): LazyChunk<P> {
  return lazyChunk(load, { loading: () => <PlaceLoading />, failed: placeFailed });
}

/** A dialog of the frame in a chunk of its own: nothing shows while it loads. */
export function lazyDialog<P extends object>(load: () => Promise<ComponentType<P>>): LazyChunk<P> {
  return lazyChunk(load, { loading: () => null, failed: placeFailed });
}
