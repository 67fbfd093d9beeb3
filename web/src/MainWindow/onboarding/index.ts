// Onboarding's content and rules: what the flow, its screens and its stage
// share. Pure, apart from the draft store's use of local storage.

export * from "./steps";
export * from "./draft";
export * from "./petChoices";
export * from "./struggles";
export * from "./roomChoices";
export * from "./professions";
export * from "./stepTexts";
export * from "./flowRules";
export * from "./draftStore";
export type { OnboardingDraft, OnboardingState, OnboardingStep, StruggleKey } from "../../shared/snapshot";
