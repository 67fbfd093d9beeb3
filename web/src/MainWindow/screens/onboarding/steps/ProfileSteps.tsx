// The steps that make the user's desk before it is saved: the welcome, the
// character, the name, the pet and the plan. Work and struggles, with more
// to them, have their own files.

import { useCallback, useEffect, useId, useRef } from "react";
import type { Look } from "../../../../shared/snapshot";
import { petSitting } from "../../../../shared/looks/builtInArt";
import { Button } from "../../../../ui/Button";
import { TextField } from "../../../../ui/Field";
import { HaveInviteBox } from "../../../invites/HaveInviteBox";
import {
  offeredPets,
  ONBOARDING_LIMITS,
  PET_TEXTS,
  PLAN_TEXTS,
  planGuide,
  planHeading,
  planStruggle,
  STEP_TEXTS,
  struggleCopy,
} from "../../../onboarding";
import { CharacterBuilder } from "../../builder/CharacterBuilder";
import { useBuilderFormOnce, type LookChoice } from "../../builder/useLookHistory";
import { FORM_TEXTS } from "../onboardingTexts";
import { StepFrame } from "../StepFrame";
import { useDraftText, type StepProps } from "./stepProps";
import "./steps.css";

export function WelcomeStep({ flow }: StepProps) {
  const T = STEP_TEXTS.welcome;
  const { send } = flow;
  return (
    <StepFrame
      flow={flow}
      title={T.title}
      subtitle={T.line}
      titleStyle="headline"
      action={null}
      footer={
        <Button variant="quiet" size="sm" onClick={() => send({ type: "onboarding_have_account" })}>
          {T.haveAccount}
        </Button>
      }
    >
      <Button variant="primary" block disabled={flow.view.busy} onClick={() => send({ type: "onboarding_start" })}>
        {T.start}
      </Button>
      <HaveInviteBox />
    </StepFrame>
  );
}

export function CharacterStep({ flow, set, choice }: StepProps & { choice: LookChoice }) {
  const T = STEP_TEXTS.character;
  const storeLook = useCallback((look: Look) => set({ look }), [set]);
  useBuilderFormOnce(flow.view.draft.look, storeLook);
  return (
    <StepFrame flow={flow} title={T.title} subtitle={T.subtitle}>
      <CharacterBuilder look={choice.builder} choose={choice.choose} />
    </StepFrame>
  );
}

export function NameStep({ flow, set }: StepProps) {
  const T = STEP_TEXTS.name;
  const name = useDraftText(set, "name", flow.view.draft, ONBOARDING_LIMITS.name);
  return (
    <StepFrame flow={flow} title={T.title} subtitle={T.subtitle}>
      <TextField
        label={T.label}
        autoFocus
        autoComplete="given-name"
        spellCheck={false}
        limit={ONBOARDING_LIMITS.name}
        value={name.value}
        onChange={name.onChange}
      />
    </StepFrame>
  );
}

export function PetStep({ flow, set }: StepProps) {
  const T = STEP_TEXTS.pet;
  const { draft } = flow.view;
  const { send } = flow;
  const petName = useDraftText(set, "petName", draft, ONBOARDING_LIMITS.petName);
  const chosen = draft.noPet ? null : draft.pet;
  const ids = useId();

  // Someone who comes back after choosing neither a pet nor "No pet" starts with the cat.
  const defaulted = useRef(false);
  useEffect(() => {
    if (defaulted.current) return;
    defaulted.current = true;
    if (draft.pet === null && !draft.noPet) set({ pet: "cat", noPet: false });
  }, [draft.pet, draft.noPet, set]);

  const noPet = () => {
    // The field empties with the draft's name, so a pet chosen again is not shown a name it lacks.
    petName.clear();
    set({ pet: null, petName: null, noPet: true });
    send({ type: "onboarding_next" });
  };

  return (
    <StepFrame
      flow={flow}
      title={T.title}
      subtitle={T.subtitle}
      footer={
        <Button
          variant="quiet"
          size="sm"
          className="pet-no-pet"
          aria-pressed={draft.noPet}
          disabled={flow.view.busy}
          onClick={noPet}
        >
          {FORM_TEXTS.pet.noPet}
        </Button>
      }
    >
      <div className="pet-choices" role="group" aria-label={FORM_TEXTS.pet.choices}>
        {offeredPets().map((kind) => {
          const texts = PET_TEXTS[kind];
          return (
            <button
              key={kind}
              type="button"
              className="pet-choice ui-focus-ring"
              aria-pressed={chosen === kind}
              aria-labelledby={`${ids}-${kind}-name ${ids}-${kind}-line`}
              aria-describedby={`${ids}-${kind}-picture`}
              onClick={() => set({ pet: kind, noPet: false })}
            >
              <img
                className="pet-choice-picture"
                id={`${ids}-${kind}-picture`}
                src={petSitting(kind)}
                alt={texts.picture}
                draggable={false}
              />
              <span className="pet-choice-name" id={`${ids}-${kind}-name`}>
                {texts.name}
              </span>
              <span className="pet-choice-line" id={`${ids}-${kind}-line`}>
                {texts.line}
              </span>
            </button>
          );
        })}
      </div>
      {chosen && (
        <TextField
          label={PET_TEXTS[chosen].nameLabel}
          placeholder={PET_TEXTS[chosen].suggestedName}
          autoComplete="off"
          spellCheck={false}
          required
          limit={ONBOARDING_LIMITS.petName}
          value={petName.value}
          onChange={petName.onChange}
        />
      )}
    </StepFrame>
  );
}

export function HelpStep({ flow }: StepProps) {
  const { draft } = flow.view;
  const copy = struggleCopy(planStruggle(draft.struggles));
  return (
    <StepFrame flow={flow} title={PLAN_TEXTS.title} subtitle={planGuide(copy.planFor, draft.name)}>
      <section className="plan-panel" aria-label={planHeading(draft.name)}>
        <h2 className="plan-heading">{planHeading(draft.name)}</h2>
        <ol className="plan-items">
          {copy.plan.map((item, index) => (
            <li key={item.title} className="plan-item">
              <span className="plan-kicker">{PLAN_TEXTS.kickers[index]}</span>
              <span className="plan-title">{item.title}</span>
              <span className="plan-detail">{item.detail}</span>
            </li>
          ))}
        </ol>
      </section>
    </StepFrame>
  );
}
