// The one check of a chat message, used by the composer as the user types
// and by the engine before it sends.

export const MESSAGE_LIMIT = 500;
/** The counter shows once this many characters or fewer remain. */
export const COUNTER_AT = 50;
export const TOO_LONG_TEXT = "That's too long. Keep it to 500 characters or fewer.";

export interface MessageCheck {
  ok: boolean;
  /** The text trimmed: what would be sent. */
  body: string;
  problem: "empty" | "too_long" | null;
  message: string | null;
  /** The limit minus the trimmed length; negative when over. */
  remaining: number;
  showCounter: boolean;
}

/**
 * Lengths are UTF-16 code units, as the text box counts them; an emoji
 * counts twice, so a message that passes is never longer than the backend
 * takes (it counts whole characters).
 */
export function checkMessage(text: string, limit = MESSAGE_LIMIT): MessageCheck {
  const body = text.trim();
  const remaining = limit - body.length;
  const problem = body === "" ? "empty" : remaining < 0 ? "too_long" : null;
  return {
    ok: problem === null,
    body,
    problem,
    message: problem === "too_long" ? TOO_LONG_TEXT : null,
    remaining,
    showCounter: remaining <= COUNTER_AT,
  };
}

export interface ComposerSuggestion {
  label: string;
  draft: string;
}

export const COMPOSER_SUGGESTIONS: readonly ComposerSuggestion[] = [
  { label: "Morning! Today I'm working on…", draft: "Morning! Today I'm working on " },
  { label: "Anyone around later today?", draft: "Anyone around later today?" },
];
