import { describe, expect, it } from "vitest";
import { labelWidth, layoutBar, layoutStack, selfActionKinds } from "./barStack";
import type { OverlayLayout } from "./records";

const range = (n: number) => Array.from({ length: n }, (_, i) => i);
const headXs = (l: OverlayLayout) => [...l.items].sort((a, b) => a.z - b.z).map((i) => i.x);

describe("bar", () => {
  it("two heads at small with no room name: a 108-wide pill centred in 320", () => {
    const l = layoutBar("small", [0, 1], [], false, "down", null, null);
    expect(l).toMatchObject({ mode: "bar", width: 320, height: 154, chevron: null, showNames: false, label: null });
    expect(l.pill).toEqual({ x: 106, y: 14, w: 108, h: 46 });
    expect(headXs(l)).toEqual([112, 154]);
    expect(l.grip).toEqual({ x: 194, y: 20, w: 14, h: 34 });
  });

  it("reserves the dock side above the pill when docked up", () => {
    expect(layoutBar("small", [0], [], false, "up", null, null).pill!.y).toBe(94);
  });

  it.each([
    ["Studio", "medium", 50],
    ["Studio", "small", Math.ceil(6 * 11.5 * 0.66) + 2],
    ["A very long room name indeed, far too long", "large", 140],
  ] as const)("label %j at %s is %i wide", (name, size, width) => {
    expect(labelWidth(name, size)).toBe(width);
  });

  it("walks label, heads, chip, buttons and grip from the pill's left", () => {
    const l = layoutBar("medium", [0, 1, 2], [3, 4], false, "down", "  Studio  ", { focus: true, help: true });
    const left = l.pill!.x;
    expect(l.label).toEqual({ text: "Studio", fontSize: 12, x: left + 12, y: 20, w: 50, h: 38 });
    expect(headXs(l).map((x) => x - left)).toEqual([72, 118, 164]);
    expect(l.chip).toMatchObject({ x: left + 210, y: 20, w: 38, h: 38, count: 2, buddyIndexes: [3, 4] });
    expect(l.actions).toEqual([
      { action: "focus", x: left + 256, y: 24, w: 78, h: 30 },
      { action: "help", x: left + 342, y: 24, w: 108, h: 30 },
    ]);
    expect(l.grip).toEqual({ x: left + 456, y: 20, w: 14, h: 38 });
    // the grip is followed by the pill's own padding and nothing else
    expect(l.pill!.w).toBe(476);
    expect(l.width).toBe(Math.ceil(476 + 28 + 128));
    expect(left).toBe(Math.round((l.width - 476) / 2));
    expect(l.hits.map((h) => h.kind)).toEqual(["item", "item", "item", "chip", "action", "action", "grip", "pill"]);
    expect(l.hits.find((h) => h.kind === "grip")!.pad).toBe(0);
  });

  it("a chip alone sits right after the lead padding", () => {
    const l = layoutBar("small", [], [0, 1], true, "down", null, null);
    expect(l.chip!.x - l.pill!.x).toBe(6);
    expect(l.chip!.w).toBe(34);
    expect(l.pill!.w).toBe(6 + 34 + 26);
  });
});

describe("stack", () => {
  it.each([
    ["right", 286],
    ["left", 14],
  ] as const)("aligned %s puts the pill at x %i in a 346-wide window", (align, x) => {
    const l = layoutStack("large", [0, 1], [], false, align, null);
    expect(l.width).toBe(346);
    expect(l.pill!.x).toBe(x);
    expect(l.items.every((i) => i.x === x + 6 && i.w === 34 && i.kind === "head")).toBe(true);
  });

  it("runs heads, chip, buttons and grip down the pill", () => {
    const l = layoutStack("small", [0, 1], [2], false, "left", { focus: true, help: true });
    expect([...l.items].sort((a, b) => a.z - b.z).map((i) => i.y)).toEqual([23, 66]);
    expect(l.chip).toMatchObject({ x: 20, y: 14 + 95, w: 34, h: 34 });
    expect(l.actions).toEqual([
      { action: "focus", x: 22, y: 14 + 140, w: 30, h: 30 },
      { action: "help", x: 22, y: 14 + 179, w: 30, h: 30 },
    ]);
    expect(l.grip).toEqual({ x: 14, y: 14 + 213, w: 46, h: 20 });
    expect(l.pill).toEqual({ x: 14, y: 14, w: 46, h: 235 });
    expect(l.height).toBe(263);
    expect(l.chevron).toBeNull();
  });

  it.each([
    ["empty", [], [], null, 13],
    ["only a chip", [], [0], null, 9 + 34 + 4],
    ["heads, no buttons", [0, 1], [], null, 86 + 4],
  ] as const)("%s: grip offset %i", (_name, shown, rest, actions, gripOffset) => {
    const l = layoutStack("medium", [...shown], [...rest], false, "left", actions);
    expect(l.grip.y - 14).toBe(gripOffset);
    expect(l.pill!.h).toBe(gripOffset + 22);
  });

  it("ignores the size preference", () => {
    const a = layoutStack("small", range(3), [], false, "left", null);
    const b = layoutStack("large", range(3), [], false, "left", null);
    expect({ ...b, size: "small" }).toEqual(a);
  });
});

describe("selfActionKinds", () => {
  it.each([
    [{ focus: true, help: true }, ["focus", "help"]],
    [{ focus: false, help: true }, ["help"]],
    [{ focus: true, help: false }, ["focus"]],
    [null, []],
  ] as const)("%o gives %o", (input, kinds) => {
    expect(selfActionKinds(input)).toEqual(kinds);
  });
});
