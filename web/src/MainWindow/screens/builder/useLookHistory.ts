// The look choice as the character step and the stage's Shuffle and Undo
// share it, over one history for the life of the flow.

import { useEffect, useRef, useState, useSyncExternalStore } from "react";
import type { BuilderLook, Look } from "../../../shared/snapshot";
import { asBuilderForm, builderLookOf, isBuilderForm, lookOfBuilder } from "./builderLooks";
import { LookHistory } from "./lookHistory";

export interface LookChoice {
  look: Look;
  builder: BuilderLook;
  canUndo: boolean;
  choose(builder: BuilderLook): void;
  undo(): void;
  shuffle(): void;
}

/** The draft's look with undo and shuffle; `store` puts a chosen look into the draft. */
export function useLookHistory(
  draftLook: Look | null,
  store: (look: Look) => void,
  random: () => number = Math.random,
): LookChoice {
  // The newest `store` always runs, so the history is made once.
  const storeRef = useRef(store);
  useEffect(() => {
    storeRef.current = store;
  });
  const [history] = useState(
    () => new LookHistory({ initial: asBuilderForm(draftLook), store: (look) => storeRef.current(look), random }),
  );
  useSyncExternalStore(history.subscribe, history.snapshot);
  useEffect(() => history.follow(asBuilderForm(draftLook)), [history, draftLook]);

  const look = history.current;
  return {
    look,
    builder: builderLookOf(look),
    canUndo: history.canUndo,
    choose: (builder) => history.choose(lookOfBuilder(builder)),
    undo: () => history.undo(),
    shuffle: () => history.shuffle(),
  };
}

/**
 * Stores the draft's look in the builder's form, once, when it is not in it
 * yet (no look, or a catalogue look), so the step starts complete.
 */
export function useBuilderFormOnce(draftLook: Look | null, store: (look: Look) => void): void {
  const done = useRef(false);
  useEffect(() => {
    if (done.current) return;
    done.current = true;
    if (!isBuilderForm(draftLook)) store(asBuilderForm(draftLook));
  }, [draftLook, store]);
}
