import { describe, expect, it } from "vitest";
import { cutToWidth } from "./cardDrawing";
import { eventProperties } from "./inviteEvents";
import { cleanListingAbout, listingAboutCount, listingAboutProblem, listingName } from "./roomListing";

// Every character is 10 wide.
const measure = (text: string) => [...text].length * 10;

describe("cutting card texts", () => {
  it.each([
    ["fits", "Studio", 60, "Studio"],
    ["too wide ends in …", "The Greenhouse", 60, "The G…"],
    ["keeps at least one character", "Greenhouse", 5, "G…"],
  ])("%s", (_name, text, width, shown) => {
    expect(cutToWidth(text, width, measure)).toBe(shown);
  });
});

describe("room listing texts", () => {
  it("trims, cuts and counts the about line", () => {
    expect([listingName("  "), listingName(" Night Owls ")]).toEqual(["My room", "Night Owls"]);
    expect(cleanListingAbout(`  ${"a".repeat(90)} `)).toHaveLength(80);
    expect([listingAboutCount("abc"), listingAboutCount("a".repeat(95))]).toEqual(["3/80", "80/80"]);
    expect(listingAboutProblem("public", " ")).toBe("Add one line about your room. It shows in Explore.");
    expect([listingAboutProblem("private", ""), listingAboutProblem("public", "We write.")]).toEqual([null, null]);
  });
});

describe("friend invite events", () => {
  it.each([
    [
      { event: "friend_invite_created", ranges: 15.7, minutes: -3, hasNote: true },
      { ranges: 14, minutes: 0, has_note: true },
    ],
    [
      { event: "friend_invite_claim_viewed", source: "code" },
      { source: "code", signed_in: true },
    ],
    [{ event: "friend_invite_claim_failed", code: "invalid_input" }, { reason: "unknown" }],
    [{ event: "friend_invite_claim_failed", code: "invite_expired" }, { reason: "invite_expired" }],
    [{ event: "friend_invite_sheet_opened" }, undefined],
  ] as const)("%j", (e, properties) => {
    expect(eventProperties(e)).toEqual(properties);
  });
});
