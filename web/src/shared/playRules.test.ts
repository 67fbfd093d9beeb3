import { describe, expect, it } from "vitest";
import {
  acceptPlay,
  ballWait,
  canTarget,
  flinchSide,
  parsePlay,
  playArguments,
  pokeWait,
  recordPlay,
  type Play,
  type PlayContext,
} from "./playRules";

const NOW = Date.parse("2025-03-01T10:00:00.000Z");
const iso = (ms: number) => new Date(ms).toISOString();

describe("parsePlay", () => {
  const at = iso(NOW);
  it.each([
    ["a poke", { kind: "poke", from: "a", to: "b", at }, { kind: "poke", from: "a", to: "b", at }],
    ["a poke without a target", { kind: "poke", from: "a", to: null, at }, null],
    [
      "a hit",
      { kind: "ball", from: "a", to: "b", outcome: "hit", at },
      { kind: "ball", from: "a", to: "b", outcome: "hit", at },
    ],
    ["a hit without a target", { kind: "ball", from: "a", to: null, outcome: "hit", at }, null],
    ["a miss with a target", { kind: "ball", from: "a", to: "b", outcome: "miss", at }, null],
    ["a bin with a target", { kind: "ball", from: "a", to: "b", outcome: "bin", at }, null],
    [
      "a bin",
      { kind: "ball", from: "a", to: null, outcome: "bin", at },
      { kind: "ball", from: "a", to: null, outcome: "bin", at },
    ],
    ["an unknown outcome", { kind: "ball", from: "a", to: null, outcome: "splash", at }, null],
    [
      "a miss with its landing point clamped",
      { kind: "ball", from: "a", outcome: "miss", at, land: { x: 1.4, y: -0.2 } },
      { kind: "ball", from: "a", to: null, outcome: "miss", at, land: { x: 1, y: 0 } },
    ],
    [
      "a landing point on a bin is dropped",
      { kind: "ball", from: "a", to: null, outcome: "bin", at, land: { x: 0.5, y: 0.5 } },
      { kind: "ball", from: "a", to: null, outcome: "bin", at },
    ],
    ["no sender", { kind: "poke", from: "", to: "b", at }, null],
    ["an unknown kind", { kind: "hug", from: "a", to: "b", at }, null],
    ["not an object", "poke", null],
  ])("%s", (_name, payload, expected) => {
    expect(parsePlay(payload)).toEqual(expected);
  });
});

describe("playArguments", () => {
  it.each([
    ["a poke", { kind: "poke", to: "b" }, { p_kind: "poke", p_to: "b", p_outcome: null }],
    ["a hit", { kind: "ball", to: "b", outcome: "hit" }, { p_kind: "ball", p_to: "b", p_outcome: "hit" }],
    [
      "a miss with a clamped landing point",
      { kind: "ball", to: null, outcome: "miss", land: { x: 1.4, y: 0.25 } },
      { p_kind: "ball", p_to: null, p_outcome: "miss", p_land_x: 1, p_land_y: 0.25 },
    ],
    [
      "a miss without a landing point",
      { kind: "ball", to: null, outcome: "miss" },
      { p_kind: "ball", p_to: null, p_outcome: "miss" },
    ],
  ] as const)("%s", (_name, play, expected) => {
    expect(playArguments(play as Play)).toEqual(expected);
  });
});

describe("the user's own cool-downs", () => {
  it.each([
    ["no poke yet", pokeWait(null, NOW), 0],
    ["poked 20 s ago", pokeWait(NOW - 20_000, NOW), 40_000],
    ["poked 61 s ago", pokeWait(NOW - 61_000, NOW), 0],
    ["no ball yet", ballWait(undefined, NOW), 0],
    ["threw 500 ms ago", ballWait(NOW - 500, NOW), 1_500],
    ["threw 3 s ago", ballWait(NOW - 3_000, NOW), 0],
  ])("%s", (_name, wait, expected) => {
    expect(wait).toBe(expected);
  });

  it.each([
    ["a seated other", "b", "me", true],
    ["the user", "me", "me", false],
    ["an unknown user", "b", null, false],
    ["someone not seated", "c", "me", false],
    ["someone hidden", "h", "me", false],
  ])("canTarget: %s", (_name, userId, myId, expected) => {
    expect(canTarget(userId, myId, new Set(["b", "me", "h"]), ["h"])).toBe(expected);
  });
});

