// The people whose chat lines this page no longer shows, once the user hid
// them. It lasts for the page: the backend keeps the real hide and leaves
// their lines out of every read after a reload. Every list re-filters at
// once when someone is added, or taken out again after an unhide.

import { useSyncExternalStore } from "react";

export class HiddenAuthors {
  private ids: ReadonlySet<string> = new Set();
  private readonly listeners = new Set<() => void>();

  /** The current set; a new object after each change, so it can be compared. */
  readonly current = (): ReadonlySet<string> => this.ids;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  has(userId: string | null | undefined): boolean {
    return typeof userId === "string" && this.ids.has(userId);
  }

  add(userId: string): void {
    if (this.ids.has(userId)) return;
    this.ids = new Set([...this.ids, userId]);
    for (const listener of [...this.listeners]) listener();
  }

  remove(userId: string): void {
    if (!this.ids.has(userId)) return;
    this.ids = new Set([...this.ids].filter((id) => id !== userId));
    for (const listener of [...this.listeners]) listener();
  }
}

export const hiddenAuthors = new HiddenAuthors();

export function useHiddenAuthors(store: HiddenAuthors = hiddenAuthors): ReadonlySet<string> {
  return useSyncExternalStore(store.subscribe, store.current, store.current);
}
