// The user's own character look kept on this device, so the user sees their
// look at once after a restart, before the room's looks have been fetched.

import { parseLook } from "../../shared/looks/classicLook";
import type { Look } from "../../shared/snapshot";

export const LOOK_KEY_PREFIX = "rarederuza.look.";

export interface LookStore {
  read(userId: string): Look | null;
  write(userId: string, look: Look): void;
}

// Older builds stored a compact text: gender-hair-parts "~" hair colour.
function shortFormLook(text: string): Look | null {
  const halves = text.split("~");
  if (halves.length !== 2) return null;
  const [head, hairColour] = halves as [string, string];
  const parts = head.split("-");
  if (parts[0] === "f" && parts.length === 3) {
    return parseLook({
      gender: "f",
      hair: parts[1],
      accessory: parts[2],
      hairColour,
      facial: "none",
      skin: "s3",
      outfit: "grey",
    });
  }
  if (parts[0] === "m" && parts.length === 4) {
    return parseLook({
      gender: "m",
      hair: parts[1],
      facial: parts[2],
      accessory: parts[3],
      hairColour,
      skin: "s3",
      outfit: "grey",
    });
  }
  return null;
}

/** A stored value as a look; anything unreadable is no look. */
export function readStoredLook(text: string | null): Look | null {
  if (text === null) return null;
  let value: unknown = text;
  try {
    value = JSON.parse(text);
  } catch {
    // Not JSON: the text itself may be the compact form.
  }
  if (typeof value === "string") return shortFormLook(value);
  if (value !== null && typeof value === "object") return parseLook(value);
  return null;
}

function browserStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

/** Browser storage when the page has it, else a map that lives as long as the page. */
export function createLookStore(storage: Storage | null = browserStorage()): LookStore {
  const memory = new Map<string, string>();
  // Snapshots read the user's stored look at every publish; parse each text once.
  let parsed: { text: string | null; look: Look | null } | null = null;
  const readText = (key: string): string | null => {
    if (!storage) return memory.get(key) ?? null;
    try {
      return storage.getItem(key);
    } catch {
      return memory.get(key) ?? null;
    }
  };
  return {
    read(userId) {
      const text = readText(LOOK_KEY_PREFIX + userId);
      if (!parsed || parsed.text !== text) parsed = { text, look: readStoredLook(text) };
      return parsed.look ? structuredClone(parsed.look) : null;
    },
    write(userId, look) {
      const key = LOOK_KEY_PREFIX + userId;
      const text = JSON.stringify(look);
      memory.set(key, text);
      try {
        storage?.setItem(key, text);
      } catch {
        // A full or refused storage only costs the early look after a restart.
      }
    },
  };
}
