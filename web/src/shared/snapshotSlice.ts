// How components read engine state and send commands: a selector hook that
// re-renders a component only when its own slice of the snapshot changed,
// and the sender. Both come from the window's snapshot source, the bus
// follower unless a provider (the main window's services, a test) says other.

import { createContext, useContext, useRef, useSyncExternalStore } from "react";
import type { AppCommand, ViewSnapshot } from "./snapshot";
import { busSnapshots, type SnapshotSource } from "./snapshotBus";

const SnapshotContext = createContext<SnapshotSource>(busSnapshots);

export const SnapshotProvider = SnapshotContext.Provider;

/**
 * Structural equality of JSON values. Snapshots cross windows as copies, so
 * every publish brings new objects; only their contents say what changed.
 */
export function sameJson(a: unknown, b: unknown): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  if (Array.isArray(a)) {
    const other = b as unknown[];
    return a.length === other.length && a.every((item, i) => sameJson(item, other[i]));
  }
  const left = a as Record<string, unknown>;
  const right = b as Record<string, unknown>;
  const keys = Object.keys(left);
  if (keys.length !== Object.keys(right).length) return false;
  return keys.every((key) => Object.hasOwn(right, key) && sameJson(left[key], right[key]));
}

/**
 * The part of the snapshot `select` picks. A new snapshot re-renders the
 * component only when the picked value differs by `equal` (by content,
 * unless told otherwise), and the value keeps its identity while it does not.
 */
export function useSnapshotSlice<T>(
  select: (snapshot: ViewSnapshot) => T,
  equal: (a: T, b: T) => boolean = sameJson,
): T {
  const source = useContext(SnapshotContext);
  const cache = useRef<{ snapshot: ViewSnapshot; select: (snapshot: ViewSnapshot) => T; value: T } | null>(null);
  const read = (): T => {
    const snapshot = source.current();
    const cached = cache.current;
    if (cached && cached.snapshot === snapshot && cached.select === select) return cached.value;
    const picked = select(snapshot);
    const value = cached && equal(cached.value, picked) ? cached.value : picked;
    cache.current = { snapshot, select, value };
    return value;
  };
  return useSyncExternalStore(source.subscribe, read, read);
}

/** Sends a command to the engine; results come back in later snapshots. */
export function useSend(): (command: AppCommand) => void {
  return useContext(SnapshotContext).send;
}
