import { describe, expect, it } from "vitest";
import { inviteChoices } from "./inviteChoices";

describe("invite choices", () => {
  it.each([
    [false, false, ["now"]],
    [false, true, ["now"]],
    [true, true, ["now", "plan"]],
    [true, false, ["plan", "now"]],
  ])("person invites %s, others here %s", (personInvitesOn, othersInRoom, expected) => {
    expect(inviteChoices({ personInvitesOn, othersInRoom })).toEqual(expected);
  });
});