describe("acceptPlay", () => {
  const base: PlayContext = {
    me: "me",
    now: NOW,
    hiddenIds: new Set(["hid"]),
    seatedIds: new Set(["me", "ana", "ben", "hid", "foc"]),
    focusingIds: new Set(["foc"]),
    lastPokeBySender: {},
    lastBallBySender: {},
    recentTimes: [],
  };
  const poke = (over: Partial<Play> = {}): Play => ({ kind: "poke", from: "ana", to: "me", at: iso(NOW), ...over });
  const ball = (over: Partial<Play> = {}): Play => ({
    kind: "ball",
    from: "ana",
    to: "ben",
    outcome: "hit",
    at: iso(NOW),
    ...over,
  });
  const flood = Array.from({ length: 20 }, (_, i) => NOW - 9_000 + i * 100);

  it.each<[string, Play, Partial<PlayContext>, string | null]>([
    ["a fresh poke from a seated member", poke(), {}, null],
    ["a play by the user", poke({ from: "me", to: "ana" }), {}, "self"],
    ["a play from one minute and one second ago", poke({ at: iso(NOW - 61_000) }), {}, "stale"],
    ["a play one minute and one second ahead", poke({ at: iso(NOW + 61_000) }), {}, "stale"],
    ["a play exactly one minute old", poke({ at: iso(NOW - 60_000) }), {}, null],
    ["a play with an unreadable time", poke({ at: "yesterday" }), {}, "stale"],
    ["a hidden sender", poke({ from: "hid" }), {}, "hidden"],
    ["a hidden target", ball({ to: "hid" }), {}, "hidden"],
    ["a sender who is not in the room", poke({ from: "stranger" }), {}, "not_seated"],
    ["a target who is not seated", ball({ to: "gone" }), {}, "not_seated"],
    ["a missed ball needs no seated target", ball({ to: null, outcome: "miss" }), {}, null],
    ["a focusing sender", poke({ from: "foc" }), {}, "focusing"],
    ["a focusing target", ball({ to: "foc" }), {}, "focusing"],
    ["the user focusing", ball(), { focusingIds: new Set(["me"]) }, "focusing"],
    ["a poke 20 s after the sender's last", poke(), { lastPokeBySender: { ana: NOW - 20_000 } }, "rate_limited"],
    ["a poke 30 s after the sender's last", poke(), { lastPokeBySender: { ana: NOW - 30_000 } }, null],
    ["a ball 1 s after the sender's last ball", ball(), { lastBallBySender: { ana: NOW - 1_000 } }, "rate_limited"],
    ["a ball soon after the sender's poke", ball(), { lastPokeBySender: { ana: NOW - 1_000 } }, null],
    ["another sender's rate does not count", poke(), { lastPokeBySender: { ben: NOW - 1_000 } }, null],
    ["twenty plays in the last 10 s", ball(), { recentTimes: flood }, "flood"],
    ["twenty plays, the oldest 10 s ago", ball(), { recentTimes: [NOW - 10_000, ...flood.slice(1)] }, null],
    ["self wins over stale", poke({ from: "me", at: "x" }), {}, "self"],
    ["stale wins over hidden", poke({ from: "hid", at: iso(NOW - 70_000) }), {}, "stale"],
    ["hidden wins over not seated", poke({ from: "hid", to: "gone" }), {}, "hidden"],
  ])("%s", (_name, play, over, reason) => {
    expect(acceptPlay(play, { ...base, ...over })).toEqual(reason === null ? { ok: true } : { ok: false, reason });
  });

  it("keeps only the last 10 s of accepted plays", () => {
    expect(recordPlay([NOW - 12_000, NOW - 10_000, NOW - 9_999], NOW)).toEqual([NOW - 9_999, NOW]);
  });
});

describe("flinchSide", () => {
  const W = 1000;
  it.each([
    ["no sender, target left of centre", { targetX: 200, senderX: null }, "right"],
    ["no sender, target right of centre", { targetX: 800, senderX: null }, "left"],
    ["a near sender on the left half", { targetX: 300, senderX: 250 }, "left"],
    ["a near sender on the right half", { targetX: 600, senderX: 660 }, "right"],
    ["a near sender exactly at the centre", { targetX: 540, senderX: 500 }, "left"],
    ["a far ball moving left", { targetX: 200, senderX: 900, kind: "ball", incomingDx: -3 }, "right"],
    ["a far ball moving right", { targetX: 800, senderX: 100, kind: "ball", incomingDx: 2 }, "left"],
    ["a far poke from the left", { targetX: 800, senderX: 100, kind: "poke", incomingDx: 0 }, "left"],
    ["a far ball without speed, from the right", { targetX: 200, senderX: 900, kind: "ball", incomingDx: 0 }, "right"],
  ] as const)("%s", (_name, over, side) => {
    expect(flinchSide({ roomWidth: W, kind: "poke", incomingDx: 0, ...over })).toBe(side);
  });
});
