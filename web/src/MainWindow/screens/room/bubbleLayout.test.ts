import { describe, expect, it } from "vitest";
import type { DeskSlot } from "../../stage/stageGeometry";
import {
  TAIL_MARGIN,
  TOP_LIMIT,
  availableWidths,
  layoutScene,
  narrowWidth,
  overlaps,
  placeChip,
  spreadBubbles,
  statusMaxWidth,
  type DrawnBubble,
  type LayoutPerson,
} from "./bubbleLayout";

/** A desk with its sprite centred at x, feet at `feet`. */
function slot(x: number, feet: number, row = 0, w = 90): DeskSlot {
  const h = w * 1.3;
  return {
    isMe: false,
    row,
    depth: row,
    sprite: { x: x - w / 2, y: feet - h, width: w, height: h },
    plate: { x: x - w * 0.59, y: feet + 4, width: w * 1.18, height: 36 },
    bubble: { x: x - w * 0.59, y: feet - h - 28, width: w * 1.18, height: 24 },
    z: 1,
  };
}
const person = (id: string, s: DeskSlot, patch: Partial<LayoutPerson> = {}): LayoutPerson => ({
  id,
  slot: s,
  kind: "status",
  name: id,
  time: null,
  profession: null,
  joinable: false,
  urgent: false,
  ...patch,
});
const STAGE = { width: 800, height: 500 };

describe("available width", () => {
  it("is the distance to the nearest figure of the same row less 4, the plate's width when alone", () => {
    const widths = availableWidths([
      { id: "a", slot: slot(100, 300) },
      { id: "b", slot: slot(220, 300) },
      { id: "c", slot: slot(400, 300) },
      { id: "d", slot: slot(300, 450, 1) },
    ]);
    expect(widths).toEqual({ a: 116, b: 116, c: 176, d: 90 * 1.18 });
  });
});

describe("bubble boxes", () => {
  it("sits each bubble on its person's head, back row first, and stacks the row in front under the one behind", () => {
    const people = [person("front", slot(400, 500, 1)), person("back", slot(400, 280, 0))];
    const layout = layoutScene(people, { width: 800, height: 600 });
    const back = layout.bubbles.back!;
    const front = layout.bubbles.front!;
    expect(back.box.y + back.box.height).toBeCloseTo(people[1]!.slot.bubble.y + 24);
    expect(back.box.y).toBeGreaterThanOrEqual(TOP_LIMIT - 2);
    // The front bubble never rises into the back row's tag.
    expect(front.box.y).toBeGreaterThanOrEqual(layout.tags.back!.y + layout.tags.back!.height - 2);
    expect(layout.font).toBe(12);
  });

  it.each([
    {
      name: "a chat line gets up to 4 lines of 14 px",
      kind: "chat" as const,
      feet: 400,
      lines: 4,
      height: 20 + 4 * 14,
    },
    { name: "a status gets up to 3 lines", kind: "status" as const, feet: 400, lines: 3, height: 17 + 3 * 15 },
    { name: "no room under the top limit: no bubble", kind: "status" as const, feet: 215, lines: 0, height: 0 },
  ])("$name", ({ kind, feet, lines, height }) => {
    const layout = layoutScene([person("a", slot(400, feet), { kind })], STAGE);
    const bubble = layout.bubbles.a;
    if (lines === 0) expect(bubble).toBeNull();
    else expect(bubble).toMatchObject({ lines, box: { height } });
  });

  it("still gives an urgent bubble one line where there is no room", () => {
    const layout = layoutScene([person("a", slot(400, 215), { urgent: true })], STAGE);
    expect(layout.bubbles.a?.lines).toBe(1);
  });

  it("draws nothing for a person without a bubble, and 11 px type when anyone is cramped", () => {
    const layout = layoutScene([person("a", slot(100, 400), { kind: "none" }), person("b", slot(180, 400))], STAGE);
    expect(layout.bubbles.a).toBeNull();
    expect(layout.font).toBe(11);
  });

  it("widens a stuck bubble more than others", () => {
    expect(statusMaxWidth(60, false)).toBe(84);
    expect(statusMaxWidth(60, true)).toBe(136);
    expect(statusMaxWidth(200, false)).toBe(150);
  });
});

