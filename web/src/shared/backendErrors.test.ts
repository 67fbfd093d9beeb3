import { describe, expect, it } from "vitest";
import { BackendError, endsSession, failureText, plainErrorText, signInError, toBackendError } from "./backendErrors";

/** What the REST client hands back for a failed query or procedure. */
const pg = (message: string, extra: { details?: string; hint?: string; code?: string } = {}) => ({
  message,
  details: extra.details ?? null,
  hint: extra.hint ?? null,
  code: extra.code ?? "P0001",
});

/** What the auth client throws or returns. */
class AuthLikeError extends Error {
  constructor(
    message: string,
    readonly code?: string,
  ) {
    super(message);
  }
}

describe("toBackendError", () => {
  it.each<[string, unknown, string, string]>([
    ["a machine word in the message", pg("desks_full"), "desks_full", "The room is full right now."],
    [
      "a machine word in the details",
      pg("procedure failed", { details: "not_in_crew" }),
      "not_in_crew",
      "You're not in a room yet.",
    ],
    [
      "a machine word in the hint",
      pg("procedure failed", { hint: "crew_limit" }),
      "crew_limit",
      "You're in 20 rooms. Leave one to start another.",
    ],
    [
      "the table's order over the text's order",
      pg("rate_limited desks_full"),
      "desks_full",
      "The room is full right now.",
    ],
    ["a renamed code", pg("already_in_crew"), "already_in_room", "You're already in this room."],
    [
      "an invite that ran out",
      pg("invite_used_up"),
      "invite_used_up",
      "That code doesn't work anymore. Ask whoever invited you for a new one.",
    ],
    ["blocked words", pg("blocked_words"), "blocked_words", "That text is not allowed. Try different words."],
    ["an upper-case word is not the word", pg("DESKS_FULL"), "unknown", "Something went wrong. Try again."],
    ["not_found followed by a colon", pg("not_found: room"), "not_found", "That's gone or isn't open to you anymore."],
    [
      "not_found followed by a space",
      pg("room not_found here"),
      "not_found",
      "That's gone or isn't open to you anymore.",
    ],
    ["not_found followed by an underscore", pg("not_found_x"), "unknown", "Something went wrong. Try again."],
    ["not_found followed by a letter", pg("not_foundling"), "unknown", "Something went wrong. Try again."],
    ["not_found inside a longer word", pg("pet_not_found"), "unknown", "Something went wrong. Try again."],
    [
      "a rejected JWT",
      pg("JWT expired", { code: "PGRST303" }),
      "session_expired",
      "Your session expired. Sign in again.",
    ],
    ["PGRST301 in the text", pg("PGRST301 bad token"), "session_expired", "Your session expired. Sign in again."],
    ["not authenticated", pg("Not Authenticated"), "session_expired", "Your session expired. Sign in again."],
    [
      "an identity linked elsewhere",
      new AuthLikeError("Identity has already been linked to another user"),
      "identity_taken",
      "That account is already linked to another Rarederuza account.",
    ],
    [
      "identity_already_exists",
      new AuthLikeError("identity_already_exists"),
      "identity_taken",
      "That account is already linked to another Rarederuza account.",
    ],
    [
      "manual linking off",
      new AuthLikeError("Manual linking is disabled"),
      "linking_disabled",
      "Adding a sign-in method is turned off right now.",
    ],
    ["a failed fetch", new TypeError("Failed to fetch"), "network", "No connection right now. Trying again soon."],
    [
      "a fetch error record",
      pg("TypeError: fetch failed", { code: "" }),
      "network",
      "No connection right now. Trying again soon.",
    ],
    [
      "a network error",
      new Error("NetworkError when attempting to fetch resource."),
      "network",
      "No connection right now. Trying again soon.",
    ],
    ["an error text from the shell", "keychain locked", "unknown", "Something went wrong. Try again."],
    ["nothing at all", undefined, "unknown", "Something went wrong. Try again."],
  ])("%s", (_, failure, code, text) => {
    const error = toBackendError(failure);
    expect(error).toBeInstanceOf(BackendError);
    expect(error.name).toBe("BackendError");
    expect([error.code, error.message]).toEqual([code, text]);
  });

  it("reads only an Error's message, not extra fields it carries", () => {
    const error = Object.assign(new Error("procedure failed"), { hint: "desks_full" });
    expect(toBackendError(error).code).toBe("unknown");
  });

  it("passes a BackendError through unchanged", () => {
    const own = new BackendError("session_not_found", "That session isn't on anymore.");
    expect(toBackendError(own)).toBe(own);
  });
});

