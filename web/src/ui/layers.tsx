// How the kit's layers (dialogs, popovers, menus) are closed from outside.
// The page keeps one stack of open layers and closes only the top one on
// Escape or a press outside it; the kit never closes a layer on its own for
// those. The product hands its stack in through <DismissLayers push={...}>;
// without one, layers close only through their own controls.

import { createContext, useContext, useEffect, useRef, useState, type ReactNode, type RefObject } from "react";

type Inside = RefObject<Element | null>;

/**
 * Puts a close action on top of the page's stack; the returned function
 * takes it off again. Presses on `within` do not close it, nor presses on
 * elements matching `ignore`.
 */
export type PushLayer = (close: () => void, options: { within: readonly Inside[]; ignore?: string }) => () => void;

const LayerStack = createContext<PushLayer | null>(null);

export function DismissLayers({ push, children }: { push: PushLayer; children: ReactNode }) {
  return <LayerStack.Provider value={push}>{children}</LayerStack.Provider>;
}

/**
 * Keeps an open layer on the page's stack. `within` are the elements that
 * count as inside it (its content, and the control that opened it, so a
 * press there toggles rather than closes and reopens). No `onDismiss`: the
 * layer stays until its own controls close it. `closesOnPress` false: only
 * Escape closes it, for a layer beside which the window stays in use.
 */
export function useDismissLayer(
  open: boolean,
  onDismiss: (() => void) | undefined,
  within: readonly Inside[],
  closesOnPress = true,
): void {
  const push = useContext(LayerStack);
  const latest = useRef({ onDismiss, within });
  latest.current = { onDismiss, within };
  const dismissable = onDismiss !== undefined;
  // The stack lets go of a layer it dismissed. One that stays open (its
  // dismissal closed only a step inside it, or was refused while busy) goes
  // back on top, where it was.
  const [dismissals, setDismissals] = useState(0);
  useEffect(() => {
    if (!open || !push || !dismissable) return;
    return push(
      () => {
        latest.current.onDismiss?.();
        setDismissals((n) => n + 1);
      },
      {
        get within() {
          return latest.current.within;
        },
        // Every element matches "*", so no press closes the layer.
        ignore: closesOnPress ? undefined : "*",
      },
    );
  }, [open, push, dismissable, closesOnPress, dismissals]);
}

const keepOpen = (event: Event) => event.preventDefault();

/**
 * Turns off the headless library's own closing on Escape, outside presses
 * and focus moving out; spread on its content so the page's stack stays the
 * only closer and only the most recent layer closes.
 */
export const closedOnlyByTheStack = {
  onEscapeKeyDown: keepOpen,
  onPointerDownOutside: keepOpen,
  onFocusOutside: keepOpen,
  onInteractOutside: keepOpen,
} as const;
