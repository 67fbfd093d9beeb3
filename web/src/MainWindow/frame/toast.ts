// The page's one toast: a short line that shows for a moment. A new toast
// replaces the shown one and restarts its timer, so a burst of messages never
// queues up behind each other.

import { useSyncExternalStore } from "react";

export const TOAST_MS = 2000;

export interface ToastState {
  /** Counts up with every toast, so the same text twice still shows anew. */
  id: number;
  text: string;
}

let current: ToastState | null = null;
let counter = 0;
let timer: ReturnType<typeof setTimeout> | null = null;
const listeners = new Set<() => void>();

function changed(): void {
  for (const listener of [...listeners]) listener();
}

export function showToast(text: string, ms: number = TOAST_MS): void {
  counter += 1;
  current = { id: counter, text };
  if (timer !== null) clearTimeout(timer);
  timer = setTimeout(() => {
    timer = null;
    current = null;
    changed();
  }, ms);
  changed();
}

export function currentToast(): ToastState | null {
  return current;
}

export function subscribeToast(listener: () => void): () => void {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

export function useToast(): ToastState | null {
  return useSyncExternalStore(subscribeToast, currentToast, currentToast);
}

/** For tests: no toast and no timer, as on a fresh page. */
export function resetToastForTests(): void {
  if (timer !== null) clearTimeout(timer);
  timer = null;
  current = null;
  changed();
}
