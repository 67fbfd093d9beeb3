// The onboarding draft kept in local storage, so that what a new user typed
// before signing in survives the sign-in and a restart of the program.

import { parseLook } from "../../shared/looks/classicLook";
import type { OnboardingDraft, OnboardingStep } from "../../shared/snapshot";
import { pageStorage, storageSlot, type KeyStorage } from "../../shared/storageSlot";
import { readStoredLook } from "../engine/lookStore";
import { isPetKind } from "./petChoices";
import { isOnboardingStep } from "./steps";
import { isStruggleKey } from "./struggles";

export const ONBOARDING_DRAFT_KEY = "rarederuza.onboardingDraft";

export interface StoredDraft {
  /** Null for a draft made before signing in. */
  userId: string | null;
  draft: OnboardingDraft;
  /** Where the user was, to resume there. */
  step?: OnboardingStep;
  /** The steps already shown, so each is reported once; absent when none. */
  viewed?: OnboardingStep[];
}

type Fields = Record<string, unknown>;

const isObject = (value: unknown): value is Fields =>
  value !== null && typeof value === "object" && !Array.isArray(value);

const keptText = (value: unknown): string | null => (typeof value === "string" && value.trim() !== "" ? value : null);

// Older builds kept the look in the short text form the look store still reads.
const storedLook = (value: unknown) => (typeof value === "string" ? readStoredLook(value) : parseLook(value));

function readDraft(fields: Fields): OnboardingDraft {
  const noPet = fields.noPet === true;
  const struggles = Array.isArray(fields.struggles) ? fields.struggles.filter(isStruggleKey) : [];
  return {
    name: keptText(fields.name),
    profession: keptText(fields.profession),
    workLine: keptText(fields.workLine),
    askMeAbout: keptText(fields.askMeAbout),
    struggles,
    struggleOther: keptText(fields.struggleOther),
    avatarId: Number.isInteger(fields.avatarId) ? (fields.avatarId as number) : null,
    look: storedLook(fields.look),
    pet: noPet ? null : isPetKind(fields.pet) ? fields.pet : "cat",
    petName: noPet ? null : keptText(fields.petName),
    noPet,
    saved: fields.saved === true,
    signUpTracked: fields.signUpTracked === true,
  };
}

/** A stored text as a draft record; anything unreadable is no draft. */
export function readStoredDraft(text: string | null): StoredDraft | null {
  if (text === null) return null;
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isObject(stored)) return null;
  const { userId, draft, step, viewed } = stored;
  if (userId !== null && typeof userId !== "string") return null;
  if (!isObject(draft)) return null;
  const entry: StoredDraft = { userId, draft: readDraft(draft) };
  if (isOnboardingStep(step)) entry.step = step;
  const viewedSteps = Array.isArray(viewed) ? viewed.filter(isOnboardingStep) : [];
  if (viewedSteps.length > 0) entry.viewed = viewedSteps;
  return entry;
}

export function storedDraftText(entry: StoredDraft): string {
  const { userId, draft, step, viewed } = entry;
  return JSON.stringify({
    userId,
    draft,
    ...(step ? { step } : {}),
    ...(viewed && viewed.length > 0 ? { viewed } : {}),
  });
}

export interface DraftStore {
  read(): StoredDraft | null;
  write(entry: StoredDraft): void;
  clear(): void;
}

/** Local storage when it works; a copy in memory for this page when it does not. */
export function createDraftStore(storage: () => KeyStorage | null = pageStorage): DraftStore {
  const slot = storageSlot(ONBOARDING_DRAFT_KEY, storage);
  return {
    read: () => readStoredDraft(slot.get()),
    write: (entry) => slot.set(storedDraftText(entry)),
    clear: () => slot.set(null),
  };
}
