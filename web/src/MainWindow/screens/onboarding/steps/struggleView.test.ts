import { describe, expect, it } from "vitest";
import type { StruggleKey } from "../../../../shared/snapshot";
import { struggleChoices, toggleStruggle } from "./struggleView";

const ranks = (chosen: StruggleKey[]) =>
  struggleChoices(chosen)
    .filter((choice) => choice.rank)
    .map((choice) => `${choice.rank} ${choice.key}`);

describe("the struggle step's choices", () => {
  it("adds at the end while fewer than three are chosen; a fourth does nothing", () => {
    let chosen: StruggleKey[] = [];
    for (const key of ["phone", "stuck", "alone", "meet"] as StruggleKey[]) chosen = toggleStruggle(chosen, key);
    expect(chosen).toEqual(["phone", "stuck", "alone"]);
    // Ranks follow the order chosen, not the order shown.
    expect(ranks(chosen)).toEqual(["2nd stuck", "3rd alone", "1st phone"]);
  });

  it("taking off the second makes the third the second", () => {
    const chosen = toggleStruggle(["phone", "stuck", "alone"], "stuck");
    expect(chosen).toEqual(["phone", "alone"]);
    expect(ranks(chosen)).toEqual(["2nd alone", "1st phone"]);
    // With room again, a new one goes last.
    expect(toggleStruggle(chosen, "other")).toEqual(["phone", "alone", "other"]);
  });

  it("offers the six choices in their order, none ranked before a choice", () => {
    expect(struggleChoices([]).map((c) => [c.key, c.rank])).toEqual([
      ["stuck", null],
      ["meet", null],
      ["alone", null],
      ["start", null],
      ["phone", null],
      ["other", null],
    ]);
  });
});
