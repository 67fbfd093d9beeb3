import { describe, expect, it } from "vitest";
import { isFreshSignUp, notifyChoice } from "./flowRules";

const NOW = Date.parse("2026-03-02T10:00:00.000Z");
const at = (offsetMs: number) => new Date(NOW + offsetMs).toISOString();

describe("sign-up window", () => {
  it.each([
    ["made just now", at(0), true],
    ["made two minutes ago", at(-120_000), true],
    ["made a moment over two minutes ago", at(-120_001), false],
    ["a minute ahead of this clock", at(60_000), true],
    ["a moment over a minute ahead", at(60_001), false],
    ["made last year", "2025-03-02T10:00:00Z", false],
    ["without a creation time", null, false],
    ["with an unreadable time", "yesterday", false],
  ])("an account %s: %s", (_name, createdAt, fresh) => {
    expect(isFreshSignUp(createdAt, NOW)).toBe(fresh);
  });
});

describe("notify choice", () => {
  it("asks for heads-ups whether or not the system lets notifications through", () => {
    expect(notifyChoice(true)).toEqual({ notificationsOn: true, headsUp: true });
    expect(notifyChoice(false)).toEqual({ notificationsOn: false, headsUp: true });
  });
});
