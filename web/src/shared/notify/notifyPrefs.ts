// Which desktop notifications the user wants; shared by all three windows.

import { useCallback } from "react";
import { storedPref, useStoredPref } from "./storedPref";

export const NOTIFY_PREFS_KEY = "rarederuza.notifyPrefs";

export interface NotifyPrefs {
  enabled: boolean;
  hand: boolean;
  wins: boolean;
  chat: boolean;
  requests: boolean;
  mentions: boolean;
  sits: boolean;
  plans: boolean;
  rarederuza: boolean;
  joined: boolean;
}

export const DEFAULT_NOTIFY_PREFS: Readonly<NotifyPrefs> = Object.freeze({
  enabled: true,
  hand: true,
  wins: true,
  chat: false,
  requests: true,
  mentions: true,
  sits: true,
  plans: true,
  rarederuza: true,
  joined: true,
});

/** Known keys with boolean values overlay the defaults; anything else is ignored. */
export function parseNotifyPrefs(text: string | null): NotifyPrefs {
  const prefs: NotifyPrefs = { ...DEFAULT_NOTIFY_PREFS };
  if (text === null) return prefs;
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return prefs;
  }
  if (stored === null || typeof stored !== "object" || Array.isArray(stored)) return prefs;
  for (const key of Object.keys(DEFAULT_NOTIFY_PREFS) as (keyof NotifyPrefs)[]) {
    const value = (stored as Record<string, unknown>)[key];
    if (typeof value === "boolean") prefs[key] = value;
  }
  return prefs;
}

const store = storedPref(NOTIFY_PREFS_KEY, parseNotifyPrefs);

export const readNotifyPrefs = (): NotifyPrefs => store.read();
export const setNotifyPrefs = (prefs: NotifyPrefs): void => store.set({ ...prefs });
export const subscribeNotifyPrefs = store.subscribe;

export function useNotifyPrefs(): [NotifyPrefs, (patch: Partial<NotifyPrefs>) => void] {
  const prefs = useStoredPref(store);
  const update = useCallback((patch: Partial<NotifyPrefs>) => setNotifyPrefs({ ...store.read(), ...patch }), []);
  return [prefs, update];
}
