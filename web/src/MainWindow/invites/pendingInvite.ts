// An invite opened before sign-in waits here, in local storage, so that it
// survives the sign-in and even a restart; the screens that open it clear it.

import { pageStorage, storageSlot, type KeyStorage } from "../../shared/storageSlot";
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
  /** Hears every invite remembered from now on, so one saved on a screen reaches the frame without a restart. */
  onRemember?(listener: (invite: PendingInvite) => void): () => void;
}

/** Local storage when it works; a value in memory when it does not. */
export function createPendingInviteStore(storage: () => KeyStorage | null = pageStorage): PendingInviteStore {
  const slot = storageSlot(PENDING_INVITE_KEY, storage);
  const listeners = new Set<(invite: PendingInvite) => void>();
  return {
    read: () => parsePendingInvite(slot.get()),
    remember: (invite) => {
      const valid = validPendingInvite(invite);
      if (!valid) return;
      slot.set(JSON.stringify(valid));
      for (const listener of [...listeners]) listener(valid);
    },
    clear: () => slot.set(null),
    onRemember: (listener) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
  };
}

export const pendingInvite: PendingInviteStore = createPendingInviteStore();