describe("join chips", () => {
  it("goes 2 px under the tag when that is free", () => {
    const layout = layoutScene([person("a", slot(400, 300), { joinable: true })], STAGE);
    const tag = layout.tags.a!;
    expect(layout.chips.a).toMatchObject({ y: tag.y + tag.height + 2, height: 28 });
    expect(layout.chips.a!.x + layout.chips.a!.width / 2).toBeCloseTo(tag.x + tag.width / 2);
  });

  it("moves aside to the cheapest free place, and is not drawn when none is free", () => {
    const tag = { x: 300, y: 400, width: 100, height: 34 };
    const under = { x: 290, y: 436, width: 120, height: 28 };
    const moved = placeChip(tag, 96, 200, [under], STAGE);
    expect(moved).not.toBeNull();
    expect(overlaps(moved!, under)).toBe(false);
    expect(placeChip(tag, 96, 200, [{ x: 0, y: 0, width: 800, height: 500 }], STAGE)).toBeNull();
  });

  it("keeps inside the stage sideways", () => {
    const chip = placeChip({ x: -20, y: 300, width: 60, height: 34 }, 96, 200, [], STAGE);
    expect(chip!.x).toBeGreaterThanOrEqual(4);
  });

  it("leaves a chip out when nothing near its tag is free, so the bubble shows Join", () => {
    const layout = layoutScene([person("a", slot(55, 470), { joinable: true })], { width: 110, height: 480 });
    expect(layout.chips.a).toBeNull();
  });
});

describe("spreading a crowded row", () => {
  const row = (centres: number[], width = 120): DrawnBubble[] =>
    centres.map((centre, i) => ({ id: `b${i}`, row: 0, centre, width, top: 200, height: 60 }));

  it("leaves bubbles that do not touch where they are", () => {
    const shifts = spreadBubbles(row([100, 300, 500]), 800);
    expect(Object.values(shifts)).toEqual([
      { shift: 0, lift: 0 },
      { shift: 0, lift: 0 },
      { shift: 0, lift: 0 },
    ]);
  });

  it("spreads them sideways, each tail still over its person, and lifts what still overlaps", () => {
    const drawn = row([300, 340, 380, 420]);
    const shifts = spreadBubbles(drawn, 800);
    for (const b of drawn) {
      const { shift, lift } = shifts[b.id]!;
      expect(Math.abs(shift)).toBeLessThanOrEqual(b.width / 2 - TAIL_MARGIN);
      expect(lift).toBeGreaterThanOrEqual(0);
      expect(lift).toBeLessThanOrEqual(b.top - TOP_LIMIT);
    }
    expect(shifts.b0!.shift).toBeLessThan(0);
    expect(shifts.b3!.shift).toBeGreaterThan(0);
    expect(Object.values(shifts).some((s) => s.lift > 0)).toBe(true);
  });

  it("keeps a block 4 px inside the stage", () => {
    const shifts = spreadBubbles(row([20, 60]), 800);
    expect(20 - 60 + shifts.b0!.shift).toBeGreaterThanOrEqual(-60 + 14);
  });

  it("handles each row on its own", () => {
    const drawn = [...row([300]), { id: "front", row: 1, centre: 300, width: 120, top: 300, height: 60 }];
    expect(spreadBubbles(drawn, 800).front).toEqual({ shift: 0, lift: 0 });
  });
});

describe("narrowing", () => {
  // A text of 300 px at one line; lines break at the width.
  const measure = (w: number) => ({ height: Math.ceil(300 / w) * 15, overflows: w < 40 });

  it.each([
    { widest: 150, narrowest: 150 },
    { widest: 140, narrowest: 100 },
    { widest: 60, narrowest: 60 },
  ])("from $widest px it finds $narrowest px with the same height", ({ widest, narrowest }) => {
    expect(narrowWidth(widest, measure)).toBe(narrowest);
  });

  it("never narrows so far that something overflows", () => {
    expect(narrowWidth(45, () => ({ height: 15, overflows: false }))).toBe(28);
    expect(narrowWidth(45, (w) => ({ height: 15, overflows: w < 41 }))).toBe(41);
  });
});
