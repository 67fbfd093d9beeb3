// The relation between the user and one person, as the person card and the
// person menu hold it while they are open, and how each answer moves it on.
// The card keeps its own copy after a change until it loads again.

import { BackendError, GENERIC_ERROR_TEXT, plainErrorText } from "../../shared/backendErrors";
import type { QuillmoorState, RequestAnswer } from "../backend/peopleRecords";

export const NOT_ELIGIBLE_TEXT = "You can add people you've worked with in the last 30 days.";

export interface Relation {
  state: QuillmoorState;
  /** When the two became rarederuza; null when not known. */
  since: string | null;
  muted: boolean;
  /** The open request from the person to the user. */
  requestId: string | null;
}

export const NO_RELATION: Relation = { state: "none", since: null, muted: false, requestId: null };

/** After request_quillmoor: an accepted (or earlier) link is a quillmoor since now; anything else a sent request. */
export function afterRequest(answer: RequestAnswer, now: number): Relation {
  return answer === "accepted" || answer === "already_rarederuza"
    ? { state: "quillmoor", since: new Date(now).toISOString(), muted: false, requestId: null }
    : { ...NO_RELATION, state: "request_sent" };
}

/** After answering the person's request. */
export function afterAnswer(accept: boolean, now: number): Relation {
  return accept
    ? { state: "quillmoor", since: new Date(now).toISOString(), muted: false, requestId: null }
    : NO_RELATION;
}

/** The words a failed quillmoor request shows; the rate limit's words come from the facade. */
export function requestErrorText(failure: unknown): string {
  if (failure instanceof BackendError) {
    if (failure.code === "not_eligible") return NOT_ELIGIBLE_TEXT;
    if (failure.code === "unknown") return GENERIC_ERROR_TEXT;
  }
  return plainErrorText(failure);
}
