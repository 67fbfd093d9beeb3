// Where the backend client keeps its signed-in session. Inside the shell the
// session and the sign-in code verifier are secrets and live in the desktop
// keyring; a plain browser (development, end-to-end tests) has only local
// storage.

import { shellInternals } from "../platform/internals";
import { invokeNative } from "../platform/ipc";

export interface SessionStorageAdapter {
  getItem(key: string): Promise<string | null>;
  setItem(key: string, value: string): Promise<void>;
  removeItem(key: string): Promise<void>;
}

/**
 * The adapter handed to the backend client. Inside the shell it calls the
 * keyring commands directly rather than through the fallback-returning
 * bridge: a locked keyring must reach the client as a failure, not look like
 * an empty session that signs the user out.
 */
export const SecureSessionStorage: SessionStorageAdapter = {
  async getItem(key) {
    const internals = shellInternals();
    if (internals) {
      const value = await keyring(() => invokeNative(internals, "secure_get", { key }));
      return typeof value === "string" ? value : null;
    }
    try {
      return globalThis.localStorage.getItem(key);
    } catch {
      return null;
    }
  },

  async setItem(key, value) {
    const internals = shellInternals();
    if (internals) {
      await keyring(() => invokeNative(internals, "secure_set", { key, value }));
      return;
    }
    try {
      globalThis.localStorage.setItem(key, value);
    } catch {
      // Storage full or switched off: the session lasts as long as the page.
    }
  },

  async removeItem(key) {
    const internals = shellInternals();
    if (internals) {
      await keyring(() => invokeNative(internals, "secure_remove", { key }));
      return;
    }
    try {
      globalThis.localStorage.removeItem(key);
    } catch {
      // Nothing stored that could be read back either.
    }
  },
};

// The shell rejects with the keyring's error text; callers read `.message`.
async function keyring(call: () => Promise<unknown>): Promise<unknown> {
  try {
    return await call();
  } catch (failure) {
    throw typeof failure === "string" ? new Error(failure) : failure;
  }
}

/**
 * Removes the session and the verifier, each in its own attempt so that a
 * failure on the first still clears the second, then, in a plain browser,
 * every other stored backend session ("sb-" keys of other projects or older
 * addresses). Fails with the first removal error.
 */
export async function clearSessionKeys(storage: SessionStorageAdapter, keys: readonly string[]): Promise<void> {
  let failed = false;
  let firstError: unknown;
  for (const key of keys) {
    try {
      await storage.removeItem(key);
    } catch (error) {
      if (!failed) {
        failed = true;
        firstError = error;
      }
    }
  }
  if (!shellInternals()) wipeBrowserSessions();
  if (failed) throw firstError;
}

function wipeBrowserSessions(): void {
  try {
    const store = globalThis.localStorage;
    const stale: string[] = [];
    for (let i = 0; i < store.length; i++) {
      const key = store.key(i);
      if (key?.startsWith("sb-")) stale.push(key);
    }
    for (const key of stale) store.removeItem(key);
  } catch {
    // Storage switched off: nothing to wipe.
  }
}
