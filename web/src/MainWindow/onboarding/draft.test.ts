import { describe, expect, it } from "vitest";
import type { OnboardingDraft, OnboardingStep } from "../../shared/snapshot";
import { cutText, defaultDraft, firstIncompleteStep, hasDraftContent, resumeStep, stepError } from "./draft";
import { offeredPets } from "./petChoices";

const LOOK = {
  gender: "f",
  hair: "bob",
  hairColour: "black",
  facial: "none",
  accessory: "none",
  skin: "s2",
  outfit: "navy",
} as const;

/** A draft every content step accepts. */
const complete = (over: Partial<OnboardingDraft> = {}): OnboardingDraft => ({
  ...defaultDraft(),
  name: "Maya",
  profession: "Designer",
  look: { ...LOOK },
  petName: "Miso",
  struggles: ["alone"],
  ...over,
});

const FINISH = "Finish this step first.";
const letters = (n: number) => "a".repeat(n);

describe("step completeness", () => {
  it.each<[string, OnboardingStep, Partial<OnboardingDraft>, string | null]>([
    ["a valid look", "character", {}, null],
    ["a built-in avatar instead of a look", "character", { look: null, avatarId: 12 }, null],
    ["an avatar id past the twelve", "character", { look: null, avatarId: 13 }, FINISH],
    ["an avatar id that is no integer", "character", { look: null, avatarId: 1.5 }, FINISH],
    ["a look that is not valid", "character", { look: { ...LOOK, hair: "mohawk" } }, FINISH],
    ["no look and no avatar", "character", { look: null }, FINISH],
    ["a name of 30 characters", "name", { name: letters(30) }, null],
    ["a name of 31 characters", "name", { name: letters(31) }, "That name is too long."],
    ["a name of 30 emoji", "name", { name: "😀".repeat(30) }, null],
    ["a name padded with spaces", "name", { name: `  ${letters(30)}  ` }, null],
    ["a blank name", "name", { name: "   " }, "Add your first name."],
    ["no name", "name", { name: null }, "Add your first name."],
    [
      "a profession with optional lines at their limits",
      "work",
      { workLine: letters(60), askMeAbout: letters(160) },
      null,
    ],
    ["no profession", "work", { profession: "  " }, FINISH],
    ["a profession of 61 characters", "work", { profession: letters(61) }, FINISH],
    ["a work line of 61 characters", "work", { workLine: letters(61) }, FINISH],
    ["an ask-me line of 161 characters", "work", { askMeAbout: letters(161) }, FINISH],
    ["a named cat", "pet", {}, null],
    ["no pet chosen", "pet", { pet: null, petName: null, noPet: true }, null],
    ["an unnamed dog", "pet", { pet: "dog", petName: " " }, "Give your dog a name."],
    ["a pet name of 24 characters", "pet", { petName: letters(24) }, null],
    ["a pet name of 25 characters", "pet", { petName: letters(25) }, "That name is too long."],
    ["a dragon nobody unlocked", "pet", { pet: "dragon" }, FINISH],
    ["no pet and no 'No pet'", "pet", { pet: null }, FINISH],
    ["three struggles", "struggle", { struggles: ["stuck", "meet", "phone"] }, null],
    ["no struggle", "struggle", { struggles: [] }, FINISH],
    ["four struggles", "struggle", { struggles: ["stuck", "meet", "phone", "alone"] }, FINISH],
    ["the same struggle twice", "struggle", { struggles: ["stuck", "stuck"] }, FINISH],
    ["an unknown struggle", "struggle", { struggles: ["bored" as "alone"] }, FINISH],
    ["'other' told in words", "struggle", { struggles: ["other"], struggleOther: "Time zones" }, null],
    ["'other' with an empty explanation", "struggle", { struggles: ["other"], struggleOther: "  " }, FINISH],
    ["'other' explained in 81 characters", "struggle", { struggles: ["other"], struggleOther: letters(81) }, FINISH],
    ["the plan", "help", { name: null, struggles: [] }, null],
    ["the welcome", "welcome", {}, FINISH],
    ["saving", "save", {}, FINISH],
    ["the room", "room", {}, FINISH],
    ["the heads-ups", "notify", {}, FINISH],
    ["the check-in", "checkin", {}, FINISH],
  ])("%s (%s)", (_name, step, over, error) => {
    expect(stepError(step, complete(over))).toBe(error);
  });

  it("accepts the dragon once it is unlocked", () => {
    expect(stepError("pet", complete({ pet: "dragon", petName: "Ember" }), offeredPets(["dragon"]))).toBeNull();
  });
});

describe("where a resumed onboarding goes", () => {
  it.each<[string, OnboardingDraft, OnboardingStep | null, OnboardingStep]>([
    ["a fresh draft", defaultDraft(), "character", "character"],
    ["a draft with a look only", { ...defaultDraft(), avatarId: 3 }, "name", "name"],
    ["a draft missing its pet's name", complete({ petName: null }), "pet", "pet"],
    ["the first of several gaps", complete({ profession: null, struggles: [] }), "work", "work"],
    ["a complete draft not yet saved", complete(), null, "save"],
    ["a complete, saved draft", complete({ saved: true }), null, "room"],
  ])("%s", (_name, draft, incomplete, resume) => {
    expect(firstIncompleteStep(draft)).toBe(incomplete);
    expect(resumeStep(draft)).toBe(resume);
  });
});

describe("draft texts", () => {
  it.each([
    ["  a booking app  ", 60, "a booking app"],
    [`${letters(59)} b`, 60, letters(59)],
    ["   ", 60, null],
    [null, 60, null],
    // an emoji is one character: the cut never leaves half of one
    [`${letters(59)}😀😀`, 60, `${letters(59)}😀`],
  ])("cutText(%j, %s)", (text, max, cut) => expect(cutText(text, max)).toBe(cut));

  it("counts only what the user typed or chose as content", () => {
    expect(hasDraftContent(defaultDraft())).toBe(false);
    expect(hasDraftContent({ ...defaultDraft(), name: "  " })).toBe(false);
    expect(hasDraftContent({ ...defaultDraft(), pet: "dog", noPet: true })).toBe(false);
    expect(hasDraftContent({ ...defaultDraft(), struggles: ["phone"] })).toBe(true);
    expect(hasDraftContent({ ...defaultDraft(), avatarId: 4 })).toBe(true);
    expect(hasDraftContent({ ...defaultDraft(), petName: "Miso" })).toBe(true);
  });

  it("gives every caller a draft of its own", () => {
    const first = defaultDraft();
    first.struggles.push("alone");
    expect(defaultDraft().struggles).toEqual([]);
  });
});
