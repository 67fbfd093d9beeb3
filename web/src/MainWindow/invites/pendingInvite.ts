// An invite opened before sign-in waits here, in local storage, so that it
// survives the sign-in and even a restart; the screens that open it clear it.

import { isCode, isToken } from "./inviteLinks";

export const PENDING_INVITE_KEY = "rarederuza.pendingInvite";

export type PendingInvite = { kind: "room" | "friend" | "code"; value: string };

/** A record only when its value fits its kind: tokens for links, a code or a token for "code". */
export function validPendingInvite(candidate: unknown): PendingInvite | null {
  if (!candidate || typeof candidate !== "object") return null;
  const { kind, value } = candidate as Record<string, unknown>;
  if (typeof value !== "string") return null;
  if ((kind === "room" || kind === "friend") && isToken(value)) return { kind, value };
  if (kind === "code" && (isCode(value) || isToken(value))) return { kind, value };
  return null;
}

/** Reads a stored text: a bare token is a room invite, anything else must be a valid record. */
export function parsePendingInvite(text: string | null): PendingInvite | null {
  if (text === null) return null;
  if (isToken(text)) return { kind: "room", value: text };
  try {
    return validPendingInvite(JSON.parse(text));
  } catch {
    return null;
  }
}

export interface PendingInviteStore {
  read(): PendingInvite | null;
  remember(invite: PendingInvite): void;
  clear(): void;
}

function pageStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

/** Local storage when it works; a value in memory when it does not. */
export function createPendingInviteStore(storage: () => Storage | null = pageStorage): PendingInviteStore {
  let memory: string | null = null;
  const get = (): string | null => {
    const store = storage();
    if (!store) return memory;
    try {
      return store.getItem(PENDING_INVITE_KEY);
    } catch {
      return memory;
    }
  };
  const set = (text: string | null) => {
    memory = text;
    const store = storage();
    if (!store) return;
    try {
      if (text === null) store.removeItem(PENDING_INVITE_KEY);
      else store.setItem(PENDING_INVITE_KEY, text);
    } catch {
      // The copy in memory carries on for this page.
    }
  };
  return {
    read: () => parsePendingInvite(get()),
    remember: (invite) => {
      const valid = validPendingInvite(invite);
      if (valid) set(JSON.stringify(valid));
    },
    clear: () => set(null),
  };
}

export const pendingInvite: PendingInviteStore = createPendingInviteStore();
