// Friend-invite failures keep their own codes: the offering and answering
// screens tell "this link is gone" apart from "you are offline", which the
// general backend mapping folds together.

import { failureText } from "../../shared/backendErrors";

export type PersonInviteErrorCode =
  | "feature_off"
  | "invite_not_found"
  | "invite_expired"
  | "invite_used_up"
  | "invite_off"
  | "own_invite"
  | "rate_limited"
  | "invalid_input"
  | "not_in_crew"
  | "not_authenticated"
  | "invite_code_taken"
  | "ranges_passed"
  | "not_found"
  | "network"
  | "unknown";

const GONE = "This invite is no longer available. Ask the sender for a new link.";

export const PERSON_INVITE_TEXTS: Readonly<Record<PersonInviteErrorCode, string>> = {
  feature_off: "Friend invites are not available yet.",
  invite_not_found: GONE,
  invite_expired: GONE,
  invite_used_up: GONE,
  invite_off: GONE,
  own_invite: "This is your own invite. Send it to a friend.",
  rate_limited: "Too many tries. Wait a moment and try again.",
  invalid_input: "That did not work. Check the times and note, then try again.",
  not_in_crew: "You're not in this room.",
  not_authenticated: "Sign in to do that.",
  invite_code_taken: "Could not make the link. Try again.",
  ranges_passed: "Those times have passed. Paint some new free time.",
  not_found: "That's gone or isn't open to you anymore.",
  network: "No connection right now. Try again.",
  unknown: "Something went wrong. Try again.",
};

export class PersonInviteError extends Error {
  override readonly name = "PersonInviteError";
  constructor(
    readonly code: PersonInviteErrorCode,
    readonly detail: string | null = null,
  ) {
    super(PERSON_INVITE_TEXTS[code]);
  }
}

// Searched in this order; the first word found wins.
const WORDS: readonly PersonInviteErrorCode[] = [
  "feature_off",
  "invite_not_found",
  "invite_expired",
  "invite_used_up",
  "invite_off",
  "own_invite",
  "rate_limited",
  "invalid_input",
  "not_in_crew",
  "not_authenticated",
  "invite_code_taken",
];

const STANDALONE_NOT_FOUND = /(?<![A-Za-z_])not_found(?![A-Za-z_])/;
const NETWORK = /fetch|network|failed to|load failed/i;

function detailsOf(failure: unknown): string | null {
  if (!failure || typeof failure !== "object") return null;
  const details = (failure as Record<string, unknown>).details;
  return typeof details === "string" && details.trim() !== "" ? details : null;
}

export function toPersonInviteError(failure: unknown): PersonInviteError {
  if (failure instanceof PersonInviteError) return failure;
  const text = failureText(failure);
  for (const word of WORDS) {
    if (text.includes(word)) return new PersonInviteError(word, detailsOf(failure));
  }
  if (STANDALONE_NOT_FOUND.test(text)) return new PersonInviteError("not_found");
  if (NETWORK.test(text)) return new PersonInviteError("network");
  return new PersonInviteError("unknown");
}
