// Dialogs that must not be dismissed (consent, the update gate) and the
// count of open legal and choice dialogs that other prompts wait for.

import { useEffect, useSyncExternalStore } from "react";
import { push } from "../../shared/dismissStack";

/**
 * Holds the top of the dismiss stack while `open`. The stack drops its top
 * entry on every Escape or outside press, so the entry puts itself back:
 * nothing behind the dialog can be dismissed while it is up.
 */
export function useDismissBlock(open: boolean): void {
  useEffect(() => {
    if (!open) return;
    let active = true;
    let remove = () => {};
    const hold = () => {
      if (!active) return;
      remove = push(hold);
    };
    hold();
    return () => {
      active = false;
      remove();
    };
  }, [open]);
}

let openModals = 0;
const listeners = new Set<() => void>();

function changed(): void {
  for (const listener of [...listeners]) listener();
}

/** Counts a dialog as open while `open`; prompts such as the cowork-again card wait for none. */
export function useCountsAsModal(open: boolean): void {
  useEffect(() => {
    if (!open) return;
    openModals++;
    changed();
    return () => {
      openModals--;
      changed();
    };
  }, [open]);
}

export function openModalCount(): number {
  return openModals;
}

export function useOpenModalCount(): number {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    () => openModals,
  );
}
