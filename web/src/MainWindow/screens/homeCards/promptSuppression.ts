// Other modal prompts hold the cowork-again prompt back while they are open:
// each adds one on opening and takes it away on closing.

import { useEffect, useSyncExternalStore } from "react";

let held = 0;
const listeners = new Set<() => void>();
const changed = () => {
  for (const listener of [...listeners]) listener();
};

export function holdPrompts(): () => void {
  held += 1;
  changed();
  let released = false;
  return () => {
    if (released) return;
    released = true;
    held -= 1;
    changed();
  };
}

/** Holds the prompt back while `open`. */
export function useHoldPrompts(open: boolean): void {
  useEffect(() => (open ? holdPrompts() : undefined), [open]);
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => void listeners.delete(listener);
};

export const usePromptsHeld = (): boolean =>
  useSyncExternalStore(
    subscribe,
    () => held > 0,
    () => held > 0,
  );
