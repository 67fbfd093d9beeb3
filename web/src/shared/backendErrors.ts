// One error type for every backend failure, with a short code the program
// branches on and a sentence the user can read. Every window maps failures
// the same way, so a code means the same thing in the overlay as in the main
// window.

export const GENERIC_ERROR_TEXT = "Something went wrong. Try again.";

export type BackendErrorCode =
  | "not_in_crew"
  | "not_onboarded"
  | "invite_not_found"
  | "invite_expired"
  | "invite_used_up"
  | "invite_off"
  | "already_in_room"
  | "crew_limit"
  | "not_public"
  | "request_pending"
  | "house_room"
  | "session_not_found"
  | "unknown_topic"
  | "desks_full"
  | "no_check_in_today"
  | "invalid_input"
  | "blocked_words"
  | "rate_limited"
  | "crew_changed"
  | "not_seated"
  | "not_eligible"
  | "thread_not_found"
  | "cannot_target_self"
  | "not_room_starter"
  | "account_gone"
  | "session_ended"
  | "not_found"
  | "session_expired"
  | "identity_taken"
  | "linking_disabled"
  | "network"
  | "not_signed_in"
  | "unknown";

export class BackendError extends Error {
  override readonly name = "BackendError";
  /** Modules with codes of their own add them to `BackendErrorCode`. */
  readonly code: BackendErrorCode;

  constructor(code: BackendErrorCode, message: string) {
    super(message);
    this.code = code;
  }
}

const NO_LONGER_WORKS = "That code doesn't work anymore. Ask whoever invited you for a new one.";
const TEXT_NOT_ALLOWED = "That text is not allowed. Try different words.";

/** Machine words the backend puts in its errors, tested in this order. */
const WORD_ROWS: readonly (readonly [match: string, code: BackendErrorCode, text: string])[] = [
  ["not_in_crew", "not_in_crew", "You're not in a room yet."],
  ["not_onboarded", "not_onboarded", "Finish the setup questions first."],
  ["invite_not_found", "invite_not_found", "That code doesn't match a room. Check it and try again."],
  ["invite_expired", "invite_expired", NO_LONGER_WORKS],
  ["invite_used_up", "invite_used_up", NO_LONGER_WORKS],
  ["invite_off", "invite_off", NO_LONGER_WORKS],
  ["already_in_crew", "already_in_room", "You're already in this room."],
  ["crew_limit", "crew_limit", "You're in 20 rooms. Leave one to start another."],
  ["not_public", "not_public", "That room is not listed for anyone to join."],
  ["request_pending", "request_pending", "You already asked to join this room. Wait for an answer."],
  ["house_room", "house_room", "Anyone can join this room. No need to ask."],
  ["session_not_found", "session_not_found", "That session isn't on anymore."],
  ["unknown_topic", "unknown_topic", "That room isn't open anymore."],
  ["desks_full", "desks_full", "The room is full right now."],
  ["no_check_in_today", "no_check_in_today", "Check in first, then try again."],
  ["invalid_input", "invalid_input", TEXT_NOT_ALLOWED],
  ["blocked_words", "blocked_words", TEXT_NOT_ALLOWED],
  ["rate_limited", "rate_limited", "Too many tries. Wait a moment and try again."],
  ["crew_changed", "crew_changed", "You switched rooms before this was sent. Open that room to send it again."],
  ["not_seated", "not_seated", "Sit down first, then try again."],
  ["not_eligible", "not_eligible", "You can only add people you've sat with lately or share a room with."],
  ["thread_not_found", "thread_not_found", "That stuck note is closed now."],
  ["cannot_target_self", "cannot_target_self", "You can't do that to yourself."],
  ["not_room_starter", "not_room_starter", "Only whoever started this room can change it."],
];

export const BACKEND_ERROR_TEXTS = {
  account_gone: "That account no longer exists. Sign in again.",
  // The refresh token was revoked (a sign-out of every device elsewhere) or is
  // missing: the account is fine, only this device's session is over.
  session_ended: "You were signed out. Sign in again.",
  not_found: "That's gone or isn't open to you anymore.",
  session_expired: "Your session expired. Sign in again.",
  identity_taken: "That account is already linked to another Rarederuza account.",
  linking_disabled: "Adding a sign-in method is turned off right now.",
  network: "No connection right now. Trying again soon.",
  unknown: GENERIC_ERROR_TEXT,
} as const satisfies Partial<Record<BackendErrorCode, string>>;

