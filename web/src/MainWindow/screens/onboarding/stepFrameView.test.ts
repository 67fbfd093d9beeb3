import { describe, expect, it } from "vitest";
import { classicFromBuilder } from "../../../shared/looks/classicLook";
import type { OnboardingDraft, OnboardingState, OnboardingStep } from "../../../shared/snapshot";
import { defaultDraft } from "../../onboarding";
import { stepFrameView, type FrameAction } from "./stepFrameView";

const LOOK = classicFromBuilder({ style: "f-bob", skin: "tan", hair: "brown", eye: "brown" });
const COMPLETE: Partial<OnboardingDraft> = {
  look: LOOK,
  name: "Ada",
  profession: "Designer",
  pet: "dog",
  petName: "Biscuit",
  struggles: ["stuck", "alone"],
};

function view(step: OnboardingStep, draft: Partial<OnboardingDraft> = {}, busy = false): OnboardingState {
  return { step, draft: { ...defaultDraft(), ...draft }, busy, error: "Something went wrong. Try again." };
}

const ACTION: FrameAction = { label: "Sit down", run: () => {} };

describe("the step frame", () => {
  // [step, draft, signed in, action, back, primary "label/enabled" or null, hint, start over]
  const cases: [
    string,
    OnboardingState,
    boolean,
    FrameAction | null | undefined,
    boolean,
    string | null,
    string | null,
    boolean,
  ][] = [
    ["welcome: no Back, no default button, no start over", view("welcome"), false, undefined, false, null, null, false],
    [
      "character without a look",
      view("character"),
      false,
      undefined,
      true,
      "Next/off",
      "Pick a character to continue.",
      false,
    ],
    ["character with a look", view("character", { look: LOOK }), false, undefined, true, "Next/on", null, false],
    [
      "character after sign-in: no way back to the welcome",
      view("character", { look: LOOK }),
      true,
      undefined,
      false,
      "Next/on",
      null,
      false,
    ],
    ["name, empty", view("name", { look: LOOK }), false, undefined, true, "Next/off", "Add your first name.", false],
    ["name given: the draft has content", view("name", { name: "Ada" }), false, undefined, true, "Next/on", null, true],
    [
      "name given, signed in: no start over",
      view("name", { name: "Ada" }),
      true,
      undefined,
      true,
      "Next/on",
      null,
      false,
    ],
    [
      "work without a profession",
      view("work", { name: "Ada" }),
      false,
      undefined,
      true,
      "Next/off",
      "Pick a profession, or tap Other to type your own.",
      true,
    ],
    [
      "pet without a name",
      view("pet", { pet: "dog" }),
      false,
      undefined,
      true,
      "Next/off",
      "Give your dog a name.",
      false,
    ],
    ["pet named", view("pet", { petName: "Miso" }), false, undefined, true, "Next/on", null, true],
    [
      "struggle without a choice",
      view("struggle", { name: "Ada" }),
      false,
      undefined,
      true,
      "Next/off",
      "Pick at least one thing to continue.",
      true,
    ],
    ["help: the plan's own words", view("help", COMPLETE), false, undefined, true, "Let's do it/on", null, true],
    [
      "help while busy: disabled, no hint",
      view("help", COMPLETE, true),
      false,
      undefined,
      true,
      "Let's do it/off",
      null,
      true,
    ],
    ["save before sign-in: the sign-in form instead", view("save", COMPLETE), false, null, true, null, null, true],
    ["save after sign-in: no Back", view("save", COMPLETE), true, null, false, null, null, false],
    ["room: no Back, the cards instead", view("room", COMPLETE), true, null, false, null, null, false],
    [
      "notify: its own action",
      view("notify", COMPLETE),
      true,
      { ...ACTION, label: "Continue" },
      false,
      "Continue/on",
      null,
      false,
    ],
    [
      "checkin, empty",
      view("checkin", COMPLETE),
      true,
      { ...ACTION, disabled: true },
      false,
      "Sit down/off",
      "Type what you are working on.",
      false,
    ],
    ["checkin, sitting down", view("checkin", COMPLETE, true), true, { ...ACTION }, false, "Sit down/off", null, false],
  ];

  it.each(cases)("%s", (_, state, signedIn, action, back, primary, hint, startOver) => {
    const drawing = stepFrameView({ view: state, signedIn, action, hint: "Type what you are working on." });
    expect({
      back: drawing.back,
      primary: drawing.primary && `${drawing.primary.label}/${drawing.primary.disabled ? "off" : "on"}`,
      hint: drawing.hint,
      startOver: drawing.startOver,
    }).toEqual({ back, primary, hint, startOver });
  });

  it("shows the view's error at the foot, except on save where the sign-in form shows it", () => {
    expect(stepFrameView({ view: view("name"), signedIn: false }).error).toBe("Something went wrong. Try again.");
    expect(stepFrameView({ view: view("save"), signedIn: false, action: null }).error).toBeNull();
  });

  it("marks the busy button, and a step's own busy action, as busy", () => {
    expect(stepFrameView({ view: view("help", COMPLETE, true), signedIn: false }).primary?.busy).toBe(true);
    const asking = stepFrameView({ view: view("notify"), signedIn: true, action: { ...ACTION, busy: true } });
    expect(asking.primary).toMatchObject({ busy: true, disabled: true });
  });
});
