import { afterEach, describe, expect, it } from "vitest";
import { awaySinceFor, deskHold, forgetAwaySince, nextHoldMinute } from "./deskHold";

const NOW = Date.parse("2026-03-10T12:00:00Z");
const ago = (minutes: number) => new Date(NOW - minutes * 60_000).toISOString();

describe("deskHold", () => {
  const base = { mySeat: "away" as const, deskTaken: false, awaySince: ago(5), now: NOW };
  it.each([
    ["away 5 minutes: 25 left", {}, { kind: "away", minutesLeft: 25 }],
    ["away 29.5 minutes: at least 1 left", { awaySince: ago(29.5) }, { kind: "away", minutesLeft: 1 }],
    ["away 31 minutes and now out: released", { mySeat: "out", awaySince: ago(31) }, { kind: "released" }],
    ["away 30 minutes, still away: released", { awaySince: ago(30) }, { kind: "released" }],
    ["seated", { mySeat: "seated" }, { kind: "none" }],
    ["the desk was taken", { deskTaken: true, awaySince: ago(31) }, { kind: "none" }],
    ["no away time", { awaySince: null }, { kind: "none" }],
    ["an unreadable away time", { awaySince: "later" }, { kind: "none" }],
    ["out within the hold", { mySeat: "out" }, { kind: "none" }],
  ] as const)("%s", (_, patch, expected) => expect(deskHold({ ...base, ...patch })).toEqual(expected));
});

describe("the remembered away time", () => {
  afterEach(forgetAwaySince);

  it("stands in for the missing one while out in the same room, until the user sits again", () => {
    expect(awaySinceFor({ roomId: "r1", mySeat: "away", awaySince: ago(29) })).toBe(ago(29));
    expect(awaySinceFor({ roomId: "r1", mySeat: "out", awaySince: null })).toBe(ago(29));
    expect(awaySinceFor({ roomId: "r2", mySeat: "out", awaySince: null })).toBeNull();
    expect(awaySinceFor({ roomId: "r1", mySeat: "seated", awaySince: null })).toBeNull();
    expect(awaySinceFor({ roomId: "r1", mySeat: "out", awaySince: null })).toBeNull();
  });

  it("gives the released notice after the engine gave the desk up", () => {
    awaySinceFor({ roomId: "r1", mySeat: "away", awaySince: ago(29) });
    const since = awaySinceFor({ roomId: "r1", mySeat: "out", awaySince: null });
    expect(deskHold({ mySeat: "out", deskTaken: false, awaySince: since, now: NOW + 2 * 60_000 })).toEqual({
      kind: "released",
    });
  });
});

it("renews the count at each whole minute since the user went away", () => {
  expect(nextHoldMinute(new Date(NOW - 90_000).toISOString(), NOW)).toBe(NOW + 30_000);
  expect(nextHoldMinute(null, NOW)).toBeNull();
});
