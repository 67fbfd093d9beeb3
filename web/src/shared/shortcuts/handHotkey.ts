// The system-wide raise-hand hotkey: Ctrl+Alt+H works while another program
// is in front. The shell's global-shortcut facility grabs the key and calls a
// channel on every press; the frame sets what a press does. The user's
// on/off choice lives in the page's local storage (on unless switched off).

import { shellInternals } from "../../platform/internals";
import { invokeNative } from "../../platform/ipc";

export const HAND_HOTKEY = "Ctrl+Alt+H";
export const HOTKEY_SETTING = "shortcuts.handHotkey";

/** What the shell sends down the channel for each press. */
interface HotkeyEvent {
  shortcut?: string;
  state?: string;
}

let action: (() => void) | null = null;
let channel: number | null = null;

/** Missing, or storage that cannot be read, counts as on. */
export function hotkeyEnabled(): boolean {
  try {
    return localStorage.getItem(HOTKEY_SETTING) !== "0";
  } catch {
    return true;
  }
}

export function setHotkeyEnabled(on: boolean): void {
  try {
    localStorage.setItem(HOTKEY_SETTING, on ? "1" : "0");
  } catch {
    // The choice holds for this run; the next start reads the default again.
  }
}

/** What a press does; read at every press, so it may change while registered. */
export function setHotkeyAction(next: (() => void) | null): void {
  action = next;
}

/**
 * Registers the hotkey afresh (enable) or lets it go; true when that was
 * done. Outside the shell nothing is grabbed. Any failure (another program
 * holds the key) is a warning, and the answer false.
 */
export async function applyHotkey(enable: boolean): Promise<boolean> {
  const internals = shellInternals();
  if (!internals) return false;
  try {
    if (await invokeNative(internals, "plugin:global-shortcut|is_registered", { shortcut: HAND_HOTKEY }))
      await invokeNative(internals, "plugin:global-shortcut|unregister", { shortcuts: [HAND_HOTKEY] });
    if (channel !== null) {
      internals.dropChannel(channel);
      channel = null;
    }
    if (!enable) return true;
    channel = internals.channel((message) => {
      if ((message as HotkeyEvent | null)?.state === "Pressed") action?.();
    });
    await invokeNative(internals, "plugin:global-shortcut|register", { shortcuts: [HAND_HOTKEY], handler: channel });
    return true;
  } catch (error) {
    console.warn("global hotkey", error);
    return false;
  }
}
