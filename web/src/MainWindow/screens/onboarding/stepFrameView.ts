// What the step frame draws for a step: Back, the error, the primary button
// with its label and state, the hint under a disabled button, and "Start
// over". The step forms give their own action, or none, or leave the
// default: the step's "next".

import type { OnboardingState, OnboardingStep } from "../../../shared/snapshot";
import {
  hasDraftContent,
  nextStep,
  planStruggle,
  previousStep,
  STEP_TEXTS,
  stepError,
  stepProgress,
  struggleCopy,
} from "../../onboarding";
import { FRAME_TEXTS } from "./onboardingTexts";

/** A step's own primary action. */
export interface FrameAction {
  label: string;
  disabled?: boolean;
  /** The action's own work is running (the engine's busy counts anyway). */
  busy?: boolean;
  run: () => void;
}

export interface FrameInput {
  view: OnboardingState;
  signedIn: boolean;
  /** The step's own action; null for none; left out for the default "next". */
  action?: FrameAction | null;
  /** The step's own hint under its disabled action. */
  hint?: string | null;
}

export interface FrameDrawing {
  back: boolean;
  error: string | null;
  /** Null when the step has no primary button. */
  primary: { label: string; disabled: boolean; busy: boolean } | null;
  hint: string | null;
  startOver: boolean;
}

/** Whether Back leads anywhere: a signed-in user never goes back to the welcome step or past saving. */
export function canGoBack(step: OnboardingStep, signedIn: boolean): boolean {
  const previous = previousStep(step);
  if (previous === null) return false;
  if (signedIn && (step === "save" || previous === "welcome")) return false;
  return true;
}

/** The default action exists on steps that lead on and count in the progress. */
function hasDefaultAction(step: OnboardingStep): boolean {
  return nextStep(step) !== null && stepProgress(step) !== null;
}

function defaultLabel({ step, draft }: OnboardingState): string {
  switch (step) {
    case "name":
      return STEP_TEXTS.name.next;
    case "work":
      return STEP_TEXTS.work.next;
    case "struggle":
      return STEP_TEXTS.struggle.next;
    case "help":
      return struggleCopy(planStruggle(draft.struggles)).next;
    case "character":
      return STEP_TEXTS.character.confirm;
    case "pet":
      return STEP_TEXTS.pet.confirm;
    default:
      return FRAME_TEXTS.next;
  }
}

function defaultHint({ step, draft }: OnboardingState): string | null {
  switch (step) {
    case "work":
    case "struggle":
    case "character":
      return FRAME_TEXTS.hints[step];
    default:
      return stepError(step, draft);
  }
}

export function stepFrameView({ view, signedIn, action, hint = null }: FrameInput): FrameDrawing {
  const { step, busy } = view;
  let primary: FrameDrawing["primary"] = null;
  let shownHint: string | null = null;
  if (action) {
    const working = busy || !!action.busy;
    const disabled = working || !!action.disabled;
    primary = { label: action.label, disabled, busy: working };
    if (disabled && !working) shownHint = hint;
  } else if (action === undefined && hasDefaultAction(step)) {
    const incomplete = stepError(step, view.draft) !== null;
    primary = { label: defaultLabel(view), disabled: busy || incomplete, busy };
    if (incomplete && !busy) shownHint = defaultHint(view);
  }
  return {
    back: canGoBack(step, signedIn),
    // The save step's sign-in form shows the error in its own place.
    error: step === "save" ? null : view.error,
    primary,
    hint: shownHint,
    startOver: !signedIn && step !== "welcome" && hasDraftContent(view.draft),
  };
}
