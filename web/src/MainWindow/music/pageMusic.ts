// The page's one music store: the room's player, the music button and the
// settings page's Sound section read and change the same preferences, so a
// change in one shows at once in the others. Own files need the player's file
// storage and track loader; the player hands them over when it mounts (no own
// file can be chosen before its button is on the page).

import { pageStorage } from "../../shared/storageSlot";
import { MusicStore, type MusicStoreDeps, type OwnFileStore } from "./musicStore";

interface FileSide {
  files: OwnFileStore;
  forget: (key: string) => void;
}

let side: FileSide | null = null;
let store: MusicStore | null = null;

const NO_FILES = new Error("own files are kept by the room's player");

function pageDeps(): MusicStoreDeps {
  return {
    storage: pageStorage(),
    files: {
      put: (id, bytes) => (side ? side.files.put(id, bytes) : Promise.reject(NO_FILES)),
      remove: (id) => (side ? side.files.remove(id) : Promise.resolve()),
    },
    forget: (key) => side?.forget(key),
  };
}

export function pageMusic(): MusicStore {
  store ??= new MusicStore(pageDeps());
  return store;
}

/** The player's file storage and loader, for the own files the store keeps. */
export function attachMusicFiles(next: FileSide | null): void {
  side = next;
}
