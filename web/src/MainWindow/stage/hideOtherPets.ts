// Whether the room shows only the user's own pet: one flag in browser
// storage, shared by the room scene and the settings switch, with listeners
// so both follow a change at once. A storage that cannot be read counts as
// off; one that cannot be written keeps the old value.

import { useSyncExternalStore } from "react";
import { pageStorage, type KeyStorage } from "../../shared/storageSlot";

export const HIDE_OTHER_PETS_KEY = "pets.hideOthers";

export interface HideOtherPetsStore {
  get(): boolean;
  set(on: boolean): void;
  subscribe(listener: () => void): () => void;
}

export function hideOtherPetsStore(storage: () => KeyStorage | null = pageStorage): HideOtherPetsStore {
  const listeners = new Set<() => void>();
  return {
    get() {
      try {
        return storage()?.getItem(HIDE_OTHER_PETS_KEY) === "1";
      } catch {
        return false;
      }
    },
    set(on) {
      try {
        storage()?.setItem(HIDE_OTHER_PETS_KEY, on ? "1" : "0");
      } catch {
        // Nothing to do: the flag reads as it was.
      }
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

/** The page's one store. */
export const hideOtherPets = hideOtherPetsStore();

export function useHideOtherPets(store: HideOtherPetsStore = hideOtherPets): boolean {
  return useSyncExternalStore(store.subscribe, store.get, store.get);
}
