import { describe, expect, it } from "vitest";
import { crew, working } from "./fixtures";
import { layoutOverlay } from "./layoutOverlay";
import { noticeHeight } from "./notice";

const long = "word ".repeat(100);

describe("noticeHeight", () => {
  it.each([
    ["", 30],
    ["hi", 30],
    ["x".repeat(26), 30],
    ["x".repeat(27), 38],
    ["x".repeat(52), 38],
    ["x".repeat(53), 52],
    [long, 122],
    // runs of white space count once; the ends are trimmed
    ["  " + "ab\n\n\t   ".repeat(9) + "  ", 30],
  ])("%j is %i high", (text, height) => {
    expect(noticeHeight(text)).toBe(height);
  });
});

describe("notice in the desk style", () => {
  const desk = (buddyIndex: number | null, text = "Lunch?") =>
    layoutOverlay({
      buddies: crew(["needs_hand", "working"]),
      size: "medium",
      quiet: false,
      align: "right",
      notice: { buddyIndex, text },
    });

  it("goes above its author, replacing the author's own status bubble", () => {
    const l = desk(0);
    expect(l.bubbles).toEqual([
      { buddyIndex: 0, x: 12, y: 70, w: 232, h: 30, notice: true, close: { x: 216, y: 70, w: 28, h: 28 } },
    ]);
    expect(l.height).toBe(242);
  });

  it("climbs over a neighbour's bubble and grows the window upward when nothing else is free", () => {
    const l = desk(1);
    // above would cover buddy 0's bubble and below leaves the window: it moves 4 above that bubble, to -24
    expect(l.height).toBe(266);
    expect(l.width).toBe(300);
    expect(l.box).toEqual({ x: 0, y: 24, w: 300, h: 242 });
    expect(l.items.map((i) => i.y)).toEqual([128, 128]);
    expect(l.grip.y).toBe(148 + 24);
    expect(l.bubbles).toEqual([
      { buddyIndex: 0, x: 64, y: 34, w: 128, h: 90 },
      { buddyIndex: 1, x: 68, y: 0, w: 232, h: 30, notice: true, close: { x: 272, y: 0, w: 28, h: 28 } },
    ]);
    expect(l.hits.map((h) => h.kind)).toEqual(["item", "item", "bubble", "dismiss", "bubble", "grip", "chevron"]);
  });

  it("for an author who is not shown, sits by the chip, else by the grip, with index -1", () => {
    const withChip = layoutOverlay({
      buddies: working(12),
      size: "medium",
      quiet: false,
      notice: { buddyIndex: 11, text: "hey" },
    });
    const chip = withChip.chip!;
    const notice = withChip.bubbles.at(-1)!;
    expect(notice).toMatchObject({ buddyIndex: -1, notice: true });
    // the chip is on the second row of heads: right above it would cover the first row, so it rises 4 above that
    expect(chip.y).toBe(162);
    expect(notice.y).toBe(110 - 4 - 30);
    expect(notice.x).toBe(Math.min(Math.max(0, chip.x + chip.w / 2 - 116), withChip.width - 232));

    const noChip = layoutOverlay({
      buddies: working(2),
      size: "medium",
      quiet: false,
      notice: { buddyIndex: null, text: "hey" },
    });
    const n2 = noChip.bubbles.at(-1)!;
    expect(n2.buddyIndex).toBe(-1);
    // centred by the grip it would cover the sprite beside it, above and below, so it rises over the sprite
    expect(n2.x).toBe(300 - 232);
    expect(n2.y).toBe(104 - 4 - 30);
  });
});

describe("notice on the bar and the stack", () => {
  const bar = (dock: "up" | "down", text: string) =>
    layoutOverlay({
      buddies: working(2),
      size: "small",
      quiet: false,
      style: "bar",
      dock,
      notice: { buddyIndex: 0, text },
    });

  it("a bar docked up keeps a notice too tall for the space above there, growing the window down by the overshoot", () => {
    const l = bar("up", long);
    expect(l.pill!.y).toBe(94 + 32);
    expect(l.height).toBe(154 + 32);
    expect(l.width).toBe(320);
    expect(l.bubbles).toEqual([
      { buddyIndex: 0, x: 13, y: 0, w: 232, h: 122, notice: true, close: { x: 217, y: 0, w: 28, h: 28 } },
    ]);
    expect(l.hits.slice(2, 4).map((h) => h.kind)).toEqual(["dismiss", "bubble"]);
  });

  it.each([
    ["up", "short", 94 - 4 - 30, 154],
    ["down", "short", 60 + 4, 154],
    ["down", long, 64, 64 + 122],
  ] as const)("docked %s with a %s line sits at y %i in a window %i high", (dock, text, y, height) => {
    const l = bar(dock, text === "short" ? "See you at 3" : text);
    expect(l.bubbles.at(-1)!.y).toBe(y);
    expect(l.height).toBe(height);
  });

  it.each([
    ["left", 64],
    ["right", 50],
  ] as const)(
    "a stack aligned %s puts the 232-wide notice beside the pill at x %i, centred on its author",
    (align, x) => {
      const l = layoutOverlay({
        buddies: working(2),
        size: "small",
        quiet: false,
        style: "stack",
        align,
        notice: { buddyIndex: 1, text: "ok" },
      });
      expect(l.bubbles).toEqual([
        { buddyIndex: 1, x, y: 68, w: 232, h: 30, notice: true, close: { x: x + 204, y: 68, w: 28, h: 28 } },
      ]);
    },
  );

  it("clamps a tall stack notice to the window's top", () => {
    const l = layoutOverlay({
      buddies: [],
      size: "small",
      quiet: false,
      style: "stack",
      align: "left",
      notice: { buddyIndex: null, text: long },
    });
    expect(l.bubbles[0]!.y).toBe(0);
    expect(l.height).toBe(122);
  });
});
