import { describe, expect, it } from "vitest";
import { petSwitchErrorText } from "./madeThings";

describe("switching pets", () => {
  it.each([
    [{ message: "not_found" }, "That pet is not there anymore. Close this and try again."],
    [{ message: "not authenticated", code: "42501" }, "You are signed out. Sign in again, then try."],
    [new Error("Failed to fetch"), "Could not switch pets. Check your connection and try again."],
  ])("%o reads %s", (failure, text) => expect(petSwitchErrorText(failure)).toBe(text));
});
