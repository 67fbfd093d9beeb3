import { describe, expect, it } from "vitest";
import { crew, working } from "./fixtures";
import { chipWidth, effectiveQuiet, orderBuddies, selectBuddies } from "./selection";

describe("orderBuddies", () => {
  it("sorts others by status, keeping snapshot order among equals, and puts the user last", () => {
    const list = [
      { isMe: true, status: "needs_hand" as const },
      ...crew(["away", "working", "celebrating", "working", "needs_hand"]),
    ];
    // indexes: 0 me, 1 away, 2 working, 3 celebrating, 4 working, 5 needs_hand
    expect(orderBuddies(list)).toEqual([5, 3, 2, 4, 1, 0]);
  });
});

describe("selectBuddies", () => {
  it("shows at most the maximum with the user among them and the rest in order", () => {
    const list = working(11, true); // 12 with the user at index 11
    const { shown, rest } = selectBuddies(list, false, 10);
    expect(shown).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 11]);
    expect(rest).toEqual([9, 10]);
  });

  it("when quiet, shows only people who need a hand or celebrate, hiding the others in order", () => {
    const list = crew(["working", "celebrating", "away", "needs_hand"], true);
    expect(selectBuddies(list, true, 10)).toEqual({ shown: [3, 1, 4], rest: [0, 2] });
  });

  it("quiet with three working others shows only the user", () => {
    expect(selectBuddies(working(3, true), true, 10)).toEqual({ shown: [3], rest: [0, 1, 2] });
  });

  it("never takes a negative number of others", () => {
    const list = [...working(2), { isMe: true, status: "working" as const }, { isMe: true, status: "away" as const }];
    expect(selectBuddies(list, false, 1)).toEqual({ shown: [2, 3], rest: [0, 1] });
  });

  it("ignores quiet at size large", () => {
    expect(effectiveQuiet("large", true)).toBe(false);
    expect(effectiveQuiet("medium", true)).toBe(true);
  });
});

describe("chipWidth", () => {
  it.each([
    [3, 36, 36],
    [9, 36, 36],
    [10, 36, 37],
    [10, 44, 44],
    [100, 36, 44],
  ])("+%i with minimum %i is %i wide", (hidden, minimum, width) => {
    expect(chipWidth(hidden, minimum)).toBe(width);
  });
});
