import { describe, expect, it } from "vitest";
import { BackendError, GENERIC_ERROR_TEXT } from "../../shared/backendErrors";
import { decorErrorText } from "./decorErrors";

describe("decor error texts", () => {
  it.each<[string, unknown, string]>([
    ["a full room", new Error("decor_full"), "This room has 24 things. Remove one first."],
    ["a desk in the way", { message: "decor_blocked: overlaps desk 3" }, "That spot is taken by a desk."],
    ["not allowed", new Error("cannot_decorate"), "Only people in this room can decorate it."],
    ["not the starter", new Error("not_room_starter"), "Only people in this room can decorate it."],
    ["not a member", new Error("not_in_room"), "You're not in this room."],
    ["gone", new Error("not_found"), "That item is gone. It may have been removed."],
    ["a bad spot", new Error("invalid_input: x out of range"), "That can't go there. Try another spot."],
    [
      "the first word of the table wins",
      new Error("not_found after decor_full"),
      "This room has 24 things. Remove one first.",
    ],
    [
      "words in the details count too",
      { message: "refused", details: "decor_blocked" },
      "That spot is taken by a desk.",
    ],
    ["anything else reads as a backend error", new Error("JWT expired"), "Your session expired. Sign in again."],
    [
      "an already mapped error keeps its text",
      new BackendError("network", "No connection right now. Trying again soon."),
      "No connection right now. Trying again soon.",
    ],
    ["and the unknown as the generic text", new Error("boom"), GENERIC_ERROR_TEXT],
  ])("%s", (_, failure, text) => {
    expect(decorErrorText(failure)).toBe(text);
  });
});
