// The user's own music files, kept on this computer only: their bytes in the
// page's IndexedDB, one record per file under a random id.

import type { OwnFileStore } from "./musicStore";

export const OWN_FILES_DB = "rarederuza-music";
export const OWN_FILES_STORE = "own-files";
const VERSION = 1;

export interface OwnFiles extends OwnFileStore {
  /** The file's bytes, or null when there is no such file. */
  get(id: string): Promise<ArrayBuffer | null>;
}

function request<T>(req: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error ?? new Error("indexedDB request failed"));
  });
}

/** Opens the database once and keeps it; a failed open is tried again on the next call. */
export function indexedDbOwnFiles(factory: IDBFactory | null = globalThis.indexedDB ?? null): OwnFiles {
  let opening: Promise<IDBDatabase> | null = null;
  const open = (): Promise<IDBDatabase> => {
    if (!factory) return Promise.reject(new Error("this page has no indexedDB"));
    if (!opening) {
      const req = factory.open(OWN_FILES_DB, VERSION);
      req.onupgradeneeded = () => {
        if (!req.result.objectStoreNames.contains(OWN_FILES_STORE)) req.result.createObjectStore(OWN_FILES_STORE);
      };
      opening = request(req).then((db) => {
        // Another page that upgrades the database asks this one to let go.
        db.onversionchange = () => {
          db.close();
          opening = null;
        };
        return db;
      });
      opening.catch(() => {
        opening = null;
      });
    }
    return opening;
  };
  const run = async <T>(mode: IDBTransactionMode, act: (store: IDBObjectStore) => IDBRequest<T>): Promise<T> => {
    const db = await open();
    const tx = db.transaction(OWN_FILES_STORE, mode);
    const result = request(act(tx.objectStore(OWN_FILES_STORE)));
    // A write counts only once its transaction is committed.
    await new Promise<void>((resolve, reject) => {
      tx.oncomplete = () => resolve();
      tx.onabort = tx.onerror = () => reject(tx.error ?? new Error("indexedDB transaction failed"));
    });
    return result;
  };
  return {
    async get(id) {
      const value: unknown = await run("readonly", (store) => store.get(id));
      return value instanceof ArrayBuffer ? value : null;
    },
    put: async (id, bytes) => void (await run("readwrite", (store) => store.put(bytes, id))),
    remove: async (id) => void (await run("readwrite", (store) => store.delete(id))),
  };
}