const ACCOUNT_GONE_CODES = new Set(["user_not_found"]);
const ACCOUNT_GONE_MESSAGES = ["user not found", "user_not_found", "user from sub claim in jwt does not exist"];
const SESSION_ENDED_CODES = new Set(["refresh_token_not_found"]);
const SESSION_ENDED_MESSAGES = ["invalid refresh token"];

const STANDALONE_NOT_FOUND = /(?<![a-z_])not_found(?![a-z_])/;
const SESSION_EXPIRED = /jwt|pgrst301|pgrst303|not authenticated/i;
const IDENTITY_TAKEN = /already[\s\S]been[\s\S]linked|identity_already_exists|identity is already linked/i;
const LINKING_DISABLED = /manual_linking_disabled|manual linking/i;
const NETWORK = /fetch|network|failed to/i;

/**
 * The text searched for machine words: an Error's message, or the message,
 * details and hint of a backend error record joined by spaces.
 */
export function failureText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (typeof failure === "string") return failure;
  if (failure === null || failure === undefined) return "";
  if (typeof failure === "object") {
    const record = failure as Record<string, unknown>;
    return [record.message, record.details, record.hint].filter((v): v is string => typeof v === "string").join(" ");
  }
  return String(failure);
}

/** Any failure as a `BackendError`; one that already is one passes through. */
export function toBackendError(failure: unknown): BackendError {
  if (failure instanceof BackendError) return failure;
  const code = fieldText(failure, "code");
  const message = messageOf(failure).toLowerCase();
  const saysAlready = message.includes("already");
  if (ACCOUNT_GONE_CODES.has(code) || (!saysAlready && ACCOUNT_GONE_MESSAGES.some((m) => message.includes(m)))) {
    return known("account_gone");
  }
  if (SESSION_ENDED_CODES.has(code) || (!saysAlready && SESSION_ENDED_MESSAGES.some((m) => message.includes(m)))) {
    return known("session_ended");
  }
  const text = failureText(failure);
  for (const [match, rowCode, rowText] of WORD_ROWS) {
    if (text.includes(match)) return new BackendError(rowCode, rowText);
  }
  if (STANDALONE_NOT_FOUND.test(text)) return known("not_found");
  if (SESSION_EXPIRED.test(text)) return known("session_expired");
  if (IDENTITY_TAKEN.test(text)) return known("identity_taken");
  if (LINKING_DISABLED.test(text)) return known("linking_disabled");
  if (NETWORK.test(text)) return known("network");
  return known("unknown");
}

/** Codes after which this device no longer holds a usable session. */
export function endsSession(error: BackendError): boolean {
  return error.code === "account_gone" || error.code === "session_ended";
}

/** The message of an Error when it has one, else the generic text. */
export function plainErrorText(failure: unknown): string {
  if (failure instanceof Error && failure.message.trim() !== "") return failure.message;
  return GENERIC_ERROR_TEXT;
}

/** The sign-in calls whose failures get their own texts. */
export type SignInStep = "sendCode" | "verifyCode" | "signInWithPassword";

export const SIGN_IN_TEXTS = {
  rateLimited: "Wait a minute before asking for another code.",
  wrongPassword: "That email and password do not match.",
  wrongCode: "That code is wrong or expired. Ask for a new one.",
} as const;

/**
 * The failure of a sign-in call as the sign-in screen shows it. The
 * wrong-code text belongs to verifying a code only: a refused send (an
 * invalid address, say) must not tell the user to ask for a new code.
 */
export function signInError(failure: unknown, step: SignInStep): Error {
  const message = messageOf(failure).toLowerCase();
  if (/rate limit|over_email_send_rate_limit|too many/.test(message)) return new Error(SIGN_IN_TEXTS.rateLimited);
  if (message.includes("invalid login credentials")) return new Error(SIGN_IN_TEXTS.wrongPassword);
  if (step === "verifyCode" && /expired|invalid|token/.test(message)) return new Error(SIGN_IN_TEXTS.wrongCode);
  return toBackendError(failure);
}

function known(code: keyof typeof BACKEND_ERROR_TEXTS): BackendError {
  return new BackendError(code, BACKEND_ERROR_TEXTS[code]);
}

function messageOf(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (typeof failure === "string") return failure;
  return fieldText(failure, "message");
}

function fieldText(failure: unknown, field: string): string {
  if (typeof failure !== "object" || failure === null) return "";
  const value = (failure as Record<string, unknown>)[field];
  return typeof value === "string" ? value : "";
}
