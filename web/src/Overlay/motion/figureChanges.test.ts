import { describe, expect, it } from "vitest";
import type { BuddyStatus } from "../../shared/snapshot";
import { idChanges, orderChanged, statusPulses } from "./figureChanges";

const list = (text: string) => (text === "" ? [] : text.split(" "));
const entries = (pairs: Array<[string, BuddyStatus]>) => pairs.map(([userId, status]) => ({ userId, status }));

describe("figure list changes", () => {
  it.each([
    ["a b c", "a b c", false],
    ["a b c", "b a c", true],
    ["a b c", "a c", false], // someone left, the rest kept their order
    ["a b", "x a y b", false], // arrivals around them do not count
    ["a b c", "c d a", true],
    ["", "a b", false],
  ])("order %s → %s changed: %s", (before, after, changed) => {
    expect(orderChanged(list(before), list(after))).toBe(changed);
  });

  it("names who came and who went", () => {
    expect(idChanges(["a", "b", "c"], ["c", "d", "a"])).toEqual({ entered: ["d"], left: ["b"] });
  });
});

describe("status pulses", () => {
  it("rings nobody for the first list", () => {
    expect(statusPulses(null, entries([["a", "needs_hand"]]))).toEqual([]);
  });

  it.each<[string, BuddyStatus, BuddyStatus | null, string | null]>([
    ["a new face", "working", null, "sat"],
    ["a raised hand", "needs_hand", "working", "hand"],
    ["a win", "celebrating", "needs_hand", "win"],
    ["a new face already stuck", "needs_hand", null, "sat"],
    ["an unchanged hand", "needs_hand", "needs_hand", null],
    ["going away", "away", "working", null],
    ["back to work", "working", "celebrating", null],
  ])("%s", (_, now, before, kind) => {
    const prev =
      before === null
        ? entries([["z", "working"]])
        : entries([
            ["z", "working"],
            ["a", before],
          ]);
    const pulses = statusPulses(
      prev,
      entries([
        ["z", "working"],
        ["a", now],
      ]),
    );
    expect(pulses).toEqual(kind === null ? [] : [{ userId: "a", kind }]);
  });
});
