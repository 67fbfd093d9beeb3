// Whether the main window has the focus, for every part of the page that
// decides about a desktop notification at that moment. Inside the shell it
// follows the window's own focus (asked once, then its change events); in a
// plain browser the page's focus and blur. A change reaches every listener.

import { isNative, listenEvent } from "../bridge";
import { NATIVE_EVENTS } from "../../platform/ipc";
import { shell } from "../shell";

type Listener = (focused: boolean) => void;

let focused = readDocumentFocus();
let chatVisible = false;
const listeners = new Set<Listener>();
let started: (() => void) | null = null;
let users = 0;

function readDocumentFocus(): boolean {
  try {
    return globalThis.document?.hasFocus?.() ?? false;
  } catch {
    return false;
  }
}

export const isWindowFocused = (): boolean => focused;

export function setWindowFocused(next: boolean): void {
  if (next === focused) return;
  focused = next;
  for (const listener of [...listeners]) listener(next);
}

export function onWindowFocus(listener: Listener): () => void {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

/** Starts following the window's focus; the returned function stops it once every starter has. */
export function startWindowFocus(): () => void {
  users += 1;
  if (!started) started = isNative() ? followShell() : followPage();
  let stopped = false;
  return () => {
    if (stopped) return;
    stopped = true;
    users -= 1;
    if (users === 0 && started) {
      started();
      started = null;
    }
  };
}

function followShell(): () => void {
  let alive = true;
  let unlisten: (() => void) | null = null;
  void shell.isFocused().then((value) => {
    if (alive && value !== null) setWindowFocused(value);
  });
  void listenEvent(NATIVE_EVENTS.focus_changed, (payload) => {
    if (typeof payload === "boolean") setWindowFocused(payload);
  }).then((stop) => {
    if (alive) unlisten = stop;
    else stop?.();
  });
  return () => {
    alive = false;
    unlisten?.();
  };
}

function followPage(): () => void {
  const onFocus = () => setWindowFocused(true);
  const onBlur = () => setWindowFocused(false);
  globalThis.addEventListener?.("focus", onFocus);
  globalThis.addEventListener?.("blur", onBlur);
  setWindowFocused(readDocumentFocus());
  return () => {
    globalThis.removeEventListener?.("focus", onFocus);
    globalThis.removeEventListener?.("blur", onBlur);
  };
}

// ---- The room chat on screen ----------------------------------------------------

/** Set by the room page while its chat tab shows; chat lines then need no notification while focused. */
export const setChatVisible = (visible: boolean): void => void (chatVisible = visible);
export const isChatVisible = (): boolean => chatVisible;
