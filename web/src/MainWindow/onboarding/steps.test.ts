import { describe, expect, it } from "vitest";
import type { OnboardingStep } from "../../shared/snapshot";
import { nextStep, previousStep, PROGRESS_TOTAL, stepProgress } from "./steps";

describe("onboarding steps", () => {
  it.each<[OnboardingStep, OnboardingStep | null, OnboardingStep | null, number | null]>([
    // step, next, back, progress
    ["welcome", "character", null, null],
    ["character", "name", "welcome", 1],
    ["name", "work", "character", 2],
    ["work", "pet", "name", 3],
    ["pet", "struggle", "work", 4],
    ["struggle", "help", "pet", 5],
    ["help", "save", "struggle", 5],
    ["save", "room", "help", 6],
    ["room", "notify", null, 7],
    ["notify", "checkin", null, 8],
    ["checkin", null, null, null],
  ])("%s: next %s, back %s, progress %s", (step, next, back, progress) => {
    expect(nextStep(step)).toBe(next);
    expect(previousStep(step)).toBe(back);
    expect(stepProgress(step)).toBe(progress);
  });

  it("counts progress out of the eight numbered places", () => {
    expect(PROGRESS_TOTAL).toBe(8);
  });
});
