// What the user reads when a decor call fails.

import { failureText, toBackendError } from "../../shared/backendErrors";

const NOT_ALLOWED = "Only people in this room can decorate it.";

/** Machine words of the backend's decor errors, tested in this order. */
export const DECOR_ERROR_TEXTS: readonly (readonly [match: string, text: string])[] = [
  ["decor_full", "This room has 24 things. Remove one first."],
  ["decor_blocked", "That spot is taken by a desk."],
  ["cannot_decorate", NOT_ALLOWED],
  ["not_room_starter", NOT_ALLOWED],
  ["not_in_room", "You're not in this room."],
  ["not_found", "That item is gone. It may have been removed."],
  ["invalid_input", "That can't go there. Try another spot."],
];

export function decorErrorText(failure: unknown): string {
  const message = failureText(failure);
  return DECOR_ERROR_TEXTS.find(([match]) => message.includes(match))?.[1] ?? toBackendError(failure).message;
}
