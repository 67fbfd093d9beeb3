// One stack per page of everything that closes on Escape or a press outside
// (pop-overs, menus, dialogs). Only the most recent one closes, so Escape in
// a menu inside a dialog closes the menu and leaves the dialog open.

import { useEffect, useRef } from "react";

type ElementRef = Element | null | undefined | { readonly current: Element | null };

export interface DismissOptions {
  /** Elements that count as inside: a press on them does not close. */
  within?: readonly ElementRef[];
  /** A selector of elements whose presses are ignored. */
  ignore?: string;
}

interface Entry {
  close: () => void;
  options: DismissOptions;
}

const stack: Entry[] = [];
let installed = false;

function elementOf(ref: ElementRef): Element | null {
  if (!ref) return null;
  return "current" in ref ? ref.current : ref;
}

function onKeyDown(event: KeyboardEvent): void {
  if (event.key !== "Escape" || event.isComposing) return;
  if (dispatch()) {
    event.stopPropagation();
    event.preventDefault();
  }
}

function onPointerDown(event: PointerEvent): void {
  dispatchPress(event.target);
}

function install(): void {
  if (installed || typeof document === "undefined") return;
  installed = true;
  document.addEventListener("keydown", onKeyDown, true);
  document.addEventListener("pointerdown", onPointerDown, true);
}

/** Registers a close action on top of the stack; the returned function takes it off again. */
export function push(close: () => void, options: DismissOptions = {}): () => void {
  install();
  const entry: Entry = { close, options };
  stack.push(entry);
  return () => {
    const at = stack.indexOf(entry);
    if (at >= 0) stack.splice(at, 1);
  };
}

/** Closes the top entry; true when there was one. */
export function dispatch(): boolean {
  const top = stack.pop();
  if (!top) return false;
  top.close();
  return true;
}

/** Closes the top entry unless the press landed inside it or on an ignored element. */
export function dispatchPress(target: EventTarget | null): boolean {
  const top = stack[stack.length - 1];
  if (!top) return false;
  const node = target instanceof Node ? target : null;
  if (node) {
    for (const ref of top.options.within ?? []) {
      if (elementOf(ref)?.contains(node)) return false;
    }
    const element = node instanceof Element ? node : node.parentElement;
    if (top.options.ignore && element?.closest(top.options.ignore)) return false;
  }
  return dispatch();
}

/** Keeps a view on the stack while it is open. */
export function useDismiss(open: boolean, close: () => void, options: DismissOptions = {}): void {
  const latest = useRef({ close, options });
  latest.current = { close, options };
  useEffect(() => {
    if (!open) return;
    return push(() => latest.current.close(), {
      get within() {
        return latest.current.options.within;
      },
      get ignore() {
        return latest.current.options.ignore;
      },
    });
  }, [open]);
}
