// The main window's keyboard shortcuts in one table: the key each one
// listens for, whether it needs Shift, the keys a hint shows and its title.
// Ctrl is the primary modifier on this desktop, so every hint names Ctrl.
// Tooltips, the settings page and the key bindings all read this table.

export type ShortcutId =
  | "palette"
  | "invite"
  | "home"
  | "explore"
  | "ideas"
  | "history"
  | "settings"
  | "composer"
  | "send"
  | "hand"
  | "seat"
  | "focus"
  | "prevRoom"
  | "nextRoom"
  | "escape";

export interface Shortcut {
  id: ShortcutId;
  /** The lower-cased key of the key event. */
  key: string;
  shift: boolean;
  /** The keys as a hint shows them, one entry per key cap. */
  keys: readonly string[];
  title: string;
}

const ctrl = (...rest: string[]) => ["Ctrl", ...rest];

export const SHORTCUTS: readonly Shortcut[] = [
  { id: "palette", key: "k", shift: false, keys: ctrl("K"), title: "Quick switcher: rooms, people and actions" },
  { id: "invite", key: "i", shift: false, keys: ctrl("I"), title: "Invite someone" },
  { id: "home", key: "1", shift: false, keys: ctrl("1"), title: "Home" },
  { id: "explore", key: "2", shift: false, keys: ctrl("2"), title: "Explore" },
  { id: "ideas", key: "3", shift: false, keys: ctrl("3"), title: "Ideas (in Explore)" },
  { id: "history", key: "4", shift: false, keys: ctrl("4"), title: "History (in Home)" },
  { id: "settings", key: ",", shift: false, keys: ctrl(","), title: "Settings" },
  { id: "composer", key: "l", shift: false, keys: ctrl("L"), title: "Write in chat" },
  { id: "send", key: "enter", shift: false, keys: ctrl("Enter"), title: "Send a chat or thread message" },
  { id: "hand", key: "h", shift: true, keys: ctrl("Shift", "H"), title: "Mark me stuck" },
  { id: "seat", key: "s", shift: true, keys: ctrl("Shift", "S"), title: "Sit down or stand up" },
  { id: "focus", key: "f", shift: true, keys: ctrl("Shift", "F"), title: "Start or end focus" },
  { id: "prevRoom", key: "[", shift: false, keys: ctrl("["), title: "Previous room" },
  { id: "nextRoom", key: "]", shift: false, keys: ctrl("]"), title: "Next room" },
  { id: "escape", key: "escape", shift: false, keys: ["Esc"], title: "Close the top panel, sheet, menu or palette" },
];

/** The short list shown where space is tight. */
export const SHORT_LIST: readonly ShortcutId[] = ["palette", "hand", "seat", "composer"];

export function shortcut(id: ShortcutId): Shortcut {
  const entry = SHORTCUTS.find((s) => s.id === id);
  if (!entry) throw new Error(`unknown shortcut ${id}`);
  return entry;
}

/** The keys as one text: "Ctrl+Shift+H". */
export function keysText(id: ShortcutId): string {
  return shortcut(id).keys.join("+");
}

/** A tooltip naming the shortcut: "Invite someone (Ctrl+I)". */
export function withKeys(label: string, id: ShortcutId): string {
  return `${label} (${keysText(id)})`;
}
