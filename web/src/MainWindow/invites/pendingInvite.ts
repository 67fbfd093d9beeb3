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
}

/** Local storage when it works; a value in memory when it does not. */
export function createPendingInviteStore(storage: () => KeyStorage | null = pageStorage): PendingInviteStore {
  const slot = storageSlot(PENDING_INVITE_KEY, storage);
  return {
    read: () => parsePendingInvite(slot.get()),
    remember: (invite) => {
      const valid = validPendingInvite(invite);
      if (valid) slot.set(JSON.stringify(valid));
    },
    clear: () => slot.set(null),
  };
}

export const pendingInvite: PendingInviteStore = createPendingInviteStore();
