import { describe, expect, it } from "vitest";
import type { UsualTimeCell } from "../../backend/plansRecords";
import { busyLevel, dayProfile, heatBlocks, slotView } from "./usualHours";

const cell = (slot: number, people: number, extra: Partial<UsualTimeCell> = {}): UsualTimeCell => ({
  dow: 2,
  slot,
  people,
  planned: 0,
  me: false,
  who: Array.from({ length: people }, (_, i) => `u${i}`),
  ...extra,
});

describe("a half-hour's look", () => {
  it.each([
    ["nobody", undefined, { kind: "blank", tint: null, count: null, dot: false }],
    ["one other person", cell(20, 1), { kind: "blank", tint: null, count: null, dot: false }],
    ["the user alone", cell(20, 1, { me: true }), { kind: "me", tint: null, count: null, dot: false }],
    ["two people", cell(20, 2), { kind: "people", tint: 1, count: 2, dot: false }],
    ["three with the user", cell(20, 3, { me: true }), { kind: "overlap", tint: 2, count: 3, dot: false }],
    ["five", cell(20, 5), { kind: "people", tint: 3, count: 5, dot: false }],
    ["a posted time and nobody", cell(20, 0, { planned: 1 }), { kind: "blank", tint: null, count: null, dot: true }],
  ] as const)("%s", (_case, given, view) => {
    expect(slotView(given)).toEqual(view);
  });

  it.each([
    [0, 0],
    [1, 0],
    [2, 1],
    [3, 2],
    [4, 3],
    [9, 3],
  ])("%s people are busy level %s", (people, level) => {
    expect(busyLevel(people)).toBe(level);
  });
});

describe("the composer's day bars", () => {
  it("takes the busier half of each hour, and has none for a weekday without rows", () => {
    const profile = dayProfile([cell(18, 2), cell(19, 4), cell(21, 3), { ...cell(20, 4), dow: 3 }], 2);
    expect(profile).toHaveLength(24);
    expect(profile!.slice(8, 12)).toEqual([0, 3, 2, 0]);
    expect(dayProfile([cell(18, 2)], 5)).toBeNull();
  });
});

describe("heat-map blocks", () => {
  it("joins equal half-hours that follow each other, and ends a block at a blank one", () => {
    const blocks = heatBlocks([cell(14, 2), cell(15, 2), cell(17, 2), cell(18, 3)], 2, 14, 40);
    expect(blocks.map((b) => [b.from, b.to, b.view.count])).toEqual([
      [14, 16, 2],
      [17, 18, 2],
      [18, 19, 3],
    ]);
  });

  it("splits two half-hours with the same count but other people", () => {
    const blocks = heatBlocks([cell(20, 2, { who: ["a", "b"] }), cell(21, 2, { who: ["a", "c"] })], 2, 14, 40);
    expect(blocks.map((b) => [b.from, b.to, b.who])).toEqual([
      [20, 21, ["a", "b"]],
      [21, 22, ["a", "c"]],
    ]);
  });

  it("draws a posted time in an empty half-hour, apart from the people beside it", () => {
    const blocks = heatBlocks([cell(20, 2), cell(21, 2, { planned: 1 }), cell(22, 0, { planned: 1 })], 2, 14, 40);
    expect(blocks.map((b) => [b.from, b.to, b.view.kind, b.view.dot])).toEqual([
      [20, 21, "people", false],
      [21, 22, "people", true],
      [22, 23, "blank", true],
    ]);
  });

  it("keeps to the slots asked for and to the weekday", () => {
    expect(heatBlocks([cell(10, 2), cell(40, 2), { ...cell(20, 2), dow: 3 }], 2, 14, 40)).toEqual([]);
  });
});
