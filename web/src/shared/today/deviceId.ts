// This device's id for the backend's device register, kept in browser storage.

export const DEVICE_ID_KEY = "rarederuza.deviceId";
const MIN_LENGTH = 16;

type KeyValueStorage = Pick<Storage, "getItem" | "setItem">;

function freshId(): string {
  return crypto.randomUUID().replace(/-/g, "");
}

/** A stored id of at least 16 characters is kept; otherwise a new one is made and stored (when storage works). */
export function deviceId(
  storage: KeyValueStorage | null = typeof localStorage === "undefined" ? null : localStorage,
): string {
  try {
    if (!storage) return freshId();
    const stored = storage.getItem(DEVICE_ID_KEY);
    if (stored !== null && stored.length >= MIN_LENGTH) return stored;
    const id = freshId();
    storage.setItem(DEVICE_ID_KEY, id);
    return id;
  } catch {
    return freshId();
  }
}
