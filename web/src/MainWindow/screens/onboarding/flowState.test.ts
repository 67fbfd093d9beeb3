import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { AppCommand, OnboardingState, OnboardingStep } from "../../../shared/snapshot";
import { defaultDraft } from "../../onboarding";
import { stepDirection, useDraftEdits, useStepDirection } from "./flowState";

const view = (step: OnboardingStep, name: string | null = null): OnboardingState => ({
  step,
  draft: { ...defaultDraft(), name },
  busy: false,
  error: null,
});

describe("the flow's direction", () => {
  it.each<[OnboardingStep, OnboardingStep, 1 | -1]>([
    ["welcome", "character", 1],
    ["name", "character", -1],
    ["save", "name", -1],
    ["work", "work", 1],
    ["struggle", "welcome", -1],
  ])("%s to %s", (from, to, want) => {
    expect(stepDirection(from, to)).toBe(want);
  });

  it("follows each change of step", () => {
    const { result, rerender } = renderHook(({ step }) => useStepDirection(step), {
      initialProps: { step: "name" as OnboardingStep },
    });
    expect(result.current).toBe(1);
    rerender({ step: "character" });
    expect(result.current).toBe(-1);
    rerender({ step: "character" });
    expect(result.current).toBe(-1);
    rerender({ step: "name" });
    expect(result.current).toBe(1);
  });
});

describe("the draft as this window edited it", () => {
  it("stands over the engine's lagging copy until the step changes", () => {
    const send = vi.fn<(command: AppCommand) => void>();
    const { result, rerender } = renderHook(({ state }) => useDraftEdits(state, send), {
      initialProps: { state: view("name") },
    });
    act(() => result.current.set({ name: "A" }));
    act(() => result.current.set({ name: "Ad" }));
    expect(send.mock.calls.map(([c]) => c)).toEqual([
      { type: "onboarding_set", patch: { name: "A" } },
      { type: "onboarding_set", patch: { name: "Ad" } },
    ]);
    expect(result.current.draft?.name).toBe("Ad");
    // The engine's copy of the first keystroke arrives late: the last edit still stands.
    rerender({ state: view("name", "A") });
    expect(result.current.draft?.name).toBe("Ad");
    // On a new step the engine's draft is the one shown.
    rerender({ state: view("work", "Ad") });
    expect(result.current.draft?.name).toBe("Ad");
    rerender({ state: view("work", "Zed") });
    expect(result.current.draft?.name).toBe("Zed");
  });
});
