import { describe, expect, it } from "vitest";
import { messageTooltip, timeZoneHint } from "./timeZoneHint";

// 20:05 UTC on a Tuesday.
const AT = "2026-03-10T20:05:00Z";

describe("timeZoneHint", () => {
  it.each([
    ["another zone, same date", "America/New_York", "Europe/London", " Ana ", "4:05 PM for Ana"],
    ["another zone, the next date", "Asia/Tokyo", "Europe/London", "Ken", "Wed 5:05 AM for Ken"],
    ["the user's zone is the device's", "Asia/Kolkata", "UTC", "Ana", "Wed 1:35 AM for Ana"],
    ["no name", "America/New_York", "UTC", "  ", "4:05 PM for Someone"],
    ["noon reads 12", "America/Los_Angeles", "UTC", "Bo", "1:05 PM for Bo"],
  ])("%s", (_, zone, mine, name, hint) => expect(timeZoneHint(zone, AT, name, mine)).toBe(hint));

  it.each([
    ["a UTC alias", "Etc/UTC"],
    ["another UTC alias, in other case", "zulu"],
    ["an unknown zone", "Mars/Olympus"],
    ["no zone", null],
    ["the same offset under another name", "Europe/Lisbon"],
  ])("gives none for %s", (_, zone) => expect(timeZoneHint(zone, AT, "Ana", "Europe/London")).toBeNull());

  it("gives none for an unreadable time", () => expect(timeZoneHint("Asia/Tokyo", "soon", "Ana", "UTC")).toBeNull());

  it("puts the hint on the tooltip's second line", () => {
    expect(messageTooltip("Tue, Mar 10, 8:05 PM", "Wed 5:05 AM for Ken")).toBe(
      "Tue, Mar 10, 8:05 PM\nWed 5:05 AM for Ken",
    );
    expect(messageTooltip("Tue, Mar 10, 8:05 PM", null)).toBe("Tue, Mar 10, 8:05 PM");
  });
});
