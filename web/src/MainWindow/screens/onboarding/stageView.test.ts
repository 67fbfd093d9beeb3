import { describe, expect, it } from "vitest";
import { classicFromBuilder } from "../../../shared/looks/classicLook";
import { DEFAULT_LOOK } from "../../../shared/looks/lookData";
import type { OnboardingDraft, OnboardingStep } from "../../../shared/snapshot";
import { defaultDraft } from "../../onboarding/draft";
import { NEED_HAND_MS, stageView, type StageDrawing } from "./stageView";

function draw(
  step: OnboardingStep,
  draft: Partial<OnboardingDraft> = {},
  { busy = false, checkInText = "", stepMs = 10_000 } = {},
): StageDrawing {
  return stageView({ view: { step, draft: { ...defaultDraft(), ...draft }, busy, error: null }, checkInText, stepMs });
}

describe("the stage's progress, bubble and pose", () => {
  it.each<[string, StageDrawing["progress"]]>([
    ["welcome", null],
    ["character", { step: 1, total: 8, text: "Step 1 of 8" }],
    ["help", { step: 5, total: 8, text: "Step 5 of 8" }],
    ["notify", { step: 8, total: 8, text: "Step 8 of 8" }],
    ["checkin", null],
  ])("%s shows the progress %j", (step, progress) => {
    expect(draw(step as OnboardingStep).progress).toEqual(progress);
  });

  it.each([
    ["the typed check-in on check-in", draw("checkin", {}, { checkInText: "  Launch page  " }), "Launch page"],
    ["nothing before anything is typed", draw("checkin", {}, { checkInText: "   " }), null],
    ["the first struggle's answer", draw("struggle", { struggles: ["stuck", "alone"] }), "Stuck, with no one to ask"],
    ["nothing before a struggle is chosen", draw("struggle"), null],
    ["no struggle outside its step", draw("help", { struggles: ["alone"] }), null],
  ])("the bubble shows %s", (_case, drawing, bubble) => {
    expect(drawing.bubble).toBe(bubble);
  });

  it.each([
    ["a hand up as the plan appears", draw("help", {}, { stepMs: 0 }), "need_hand"],
    ["still up just before it is due down", draw("help", {}, { stepMs: NEED_HAND_MS - 1 }), "need_hand"],
    ["down after 1.6 s", draw("help", {}, { stepMs: NEED_HAND_MS }), "working"],
    ["celebrating while sitting down", draw("checkin", {}, { busy: true }), "celebrating"],
    ["working at check-in until then", draw("checkin"), "working"],
    ["working elsewhere, busy or not", draw("save", {}, { busy: true, stepMs: 0 }), "working"],
  ])("the pose is %s", (_case, drawing, pose) => {
    expect(drawing.pose).toBe(pose);
  });
});

describe("the user's desk", () => {
  const builder = { style: "f-bob", skin: "deep", hair: "black", eye: "green" };

  it.each([
    ["the draft's look", { look: classicFromBuilder(builder), avatarId: 3 }, "look"],
    ["a catalogue look, in the builder's form", { look: DEFAULT_LOOK }, "look"],
    [
      "the avatar when there is no valid look",
      { look: { ...DEFAULT_LOOK, gender: "x" } as never, avatarId: 4 },
      "avatar",
    ],
    ["an empty desk for an avatar id out of range", { avatarId: 13 }, "empty"],
    ["an empty desk with nothing chosen", {}, "empty"],
  ])("draws %s", (_case, draft, kind) => {
    const figure = draw("name", draft).figure;
    expect(figure.kind).toBe(kind);
    if (figure.kind === "look") expect(figure.look.builder).toBeTruthy();
  });

  it.each([
    ["no pet before its step", draw("work", { pet: "cat", petName: "Miso" }).pet, null],
    ["the kind's name until it is named", draw("pet").pet?.label, "Cat"],
    ["the pet's name", draw("room", { pet: "hamster", petName: " Nugget " }).pet?.label, "Nugget"],
    ["no pet for No pet", draw("struggle", { pet: null, noPet: true }).pet, null],
  ])("shows %s", (_case, value, expected) => {
    expect(value).toEqual(expected);
  });

  it("tags the desk once the name is not blank, with the profession under it", () => {
    expect(draw("name", { name: "   " }).nameTag).toBeNull();
    expect(draw("work", { name: " Ada ", profession: "Designer" }).nameTag).toEqual({
      name: "Ada",
      profession: "Designer",
    });
  });

  it("offers the tools on the character step and saves on the save step, and shows a sample room on welcome", () => {
    const steps: OnboardingStep[] = ["welcome", "character", "save", "room"];
    expect(steps.map((step) => [draw(step).welcome, draw(step).tools, draw(step).saving])).toEqual([
      [true, false, false],
      [false, true, false],
      [false, false, true],
      [false, false, false],
    ]);
  });
});
