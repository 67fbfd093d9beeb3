// The overlay's look, kept in the page's local storage. Storage can be full,
// denied or hold something an older build wrote; none of that may break the
// engine, so a failed or odd read counts as the default.

import type { OverlayBackground, OverlayLayoutMode, OverlaySize, OverlayStyleName } from "../../shared/snapshot";
import type { OverlayPrefs, OverlayPrefsStore } from "../engine/engineDeps";

export const OVERLAY_PREF_KEYS = {
  size: "rarederuza.overlaySize",
  layout: "rarederuza.overlayLayout",
  hidden: "rarederuza.overlayHidden",
  background: "rarederuza.overlayBackground",
  showMe: "rarederuza.overlayShowMe",
  style: "rarederuza.overlayStyle",
} as const;

const SIZES: readonly OverlaySize[] = ["small", "medium", "large"];
const BACKGROUNDS: readonly OverlayBackground[] = ["none", "soft", "room"];
const STYLES: readonly OverlayStyleName[] = ["desk", "bar", "stack"];

export interface PersistedOverlayPrefs extends OverlayPrefsStore {
  getSize(): OverlaySize;
  setSize(size: OverlaySize): void;
  getLayout(): OverlayLayoutMode;
  setLayout(layout: OverlayLayoutMode): void;
  getHidden(): boolean;
  setHidden(hidden: boolean): void;
  getBackground(): OverlayBackground;
  setBackground(background: OverlayBackground): void;
  getShowMe(): boolean;
  setShowMe(show: boolean): void;
  getStyle(): OverlayStyleName;
  setStyle(style: OverlayStyleName): void;
}

function pageStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function createOverlayPrefsStore(storage: () => Storage | null = pageStorage): PersistedOverlayPrefs {
  const read = (key: string): string | null => {
    try {
      return storage()?.getItem(key) ?? null;
    } catch {
      return null;
    }
  };
  const write = (key: string, value: string) => {
    try {
      storage()?.setItem(key, value);
    } catch {
      // The choice holds for this page; the next start falls back to the default.
    }
  };
  const pick = <T extends string>(key: string, options: readonly T[], fallback: T): T => {
    const value = read(key);
    return options.includes(value as T) ? (value as T) : fallback;
  };

  const store: PersistedOverlayPrefs = {
    getSize: () => pick(OVERLAY_PREF_KEYS.size, SIZES, "small"),
    setSize: (size) => write(OVERLAY_PREF_KEYS.size, size),
    getLayout: () => (read(OVERLAY_PREF_KEYS.layout) === "quiet" ? "quiet" : "auto"),
    setLayout: (layout) => write(OVERLAY_PREF_KEYS.layout, layout),
    getHidden: () => read(OVERLAY_PREF_KEYS.hidden) === "1",
    setHidden: (hidden) => write(OVERLAY_PREF_KEYS.hidden, hidden ? "1" : "0"),
    getBackground: () => pick(OVERLAY_PREF_KEYS.background, BACKGROUNDS, "none"),
    setBackground: (background) => write(OVERLAY_PREF_KEYS.background, background),
    getShowMe: () => read(OVERLAY_PREF_KEYS.showMe) !== "0",
    setShowMe: (show) => write(OVERLAY_PREF_KEYS.showMe, show ? "1" : "0"),
    getStyle: () => pick(OVERLAY_PREF_KEYS.style, STYLES, "desk"),
    setStyle: (style) => write(OVERLAY_PREF_KEYS.style, style),
    load: (): OverlayPrefs => ({
      size: store.getSize(),
      layout: store.getLayout(),
      hidden: store.getHidden(),
      background: store.getBackground(),
      showMe: store.getShowMe(),
      style: store.getStyle(),
    }),
    save: (prefs) => {
      store.setSize(prefs.size);
      store.setLayout(prefs.layout);
      store.setHidden(prefs.hidden);
      store.setBackground(prefs.background);
      store.setShowMe(prefs.showMe);
      store.setStyle(prefs.style);
    },
  };
  return store;
}
