// The work step: a profession found as it is typed, picked from chips, or
// written in the user's own words, and two optional lines about the work.

import { useRef, useState } from "react";
import { Chip } from "../../../../ui/Pill";
import { TextField } from "../../../../ui/Field";
import { ONBOARDING_LIMITS, STEP_TEXTS } from "../../../onboarding";
import { FORM_TEXTS } from "../onboardingTexts";
import { StepFrame } from "../StepFrame";
import { capText, useDraftText, type StepProps } from "./stepProps";
import { professionFor, searchFor, workView, type WorkSearch } from "./workView";
import "./steps.css";

export function WorkStep({ flow, set }: StepProps) {
  const T = STEP_TEXTS.work;
  const { draft } = flow.view;
  const [search, setSearch] = useState<WorkSearch>(() => searchFor(draft.profession));
  const workLine = useDraftText(set, "workLine", draft, ONBOARDING_LIMITS.workLine);
  const askMeAbout = useDraftText(set, "askMeAbout", draft, ONBOARDING_LIMITS.askMeAbout);
  const field = useRef<HTMLInputElement>(null);
  const drawing = workView(search, draft.profession, T.otherHint);

  const searchAs = (next: WorkSearch) => {
    setSearch(next);
    set({ profession: professionFor(next) });
  };
  const pick = (profession: string) => searchAs({ text: profession, other: false });
  const chips = (list: { label: string; pressed: boolean }[]) =>
    list.map((chip) => (
      <Chip key={chip.label} selected={chip.pressed} onClick={() => pick(chip.label)}>
        {chip.label}
      </Chip>
    ));

  return (
    <StepFrame flow={flow} title={T.title} subtitle={T.subtitle}>
      <TextField
        ref={field}
        label={T.searchLabel}
        placeholder={T.searchPlaceholder}
        hint={drawing.hint ?? undefined}
        autoFocus
        autoComplete="organization-title"
        spellCheck={false}
        limit={ONBOARDING_LIMITS.profession}
        value={search.text}
        onChange={(event) => searchAs({ ...search, text: capText(event.target.value, ONBOARDING_LIMITS.profession) })}
      />
      {drawing.matches && drawing.matches.length > 0 && (
        <div className="work-chips-block">
          <h2 className="work-chips-heading">{T.matches}</h2>
          <div className="work-chips" role="group" aria-label={T.matchesGroup}>
            {chips(drawing.matches)}
          </div>
        </div>
      )}
      <div className="work-chips-block">
        <h2 className="work-chips-heading">{T.popular}</h2>
        <div className="work-chips" role="group" aria-label={T.popular}>
          {chips(drawing.popular)}
          <Chip
            selected={drawing.otherPressed}
            onClick={() => {
              searchAs({ text: "", other: true });
              field.current?.focus();
            }}
          >
            {FORM_TEXTS.work.addOther}
          </Chip>
        </div>
      </div>
      <TextField
        label={T.lineLabel}
        placeholder={T.linePlaceholder}
        limit={ONBOARDING_LIMITS.workLine}
        value={workLine.value}
        onChange={workLine.onChange}
      />
      <TextField
        label={T.askLabel}
        placeholder={T.askPlaceholder}
        limit={ONBOARDING_LIMITS.askMeAbout}
        value={askMeAbout.value}
        onChange={askMeAbout.onChange}
      />
      {drawing.seenAs && <p className="work-seen-as">{drawing.seenAs}</p>}
    </StepFrame>
  );
}
