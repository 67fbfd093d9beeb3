// The flow state the onboarding screens share around the engine's
// onboarding view: which way the last step change went, the scene chosen
// (and previewed) for a new room, and the draft as this window last edited
// it.

import { useCallback, useState } from "react";
import type { RoomTheme } from "../../../shared/roomPictures";
import type { AppCommand, OnboardingDraft, OnboardingState, OnboardingStep } from "../../../shared/snapshot";
import { DEFAULT_SCENE, ONBOARDING_STEPS } from "../../onboarding";

export type Direction = 1 | -1;

/** Forward when the new step comes at or after the one before it. */
export function stepDirection(previous: OnboardingStep, next: OnboardingStep): Direction {
  return ONBOARDING_STEPS.indexOf(next) >= ONBOARDING_STEPS.indexOf(previous) ? 1 : -1;
}

export function useStepDirection(step: OnboardingStep | null): Direction {
  const [seen, setSeen] = useState<{ step: OnboardingStep | null; direction: Direction }>({ step, direction: 1 });
  if (seen.step !== step) {
    const direction = seen.step && step ? stepDirection(seen.step, step) : 1;
    setSeen({ step, direction });
    return direction;
  }
  return seen.direction;
}

export interface RoomChoice {
  selected: RoomTheme;
  hovered: RoomTheme | null;
  /** What the stage shows: the scene under the pointer or focus, else the chosen one. */
  shown: RoomTheme;
  select(scene: RoomTheme): void;
  hover(scene: RoomTheme | null): void;
}

export function useRoomChoice(): RoomChoice {
  const [selected, select] = useState<RoomTheme>(DEFAULT_SCENE);
  const [hovered, hover] = useState<RoomTheme | null>(null);
  return { selected, hovered, shown: hovered ?? selected, select, hover };
}

export interface DraftEdits {
  /** The engine's draft with this window's latest edits of the current step over it. */
  draft: OnboardingDraft | null;
  /** Sends one edit of the draft. */
  set(patch: Partial<OnboardingDraft>): void;
}

const NO_EDITS: Partial<OnboardingDraft> = {};

/**
 * Every edit goes to the engine at once, but its copy of the draft comes
 * back a bus round trip later. Until then the edits made on this step stand
 * over it, so what the step shows (the button, the hint, the stage) follows
 * the last edit, not one from a keystroke ago. The engine takes the edits
 * in the order they were sent, so the latest of each field is where it ends
 * up; a new step starts from the engine's draft alone.
 */
export function useDraftEdits(view: OnboardingState | null, send: (command: AppCommand) => void): DraftEdits {
  const step = view?.step ?? null;
  const [edits, setEdits] = useState<{ step: OnboardingStep | null; patch: Partial<OnboardingDraft> }>({
    step,
    patch: NO_EDITS,
  });
  const patch = edits.step === step ? edits.patch : NO_EDITS;
  const set = useCallback(
    (change: Partial<OnboardingDraft>) => {
      send({ type: "onboarding_set", patch: change });
      setEdits((old) => ({ step, patch: { ...(old.step === step ? old.patch : NO_EDITS), ...change } }));
    },
    [send, step],
  );
  return { draft: view ? (patch === NO_EDITS ? view.draft : { ...view.draft, ...patch }) : null, set };
}
