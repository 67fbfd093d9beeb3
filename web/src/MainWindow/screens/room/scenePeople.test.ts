import { describe, expect, it } from "vitest";
import type { FocusSession } from "../../../shared/snapshot";
import { makeBuddy } from "../../../testing/factories";
import { decorKey } from "../../decor/scene";
import { stageGeometry } from "../../stage/stageGeometry";
import {
  doubleClickPokes,
  feetOf,
  focusBeams,
  lightOpacity,
  sceneCast,
  sceneDepth,
  sceneLayers,
  statusWord,
} from "./scenePeople";

const stage = stageGeometry(1000, 600, "greenhouse");
const NOW = Date.parse("2026-03-02T10:00:00Z");
const at = (minutes: number) => new Date(NOW + minutes * 60_000).toISOString();
const others = (n: number) => Array.from({ length: n }, (_, i) => makeBuddy({ userId: `p${i}` }));
const me = makeBuddy({ userId: "me", isMe: true });

describe("who the scene draws", () => {
  it.each([
    {
      name: "14 people and the user: the user and the first 9",
      buddies: [...others(14), me],
      drawn: ["me", ...others(9).map((b) => b.userId)],
      marker: false,
    },
    {
      name: "the user listed last still comes first",
      buddies: [...others(2), me],
      drawn: ["me", "p0", "p1"],
      marker: false,
    },
    {
      name: "the user out of the room: the others and the desk marker",
      buddies: others(3),
      drawn: ["p0", "p1", "p2"],
      marker: true,
    },
    { name: "an empty room: only the marker", buddies: [], drawn: [], marker: true },
    {
      name: "an away user is drawn at their desk",
      buddies: [{ ...me, status: "away" as const }],
      drawn: ["me"],
      marker: false,
    },
  ])("$name", ({ buddies, drawn, marker }) => {
    const cast = sceneCast(buddies, stage);
    expect(cast.people.map((p) => p.buddy.userId)).toEqual(drawn);
    expect(cast.marker !== null).toBe(marker);
  });

  it("puts the marker in the user's own slot for that many others, so the user sits down where it stood", () => {
    const absent = sceneCast(others(3), stage);
    const present = sceneCast([me, ...others(3)], stage);
    expect(absent.marker!.sprite).toEqual(present.people[0]!.slot.sprite);
    expect(absent.marker!.isMe).toBe(true);
  });
});

describe("depth order", () => {
  const cast = sceneCast([me, ...others(5)], stage);
  const feet = feetOf(cast.people[0]!.slot);
  it.each([
    { name: "decor at the same feet goes behind the person", decorFeet: feet, before: true },
    { name: "decor nearer the front goes in front", decorFeet: feet + 5, before: false },
    { name: "decor further back goes behind", decorFeet: feet - 5, before: true },
  ])("$name", ({ decorFeet, before }) => {
    const order = sceneDepth(cast.people, [{ key: decorKey("lamp"), kind: "decor", feetY: decorFeet }]);
    expect(order.get(decorKey("lamp"))! < order.get("me")!).toBe(before);
  });

  it("lays rugs under everything and numbers from 1", () => {
    const order = sceneDepth(cast.people, [{ key: decorKey("rug"), kind: "decor", layer: "under", feetY: 10_000 }]);
    expect(order.get(decorKey("rug"))).toBe(1);
    expect(Math.max(...order.values())).toBe(order.size);
  });

  it("stacks join buttons over every bubble and reactions over those", () => {
    const layers = sceneLayers(8, 6);
    const topBubble = layers.status(8, 5);
    expect(layers.join(1)).toBeGreaterThan(Math.max(topBubble, layers.speech(8)));
    expect(layers.reaction).toBeGreaterThan(layers.join(8));
    expect(layers.reaction).toBeGreaterThanOrEqual(400);
    expect(layers.plate(3)).toBe(203);
  });
});

describe("status word", () => {
  it.each([
    { status: "needs_hand", session: undefined, word: "Stuck" },
    { status: "celebrating", session: undefined, word: "Celebrating" },
    { status: "away", session: { started: at(-5), until: at(20) }, word: "Away" },
    { status: "working", session: { started: at(-5), until: null }, word: "Focus · no timer" },
    { status: "working", session: { started: at(-5), until: at(0.2) }, word: "Focus · 1m left" },
    { status: "working", session: { started: at(-5), until: at(12.5) }, word: "Focus · 13m left" },
    { status: "working", session: { started: at(-30), until: at(-1) }, word: "Working" },
  ] as const)("$status with $session.until → $word", ({ status, session, word }) => {
    expect(statusWord({ status }, session as FocusSession | undefined, NOW)).toBe(word);
  });
});

describe("focus light", () => {
  const cast = sceneCast([me, makeBuddy({ userId: "a" }), makeBuddy({ userId: "b", status: "away" })], stage);
  it("gives a beam to running sessions only, never to a past end or an away person", () => {
    const beams = focusBeams(
      cast.people,
      {
        me: { started: at(-5), until: at(10) },
        a: { started: at(-30), until: at(-1) },
        b: { started: at(-5), until: null },
      },
      NOW,
    );
    expect(beams.map((b) => b.userId)).toEqual(["me"]);
  });

  it("sizes the beam from the sprite and stands it on the feet", () => {
    const [beam] = focusBeams(cast.people, { me: { started: at(-5), until: null } }, NOW);
    const { sprite } = cast.people[0]!.slot;
    const w = (1.2 * sprite.width) / 0.92;
    expect(beam!.width).toBeCloseTo(w);
    expect(beam!.height).toBeCloseTo((w * 716) / 512);
    expect(beam!.x + beam!.width / 2).toBeCloseTo(sprite.x + sprite.width / 2);
    expect(beam!.y).toBeCloseTo(sprite.y + sprite.height - 0.891 * beam!.height);
  });

  it.each([
    { beams: 0, own: true, dim: 0, lamp: 0 },
    { beams: 2, own: true, dim: 0.5, lamp: 0.85 },
    { beams: 1, own: false, dim: 0, lamp: 0.6 },
  ])("$beams beams, own focus $own → dim $dim, lamps $lamp", ({ beams, own, dim, lamp }) => {
    expect(lightOpacity(beams, own)).toEqual({ dim, lamp });
  });
});

describe("double-click", () => {
  const base = { canPlay: true, focusing: {}, pokeReady: {}, now: NOW };
  it.each([
    { name: "pokes when play is allowed and the cool-down is over", patch: { pokeReady: { a: NOW } }, pokes: true },
    { name: "not while play is off or the user is not seated", patch: { canPlay: false }, pokes: false },
    { name: "not while the person's poke cool-down runs", patch: { pokeReady: { a: NOW + 1 } }, pokes: false },
    { name: "not on a focusing person", patch: { focusing: { a: { started: at(-1), until: null } } }, pokes: false },
    {
      name: "not on a person with a listed session, even one past its end",
      patch: { focusing: { a: { started: at(-30), until: at(-1) } } },
      pokes: false,
    },
  ])("$name", ({ patch, pokes }) => {
    expect(doubleClickPokes("a", { ...base, ...patch })).toBe(pokes);
  });
});
