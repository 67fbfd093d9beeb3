// What every step form is given: its frame's inputs (the view's draft is
// the one this window last edited) and the one way to edit the draft.

import { useState, type ChangeEvent } from "react";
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

type DraftText = "name" | "workLine" | "askMeAbout" | "struggleOther" | "petName";

/**
 * A text field of the draft. It keeps its own text, so no keystroke waits on
 * the engine's copy coming back, and sends each change cut to `max`.
 */
export function useDraftText(set: StepProps["set"], key: DraftText, draft: OnboardingDraft, max: number) {
  const [value, setValue] = useState(draft[key] ?? "");
  const onChange = (event: ChangeEvent<HTMLInputElement>) => {
    const typed = capText(event.target.value, max);
    setValue(typed);
    set({ [key]: typed });
  };
  return { value, onChange, clear: () => setValue("") };
}
