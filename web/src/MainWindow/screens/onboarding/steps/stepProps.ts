// What every step form is given: its frame's inputs (the view's draft is
// the one this window last edited) and the one way to edit the draft.

import type { OnboardingDraft } from "../../../../shared/snapshot";
import type { FrameFlow } from "../StepFrame";

export interface StepProps {
  flow: FrameFlow;
  set: (patch: Partial<OnboardingDraft>) => void;
}

/** At most `max` characters as people count them, so a cut never splits an emoji. */
export function capText(text: string, max: number): string {
  const characters = [...text];
  return characters.length <= max ? text : characters.slice(0, max).join("");
}
