import { describe, expect, it } from "vitest";
import type { Buddy } from "../../shared/snapshot";
import { chipTipText, tipContent, tipMaxWidth, tipPlace, type TipPlaceInput } from "./tooltipPlace";
import { makeBuddy } from "../../testing/factories";

const buddy = (userId: string, patch: Partial<Buddy> = {}): Buddy => makeBuddy({ userId, ...patch });

const base: TipPlaceInput = {
  anchor: { x: 100, y: 40, w: 40, h: 60 },
  bubble: null,
  deskFigure: false,
  tip: { w: 80, h: 20 },
  window: { width: 300, height: 200 },
  style: "desk",
  dock: "up",
  align: "right",
  deskGap: 24,
};

describe("tooltip place", () => {
  it.each<[string, Partial<TipPlaceInput>, { x: number; y: number }]>([
    ["desk figure: centred below when it fits", { deskFigure: true }, { x: 80, y: 108 }],
    [
      "desk figure near the bottom: above its bubble",
      { deskFigure: true, anchor: { x: 100, y: 130, w: 40, h: 60 }, bubble: { x: 90, y: 100, w: 60, h: 24 } },
      { x: 80, y: 72 },
    ],
    [
      "desk figure without room anywhere: clamped into the window",
      { deskFigure: true, anchor: { x: 100, y: 10, w: 40, h: 180 } },
      { x: 80, y: 0 },
    ],
    ["desk chip: the size's tip gap above", {}, { x: 80, y: -4 }],
    ["bar docked up: 8 above", { style: "bar" }, { x: 80, y: 12 }],
    ["bar docked down: 8 below", { style: "bar", dock: "down" }, { x: 80, y: 108 }],
    ["kept 4 inside the left edge", { anchor: { x: 0, y: 40, w: 20, h: 60 }, style: "bar" }, { x: 4, y: 12 }],
    ["kept 4 inside the right edge", { anchor: { x: 280, y: 40, w: 20, h: 60 }, style: "bar" }, { x: 216, y: 12 }],
    ["stack on the right: 14 to its left, centred", { style: "stack" }, { x: 6, y: 60 }],
    ["stack on the left: 14 to its right", { style: "stack", align: "left" }, { x: 154, y: 60 }],
  ])("%s", (_, patch, expected) => {
    expect(tipPlace({ ...base, ...patch })).toEqual(expected);
  });

  it("keeps within 240 and the window, and in the stack within the room beside it", () => {
    expect(tipMaxWidth({ ...base, window: { width: 600, height: 200 } })).toBe(240);
    expect(tipMaxWidth({ ...base, window: { width: 100, height: 200 } })).toBe(92);
    expect(tipMaxWidth({ ...base, style: "stack", anchor: { x: 260, y: 0, w: 40, h: 40 } })).toBe(242);
    expect(tipMaxWidth({ ...base, style: "stack", align: "left", anchor: { x: 0, y: 0, w: 40, h: 40 } })).toBe(242);
  });
});

describe("tooltip content", () => {
  const shown = [
    buddy("Ann", { status: "needs_hand", text: "  flaky test " }),
    buddy("Bo", { profession: "Designer" }),
    buddy("Cy", { status: "celebrating" }),
    buddy("Di"),
    buddy("me", { isMe: true, name: "Me", status: "needs_hand" }),
  ];
  const item = (buddyIndex: number) => ({
    kind: "item" as const,
    rect: { x: 0, y: 0, w: 1, h: 1 },
    pad: 0,
    buddyIndex,
  });

  it("gives a stuck person their stuck line and anyone else their name tag, on desks only", () => {
    expect(tipContent(item(0), "desk", shown, 0)).toEqual({ kind: "stuck", text: "✋ flaky test" });
    expect(tipContent(item(4), "desk", shown, 0)).toEqual({ kind: "stuck", text: "✋ Stuck" });
    const tag = tipContent(item(1), "desk", shown, 0);
    expect(tag).toMatchObject({ kind: "tag", tag: { name: "Bo", profession: "Designer" } });
    expect(tipContent(item(1), "bar", shown, 0)).toBeNull();
    expect(tipContent(item(1), "stack", shown, 0)).toBeNull();
    expect(tipContent({ kind: "grip", rect: { x: 0, y: 0, w: 1, h: 1 }, pad: 0 }, "desk", shown, 0)).toBeNull();
  });

  it("lists the chip's people and their distinct states", () => {
    expect(chipTipText([shown[2]!, shown[3]!, shown[1]!, shown[4]!])).toBe(
      "Cy, Di, Bo, You · celebrating, working, stuck",
    );
    const chip = {
      kind: "chip" as const,
      rect: { x: 0, y: 0, w: 1, h: 1 },
      pad: 0,
      chip: { x: 0, y: 0, w: 1, h: 1, count: 2, buddyIndexes: [3, 2] },
    };
    expect(tipContent(chip, "bar", shown, 0)).toEqual({ kind: "chip", text: "Di, Cy · working, celebrating" });
  });
});
