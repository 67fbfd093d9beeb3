// The struggle step: up to three things, most important first, and the
// user's own words when it is something else.

import { TextField } from "../../../../ui/Field";
import { ONBOARDING_LIMITS, STEP_TEXTS } from "../../../onboarding";
import { StepFrame } from "../StepFrame";
import { useDraftText, type StepProps } from "./stepProps";
import { struggleChoices, toggleStruggle } from "./struggleView";
import "./steps.css";

export function StruggleStep({ flow, set }: StepProps) {
  const T = STEP_TEXTS.struggle;
  const { draft } = flow.view;
  const other = useDraftText(set, "struggleOther", draft, ONBOARDING_LIMITS.struggleOther);
  return (
    <StepFrame flow={flow} title={T.title} subtitle={T.subtitle}>
      <p className="struggle-note">{T.note}</p>
      <div className="struggle-choices" role="group" aria-label={T.title}>
        {struggleChoices(draft.struggles).map((choice) => (
          <button
            key={choice.key}
            type="button"
            className="struggle-choice ui-focus-ring"
            aria-pressed={choice.rank !== null}
            onClick={() => set({ struggles: toggleStruggle(draft.struggles, choice.key) })}
          >
            <span className="struggle-choice-label">{choice.label}</span>
            {choice.rank && <span className="struggle-rank">{choice.rank}</span>}
          </button>
        ))}
      </div>
      {draft.struggles.includes("other") && (
        <TextField
          label={T.otherLabel}
          limit={ONBOARDING_LIMITS.struggleOther}
          value={other.value}
          onChange={other.onChange}
        />
      )}
      <p className="struggle-private">{T.private}</p>
    </StepFrame>
  );
}
