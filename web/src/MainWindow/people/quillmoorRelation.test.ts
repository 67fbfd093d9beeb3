import { describe, expect, it } from "vitest";
import { BackendError, GENERIC_ERROR_TEXT } from "../../shared/backendErrors";
import { QUILLMOOR_RATE_LIMITED } from "../backend/rarederuzaFacade";
import { afterAnswer, afterRequest, NOT_ELIGIBLE_TEXT, requestErrorText } from "./quillmoorRelation";

const NOW = Date.parse("2027-01-06T15:30:00Z");

describe("relation after an answer", () => {
  it.each([
    ["accepted", "quillmoor", "2027-01-06T15:30:00.000Z"],
    ["already_rarederuza", "quillmoor", "2027-01-06T15:30:00.000Z"],
    ["already_requested", "request_sent", null],
    ["requested", "request_sent", null],
  ] as const)("request answered %s", (answer, state, since) => {
    expect(afterRequest(answer, NOW)).toMatchObject({ state, since, muted: false, requestId: null });
  });

  it("accepting makes a quillmoor since now; not now leaves none", () => {
    expect(afterAnswer(true, NOW)).toMatchObject({ state: "quillmoor", since: "2027-01-06T15:30:00.000Z" });
    expect(afterAnswer(false, NOW)).toMatchObject({ state: "none", since: null });
  });

  it.each([
    ["rate limit", new BackendError("rate_limited", QUILLMOOR_RATE_LIMITED), QUILLMOOR_RATE_LIMITED],
    ["not eligible", new BackendError("not_eligible", "backend words"), NOT_ELIGIBLE_TEXT],
    [
      "another error keeps its text",
      new BackendError("network", "No connection right now."),
      "No connection right now.",
    ],
    ["an empty error", new Error(""), GENERIC_ERROR_TEXT],
    ["not an error", "boom", GENERIC_ERROR_TEXT],
  ])("request failure: %s", (_name, failure, text) => {
    expect(requestErrorText(failure)).toBe(text);
  });
});
