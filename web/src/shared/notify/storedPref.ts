// A preference every window keeps in browser storage under one key: read
// once, held in memory, written through, and kept in step with the other
// windows through the browser's storage event.

import { useSyncExternalStore } from "react";
import { pageStorage } from "../storageSlot";

export interface StoredPref<T> {
  read(): T;
  set(value: T): void;
  subscribe(listener: () => void): () => void;
}

type StorageLike = Pick<Storage, "getItem" | "setItem">;

export function storedPref<T>(
  key: string,
  parse: (text: string | null) => T,
  storage: () => StorageLike | null = pageStorage,
): StoredPref<T> {
  let value: T | null = null;
  let watching = false;
  const listeners = new Set<() => void>();
  const notify = () => {
    for (const listener of [...listeners]) listener();
  };

  const load = (): T => {
    try {
      return parse(storage()?.getItem(key) ?? null);
    } catch {
      return parse(null);
    }
  };

  const watch = () => {
    if (watching || typeof window === "undefined") return;
    watching = true;
    window.addEventListener("storage", (event: StorageEvent) => {
      // A cleared storage reports a null key: every value is gone.
      if (event.key !== key && event.key !== null) return;
      value = parse(event.key === null ? null : event.newValue);
      notify();
    });
  };

  return {
    read() {
      watch();
      if (value === null) value = load();
      return value;
    },
    set(next) {
      watch();
      value = next;
      try {
        storage()?.setItem(key, JSON.stringify(next));
      } catch {
        // A full or blocked storage keeps the choice for this window only.
      }
      notify();
    },
    subscribe(listener) {
      watch();
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
  };
}

export function useStoredPref<T>(pref: StoredPref<T>): T {
  return useSyncExternalStore(pref.subscribe, pref.read, pref.read);
}
