// What the onboarding stage draws for a step: the progress pill, the bubble,
// the user's character taking shape (look, pose, pet, name tag), and the
// tools of the character step.

import { parseLook } from "../../../shared/looks/classicLook";
import { AVATAR_COUNT } from "../../../shared/looks/lookData";
import type { PetKind } from "../../../shared/pets";
import type { Look, OnboardingState, OnboardingStep } from "../../../shared/snapshot";
import { ONBOARDING_STEPS, PROGRESS_TOTAL, stepProgress } from "../../onboarding/steps";
import { isPetKind, PET_TEXTS } from "../../onboarding/petChoices";
import { struggleCopy } from "../../onboarding/struggles";
import { asBuilderForm } from "../builder/builderLooks";
import { progressText } from "./stageTexts";

/** How long the character keeps a hand up when the plan for its struggle appears. */
export const NEED_HAND_MS = 1600;

export type StagePose = "working" | "need_hand" | "celebrating";

export type StageFigure = { kind: "look"; look: Look } | { kind: "avatar"; avatarId: number } | { kind: "empty" };

export interface StageDrawing {
  /** The welcome step shows a sample room instead of the user's character. */
  welcome: boolean;
  progress: { step: number; total: number; text: string } | null;
  bubble: string | null;
  figure: StageFigure;
  pose: StagePose;
  pet: { kind: PetKind; label: string; description: string } | null;
  nameTag: { name: string; profession: string | null } | null;
  /** Shuffle and Undo, on the character step. */
  tools: boolean;
  /** Signing in to save the desk. */
  saving: boolean;
}

export interface StageInput {
  view: OnboardingState;
  checkInText: string;
  /** How long the current step has been shown, in milliseconds. */
  stepMs: number;
}

const trimmed = (text: string | null | undefined) => (text ?? "").trim();
const from = (step: OnboardingStep, first: OnboardingStep) =>
  ONBOARDING_STEPS.indexOf(step) >= ONBOARDING_STEPS.indexOf(first);

function figureOf(look: Look | null, avatarId: number | null): StageFigure {
  const parsed = parseLook(look);
  if (parsed) return { kind: "look", look: asBuilderForm(parsed) };
  if (typeof avatarId === "number" && Number.isInteger(avatarId) && avatarId >= 1 && avatarId <= AVATAR_COUNT)
    return { kind: "avatar", avatarId };
  return { kind: "empty" };
}

function poseOf(step: OnboardingStep, busy: boolean, stepMs: number): StagePose {
  if (step === "help" && stepMs < NEED_HAND_MS) return "need_hand";
  if (step === "checkin" && busy) return "celebrating";
  return "working";
}

function bubbleOf({ step, draft }: OnboardingState, checkInText: string): string | null {
  if (step === "checkin") return trimmed(checkInText) || null;
  if (step === "struggle" && draft.struggles.length > 0) return struggleCopy(draft.struggles[0]!).answer;
  return null;
}

export function stageView({ view, checkInText, stepMs }: StageInput): StageDrawing {
  const { step, draft, busy } = view;
  const place = stepProgress(step);
  const pet = from(step, "pet") && !draft.noPet && isPetKind(draft.pet) ? draft.pet : null;
  const name = trimmed(draft.name);
  return {
    welcome: step === "welcome",
    progress: place === null ? null : { step: place, total: PROGRESS_TOTAL, text: progressText(place, PROGRESS_TOTAL) },
    bubble: bubbleOf(view, checkInText),
    figure: figureOf(draft.look, draft.avatarId),
    pose: poseOf(step, busy, stepMs),
    pet: pet && {
      kind: pet,
      label: trimmed(draft.petName) || PET_TEXTS[pet].name,
      description: PET_TEXTS[pet].picture,
    },
    nameTag: name ? { name, profession: trimmed(draft.profession) || null } : null,
    tools: step === "character",
    saving: step === "save",
  };
}
