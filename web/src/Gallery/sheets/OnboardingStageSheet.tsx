import type { ReactNode } from "react";
import { classicFromBuilder } from "../../shared/looks/classicLook";
import type { OnboardingDraft, OnboardingState, OnboardingStep } from "../../shared/snapshot";
import { defaultDraft } from "../../MainWindow/onboarding/draft";
import { OnboardingStage } from "../../MainWindow/screens/onboarding/OnboardingStage";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";

/** About the size the stage has beside a step in the onboarding window. */
export const STAGE_BOX = { width: 380, height: 540 } as const;

export function StageBox({ children }: { children: ReactNode }) {
  return <div style={{ ...STAGE_BOX, flex: "none" }}>{children}</div>;
}

const ADA: Partial<OnboardingDraft> = {
  name: "Ada",
  profession: "Designer",
  look: classicFromBuilder({ style: "f-wavy", skin: "brown", hair: "black", eye: "green" }),
  pet: "cat",
  petName: "Miso",
};

export function stageState(step: OnboardingStep, draft: Partial<OnboardingDraft> = {}, busy = false): OnboardingState {
  return { step, draft: { ...defaultDraft(), ...draft }, busy, error: null };
}

const STATES: ReadonlyArray<{ label: string; view: OnboardingState; theme?: string; checkIn?: string }> = [
  { label: "Welcome: a sample room", view: stageState("welcome") },
  { label: "Name: an empty desk", view: stageState("name", { name: "Ada" }) },
  {
    label: "Struggle: bubble, pet and name tag",
    view: stageState("struggle", { ...ADA, struggles: ["alone", "stuck"] }),
    theme: "tatami",
  },
  { label: "Work: a built-in avatar", view: stageState("work", { name: "Sam", avatarId: 4 }), theme: "sky_cafe" },
  { label: "Save: saving the desk", view: stageState("save", ADA) },
  {
    label: "Room: the scene being chosen, a pet without a name",
    view: stageState("room", { ...ADA, pet: "dog", petName: null }),
    theme: "neon_city",
  },
  {
    label: "Check-in, sitting down",
    view: stageState("checkin", ADA, true),
    theme: "snowy_cabin",
    checkIn: "Pricing page copy for the launch",
  },
];

export function OnboardingStageSheet() {
  return (
    <Sheet
      id="onboarding-stage"
      title="Onboarding stage"
      intro="Beside every onboarding step: the room behind, and the new user's desk taking shape step by step."
    >
      <Group title="Steps">
        <Specimens columns={2}>
          {STATES.map(({ label, view, theme = "greenhouse", checkIn = "" }) => (
            <Specimen key={label} label={label}>
              <StageBox>
                <OnboardingStage view={view} theme={theme} checkInText={checkIn} />
              </StageBox>
            </Specimen>
          ))}
        </Specimens>
      </Group>
    </Sheet>
  );
}