describe("ended sessions and gone accounts", () => {
  const ACCOUNT_GONE = "That account no longer exists. Sign in again.";
  const SESSION_ENDED = "You were signed out. Sign in again.";

  it.each<[string, unknown, string, string]>([
    ["a user_not_found code", new AuthLikeError("User not allowed", "user_not_found"), "account_gone", ACCOUNT_GONE],
    [
      "a missing user in the message",
      new AuthLikeError("User from sub claim in JWT does not exist"),
      "account_gone",
      ACCOUNT_GONE,
    ],
    ["user not found in any case", pg("USER NOT FOUND"), "account_gone", ACCOUNT_GONE],
    ["user_not_found in a record", pg("user_not_found"), "account_gone", ACCOUNT_GONE],
    // A revoked or missing refresh token ends only this device's session.
    [
      "a revoked refresh token",
      new AuthLikeError("Invalid Refresh Token: Refresh Token Not Found", "refresh_token_not_found"),
      "session_ended",
      SESSION_ENDED,
    ],
    [
      "a refresh_token_not_found code alone",
      { code: "refresh_token_not_found", message: "" },
      "session_ended",
      SESSION_ENDED,
    ],
    ["an invalid refresh token message", new AuthLikeError("invalid refresh token"), "session_ended", SESSION_ENDED],
    [
      "a refresh token already used",
      new AuthLikeError("Invalid Refresh Token: Already Used"),
      "unknown",
      "Something went wrong. Try again.",
    ],
    [
      "a missing user that was already handled",
      pg("user not found, already removed"),
      "unknown",
      "Something went wrong. Try again.",
    ],
  ])("%s", (_, failure, code, text) => {
    const error = toBackendError(failure);
    expect([error.code, error.message]).toEqual([code, text]);
  });

  it("tells which codes leave this device signed out", () => {
    expect(endsSession(toBackendError(pg("user_not_found")))).toBe(true);
    expect(endsSession(toBackendError(new AuthLikeError("x", "refresh_token_not_found")))).toBe(true);
    expect(endsSession(toBackendError(pg("JWT expired")))).toBe(false);
  });
});

describe("failure text and plain text", () => {
  it.each<[unknown, string]>([
    [new Error("boom"), "boom"],
    [pg("a", { details: "b", hint: "c" }), "a b c"],
    [{ message: "a", details: 7, hint: "c" }, "a c"],
    ["text", "text"],
    [null, ""],
  ])("failureText(%o)", (failure, text) => {
    expect(failureText(failure)).toBe(text);
  });

  it.each<[unknown, string]>([
    [new Error("Could not reach the keychain."), "Could not reach the keychain."],
    [new Error("   "), "Something went wrong. Try again."],
    [{ message: "record, not an Error" }, "Something went wrong. Try again."],
    ["text", "Something went wrong. Try again."],
  ])("plainErrorText(%o)", (failure, text) => {
    expect(plainErrorText(failure)).toBe(text);
  });
});

describe("signInError", () => {
  const RATE = "Wait a minute before asking for another code.";
  const WRONG_PASSWORD = "That email and password do not match.";
  const WRONG_CODE = "That code is wrong or expired. Ask for a new one.";

  it.each<[string, unknown, "sendCode" | "verifyCode" | "signInWithPassword", string]>([
    [
      "a send over the rate",
      new AuthLikeError("email rate limit exceeded", "over_email_send_rate_limit"),
      "sendCode",
      RATE,
    ],
    ["too many requests", new AuthLikeError("Too many requests"), "verifyCode", RATE],
    ["rate limit before wrong code", new AuthLikeError("Rate limit: token invalid"), "verifyCode", RATE],
    ["a wrong password", new AuthLikeError("Invalid login credentials"), "signInWithPassword", WRONG_PASSWORD],
    ["an expired code", new AuthLikeError("Token has expired or is invalid"), "verifyCode", WRONG_CODE],
    // Only verifying a code can be told the code is wrong.
    [
      "a refused send",
      new AuthLikeError("Unable to validate email address: invalid format"),
      "sendCode",
      "Something went wrong. Try again.",
    ],
    [
      "a failed send fetch",
      new TypeError("Failed to fetch"),
      "sendCode",
      "No connection right now. Trying again soon.",
    ],
    [
      "a password sign-in with a bad token",
      new AuthLikeError("invalid token"),
      "signInWithPassword",
      "Something went wrong. Try again.",
    ],
    [
      "a gone account on verify",
      new AuthLikeError("x", "user_not_found"),
      "verifyCode",
      "That account no longer exists. Sign in again.",
    ],
  ])("%s", (_, failure, step, text) => {
    expect(signInError(failure, step).message).toBe(text);
  });

  it("gives the sign-in texts as plain errors and the rest as backend errors", () => {
    expect(signInError(new AuthLikeError("Invalid login credentials"), "signInWithPassword")).not.toBeInstanceOf(
      BackendError,
    );
    expect(signInError(new TypeError("Failed to fetch"), "verifyCode")).toBeInstanceOf(BackendError);
  });
});
