// The onboarding draft: its starting values, its limits, and whether each
// step's part of it is complete enough to go on.

import { parseLook } from "../../shared/looks/classicLook";
import { AVATAR_COUNT } from "../../shared/looks/lookData";
import type { PetKind } from "../../shared/pets";
import type { OnboardingDraft, OnboardingStep } from "../../shared/snapshot";
import { offeredPets, PET_TEXTS } from "./petChoices";
import { CONTENT_STEPS, type ContentStep } from "./steps";
import { isStruggleKey, MAX_STRUGGLES } from "./struggles";

/** Limits in characters (code points), counted on trimmed texts. */
export const ONBOARDING_LIMITS = {
  name: 30,
  profession: 60,
  workLine: 60,
  askMeAbout: 160,
  petName: 24,
  struggleOther: 80,
  /** A room's name after cleaning; its field accepts more so that pasted names can be cleaned. */
  roomName: 40,
  roomNameField: 60,
  checkIn: 80,
  inviteCodeField: 12,
} as const;

export const DRAFT_TEXTS = {
  finishStep: "Finish this step first.",
  nameMissing: "Add your first name.",
  nameTooLong: "That name is too long.",
  petUnnamed: (pet: PetKind) => `Give your ${PET_TEXTS[pet].name.toLowerCase()} a name.`,
} as const;

export function defaultDraft(): OnboardingDraft {
  return {
    name: null,
    profession: null,
    workLine: null,
    askMeAbout: null,
    struggles: [],
    struggleOther: null,
    avatarId: null,
    look: null,
    pet: "cat",
    petName: null,
    noPet: false,
    saved: false,
    signUpTracked: false,
  };
}

/** Length in code points, so a name of emoji is not counted twice over. */
export function textLength(text: string): number {
  return [...text].length;
}

const trimmed = (text: string | null | undefined): string => (text ?? "").trim();

/**
 * Trims, keeps at most `max` code points and trims again; empty gives null.
 * Cutting by code points never leaves half a character behind.
 */
export function cutText(text: string | null | undefined, max: number): string | null {
  const cut = [...trimmed(text)].slice(0, max).join("").trim();
  return cut ? cut : null;
}

function characterError(draft: OnboardingDraft): string | null {
  if (parseLook(draft.look) !== null) return null;
  const id = draft.avatarId;
  return typeof id === "number" && Number.isInteger(id) && id >= 1 && id <= AVATAR_COUNT
    ? null
    : DRAFT_TEXTS.finishStep;
}

function nameError(draft: OnboardingDraft): string | null {
  const length = textLength(trimmed(draft.name));
  if (length === 0) return DRAFT_TEXTS.nameMissing;
  return length > ONBOARDING_LIMITS.name ? DRAFT_TEXTS.nameTooLong : null;
}

function workError(draft: OnboardingDraft): string | null {
  const profession = textLength(trimmed(draft.profession));
  const fits =
    profession >= 1 &&
    profession <= ONBOARDING_LIMITS.profession &&
    textLength(trimmed(draft.workLine)) <= ONBOARDING_LIMITS.workLine &&
    textLength(trimmed(draft.askMeAbout)) <= ONBOARDING_LIMITS.askMeAbout;
  return fits ? null : DRAFT_TEXTS.finishStep;
}

function petError(draft: OnboardingDraft, offered: readonly PetKind[]): string | null {
  if (draft.noPet) return null;
  const pet = draft.pet;
  if (pet === null || !offered.includes(pet)) return DRAFT_TEXTS.finishStep;
  const length = textLength(trimmed(draft.petName));
  if (length > ONBOARDING_LIMITS.petName) return DRAFT_TEXTS.nameTooLong;
  return length === 0 ? DRAFT_TEXTS.petUnnamed(pet) : null;
}

function struggleError(draft: OnboardingDraft): string | null {
  const chosen = draft.struggles;
  const fits =
    chosen.length >= 1 &&
    chosen.length <= MAX_STRUGGLES &&
    new Set(chosen).size === chosen.length &&
    chosen.every(isStruggleKey);
  if (!fits) return DRAFT_TEXTS.finishStep;
  if (!chosen.includes("other")) return null;
  const other = textLength(trimmed(draft.struggleOther));
  return other >= 1 && other <= ONBOARDING_LIMITS.struggleOther ? null : DRAFT_TEXTS.finishStep;
}

/**
 * What stops the user leaving `step` with this draft, or null when nothing
 * does. Only the form steps and "help" ever pass; the others are not filled in.
 */
export function stepError(
  step: OnboardingStep,
  draft: OnboardingDraft,
  offered: readonly PetKind[] = offeredPets(),
): string | null {
  switch (step) {
    case "character":
      return characterError(draft);
    case "name":
      return nameError(draft);
    case "work":
      return workError(draft);
    case "pet":
      return petError(draft, offered);
    case "struggle":
      return struggleError(draft);
    case "help":
      return null;
    default:
      return DRAFT_TEXTS.finishStep;
  }
}

export function firstIncompleteStep(
  draft: OnboardingDraft,
  offered: readonly PetKind[] = offeredPets(),
): ContentStep | null {
  return CONTENT_STEPS.find((step) => stepError(step, draft, offered) !== null) ?? null;
}

/** Where a resumed onboarding goes: the first incomplete form, else the room once saved, else saving. */
export function resumeStep(draft: OnboardingDraft, offered: readonly PetKind[] = offeredPets()): OnboardingStep {
  return firstIncompleteStep(draft, offered) ?? (draft.saved ? "room" : "save");
}

/** Whether the user has typed or chosen anything worth keeping. */
export function hasDraftContent(draft: OnboardingDraft): boolean {
  return (
    trimmed(draft.name) !== "" ||
    trimmed(draft.profession) !== "" ||
    draft.struggles.length > 0 ||
    draft.avatarId !== null ||
    trimmed(draft.petName) !== ""
  );
}
