// Feedback before it leaves: the length limit, the message checks, and the
// length bucket analytics gets instead of the text.

import { FEEDBACK_TEXTS, type FeedbackKind } from "./feedbackTexts";

export const FEEDBACK_LIMIT = 1000;
/** The page runs its close action this long after the thanks show. */
export const PAGE_CLOSE_MS = 1500;
/** The dialog closes itself this long after the thanks show. */
export const DIALOG_CLOSE_MS = 2000;
/** The dialog always tells the backend it was sent from the settings. */
export const DIALOG_SCREEN = "settings";

export type LengthBucket = "short" | "medium" | "long";

export function lengthBucket(length: number): LengthBucket {
  if (length < 100) return "short";
  return length < 500 ? "medium" : "long";
}

/** The error a message would fail with, or null when it may be sent. */
export function feedbackProblem(message: string): string | null {
  if (message.length > FEEDBACK_LIMIT) return FEEDBACK_TEXTS.tooLong;
  if (message.trim() === "") return FEEDBACK_TEXTS.empty;
  return null;
}

export function feedbackKindOr(kind: FeedbackKind | null | undefined): FeedbackKind {
  return kind ?? "bug";
}
