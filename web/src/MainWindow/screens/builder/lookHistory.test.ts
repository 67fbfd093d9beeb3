import { describe, expect, it, vi } from "vitest";
import { allBuilderLooks, parseBuilder } from "../../../shared/looks/builderLook";
import { sameLook } from "../../../shared/looks/classicLook";
import type { Look } from "../../../shared/snapshot";
import { asBuilderForm, lookOfBuilder } from "./builderLooks";
import { HISTORY_LIMIT, LookHistory } from "./lookHistory";

/** A small seeded generator, so a shuffle can be replayed. */
function seeded(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const LOOKS = allBuilderLooks().map(lookOfBuilder);

function history(initial: Look = LOOKS[0]!, random?: () => number) {
  const store = vi.fn<(look: Look) => void>();
  return { store, looks: new LookHistory({ initial, store, random }) };
}

describe("the look history", () => {
  it("keeps the last 20 looks: after 21 choices undo steps back 20 times and then does nothing", () => {
    const { store, looks } = history();
    const chosen = LOOKS.slice(1, 22);
    for (const look of chosen) looks.choose(look);
    expect(store).toHaveBeenCalledTimes(21);

    let undos = 0;
    while (looks.canUndo) {
      looks.undo();
      undos += 1;
    }
    expect(undos).toBe(HISTORY_LIMIT);
    // The oldest kept look is the first choice; the starting look was dropped.
    expect(looks.current).toBe(chosen[0]);
    looks.undo();
    expect(store).toHaveBeenCalledTimes(21 + HISTORY_LIMIT);
  });

  it("ignores a choice equal to the current look, by value", () => {
    const { store, looks } = history();
    looks.choose(structuredClone(LOOKS[0]!));
    expect(store).not.toHaveBeenCalled();
    expect(looks.canUndo).toBe(false);
  });

  it("shuffles to a valid look other than the current one, replayably from a seed", () => {
    const first = history(LOOKS[0], seeded(7));
    const second = history(LOOKS[0], seeded(7));
    for (let i = 0; i < 200; i += 1) {
      const before = first.looks.current;
      first.looks.shuffle();
      second.looks.shuffle();
      const after = first.looks.current;
      expect(sameLook(after, before)).toBe(false);
      // A bald style with a beard takes a colour too, or it is no look.
      expect(parseBuilder(after.builder)).not.toBeNull();
      expect(second.looks.current).toEqual(after);
    }
    expect(first.store).toHaveBeenCalledTimes(200);
  });

  it("stops after five draws that all match the current look, and then changes nothing", () => {
    // Always the first of everything: a bald head without a beard, light skin, brown eyes.
    const random = vi.fn(() => 0);
    const current = lookOfBuilder({ style: "m-bald-none", skin: "light", hair: "none", eye: "brown" });
    const { store, looks } = history(current, random);
    looks.shuffle();
    // Style, skin and eyes for each draw; a bald head takes no hair colour.
    expect(random).toHaveBeenCalledTimes(5 * 3);
    expect(store).not.toHaveBeenCalled();
  });

  it("takes a look from elsewhere but not the late echo of its own choices", () => {
    const { looks } = history();
    looks.choose(LOOKS[1]!);
    looks.choose(LOOKS[2]!);
    // The draft catches up one choice at a time.
    looks.follow(LOOKS[1]!);
    expect(looks.current).toBe(LOOKS[2]);
    looks.follow(LOOKS[2]!);
    // Starting over sets the draft's look from outside.
    looks.follow(asBuilderForm(null));
    expect(sameLook(looks.current, asBuilderForm(null))).toBe(true);
    expect(looks.canUndo).toBe(true);
  });
});
