// One key of the page's local storage that never throws: where storage is
// missing or refuses, the value lives on in memory for this page.

export type KeyStorage = Pick<Storage, "getItem" | "setItem" | "removeItem">;

/** The page's local storage, or none where the page may not use it. */
export function pageStorage(): KeyStorage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export interface StorageSlot {
  get(): string | null;
  /** Null removes the key. */
  set(text: string | null): void;
}

export function storageSlot(key: string, storage: () => KeyStorage | null = pageStorage): StorageSlot {
  let memory: string | null = null;
  return {
    get() {
      const store = storage();
      if (!store) return memory;
      try {
        return store.getItem(key);
      } catch {
        return memory;
      }
    },
    set(text) {
      memory = text;
      const store = storage();
      if (!store) return;
      try {
        if (text === null) store.removeItem(key);
        else store.setItem(key, text);
      } catch {
        // A full or refused storage keeps the value for this page only.
      }
    },
  };
}
