// The order of the onboarding steps, where Back may go, and the progress the
// step frame shows.

import type { OnboardingStep } from "../../shared/snapshot";

export const ONBOARDING_STEPS = [
  "welcome",
  "character",
  "name",
  "work",
  "pet",
  "struggle",
  "help",
  "save",
  "room",
  "notify",
  "checkin",
] as const satisfies readonly OnboardingStep[];

// A step added to the type but not to the order would never be reached.
type UnorderedStep = Exclude<OnboardingStep, (typeof ONBOARDING_STEPS)[number]>;
const everyStepOrdered: [UnorderedStep] extends [never] ? true : never = true;
void everyStepOrdered;

/** The steps whose form must be complete before the profile is saved, in the order they are checked. */
export const CONTENT_STEPS = [
  "character",
  "name",
  "work",
  "pet",
  "struggle",
] as const satisfies readonly OnboardingStep[];
export type ContentStep = (typeof CONTENT_STEPS)[number];

/** Past these the user has joined, started or skipped a room, or is about to sit down: nothing to go back to. */
const NO_WAY_BACK: ReadonlySet<OnboardingStep> = new Set(["welcome", "room", "notify", "checkin"]);

export const PROGRESS_TOTAL = 8;

// "help" explains the struggle just chosen, so it shares that step's place.
const PROGRESS: { readonly [S in OnboardingStep]: number | null } = {
  welcome: null,
  character: 1,
  name: 2,
  work: 3,
  pet: 4,
  struggle: 5,
  help: 5,
  save: 6,
  room: 7,
  notify: 8,
  checkin: null,
};

export function isOnboardingStep(value: unknown): value is OnboardingStep {
  return (ONBOARDING_STEPS as readonly unknown[]).includes(value);
}

export function isContentStep(step: OnboardingStep): step is ContentStep {
  return (CONTENT_STEPS as readonly OnboardingStep[]).includes(step);
}

export function nextStep(step: OnboardingStep): OnboardingStep | null {
  return ONBOARDING_STEPS[ONBOARDING_STEPS.indexOf(step) + 1] ?? null;
}

export function previousStep(step: OnboardingStep): OnboardingStep | null {
  if (NO_WAY_BACK.has(step)) return null;
  return ONBOARDING_STEPS[ONBOARDING_STEPS.indexOf(step) - 1] ?? null;
}

/** The step's place out of `PROGRESS_TOTAL`; none on the welcome and check-in steps. */
export function stepProgress(step: OnboardingStep): number | null {
  return PROGRESS[step];
}
