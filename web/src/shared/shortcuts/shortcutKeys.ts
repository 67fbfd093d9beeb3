// Which shortcut a key press means, and the one window listener that runs
// it. Ctrl is the primary modifier on this desktop: a shortcut needs Ctrl
// and neither Alt nor Super (those chords belong to the window manager and
// the input methods); Escape counts only with no modifier at all.

import { SHORTCUTS, type ShortcutId } from "./shortcutTable";

export type ShortcutKey = Pick<KeyboardEvent, "key" | "ctrlKey" | "altKey" | "metaKey" | "shiftKey">;

export function shortcutFor(event: ShortcutKey): ShortcutId | null {
  const key = event.key.toLowerCase();
  if (key === "escape") {
    return event.ctrlKey || event.altKey || event.metaKey || event.shiftKey ? null : "escape";
  }
  if (!event.ctrlKey || event.altKey || event.metaKey) return null;
  const entry = SHORTCUTS.find((s) => s.id !== "escape" && s.key === key && s.shift === event.shiftKey);
  return entry?.id ?? null;
}

/** Input types that take no typing: keys pressed on them are free for shortcuts. */
const NON_TEXT_INPUTS: ReadonlySet<string> = new Set([
  "button",
  "checkbox",
  "radio",
  "range",
  "submit",
  "reset",
  "file",
  "color",
]);

export function isTextField(element: EventTarget | null): boolean {
  if (!(element instanceof HTMLElement)) return false;
  if (element.isContentEditable) return true;
  if (element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement) return true;
  if (element instanceof HTMLInputElement) {
    const type = (element.getAttribute("type") ?? "text").toLowerCase();
    return !NON_TEXT_INPUTS.has(type);
  }
  return false;
}

/** In a text field only the palette and Escape act; the rest are the field's own keys. */
export function allowedHere(id: ShortcutId, inTextField: boolean): boolean {
  return id === "palette" || id === "escape" || !inTextField;
}

/** The send rule of message boxes: Enter without Shift, and not while an input method composes. */
export function isSendKey(event: Pick<KeyboardEvent, "key" | "shiftKey" | "isComposing">): boolean {
  return event.key === "Enter" && !event.shiftKey && !event.isComposing;
}

export type ShortcutActions = Partial<Record<ShortcutId, () => void>>;

/**
 * One key listener on the window. `actions` is read at every press, so the
 * caller may hand a getter whose answer changes with the page. Returns the
 * function that removes the listener.
 */
export function bindShortcuts(actions: ShortcutActions | (() => ShortcutActions), target: Window = window): () => void {
  const onKey = (event: KeyboardEvent) => {
    const id = shortcutFor(event);
    if (id === null || !allowedHere(id, isTextField(event.target))) return;
    const action = (typeof actions === "function" ? actions() : actions)[id];
    if (!action) return;
    event.preventDefault();
    action();
  };
  target.addEventListener("keydown", onKey);
  return () => target.removeEventListener("keydown", onKey);
}
