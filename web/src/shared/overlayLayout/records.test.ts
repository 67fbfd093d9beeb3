import { describe, expect, it } from "vitest";
import {
  SIZE_LABELS,
  STYLE_LABELS,
  STYLE_SHORT_LABELS,
  OVERLAY_STYLES,
  alignFromCorner,
  dockFromCorner,
  normaliseBackground,
  normaliseLayout,
  normaliseSize,
  normaliseStyle,
  sizeMetrics,
  spriteMetrics,
} from "./records";

describe("preference normalisers", () => {
  it.each([
    [normaliseSize, "medium", "medium"],
    [normaliseSize, "huge", "small"],
    [normaliseSize, undefined, "small"],
    [normaliseLayout, "quiet", "quiet"],
    [normaliseLayout, "QUIET", "auto"],
    [normaliseStyle, "stack", "stack"],
    [normaliseStyle, 3, "desk"],
    [normaliseBackground, "room", "room"],
    [normaliseBackground, null, "none"],
  ] as const)("%o(%o) is %o", (fn, value, expected) => {
    expect((fn as (v: unknown) => string)(value)).toBe(expected);
  });

  it("labels sizes and styles in order", () => {
    expect(SIZE_LABELS).toEqual({ small: "Compact", medium: "Standard", large: "Expanded" });
    expect(OVERLAY_STYLES.map((s) => STYLE_LABELS[s])).toEqual(["Desk buddies", "Floating bar", "Side stack"]);
    expect(OVERLAY_STYLES.map((s) => STYLE_SHORT_LABELS[s])).toEqual(["Desks", "Bar", "Stack"]);
  });
});

describe("size tables", () => {
  it.each([
    [
      "small",
      { dot: 12, room: 16, border: 1.5, tipGap: 20 },
      { spriteWidth: 39, spriteHeight: 52, gap: 3, showNames: false, top: 62, bottomPad: 4 },
    ],
    [
      "medium",
      { dot: 16, room: 20, border: 2, tipGap: 24 },
      { spriteWidth: 88, spriteHeight: 116, gap: 4, showNames: true, top: 104, bottomPad: 6 },
    ],
    [
      "large",
      { dot: 16, room: 20, border: 2, tipGap: 24 },
      { spriteWidth: 120, spriteHeight: 159, gap: 0, showNames: true, top: 64, bottomPad: 6 },
    ],
  ] as const)("%s", (size, metrics, sprite) => {
    expect(sizeMetrics(size)).toEqual(metrics);
    expect(spriteMetrics(size)).toEqual(sprite);
  });
});

describe("placement words from the corner", () => {
  it.each([
    ["top-left", "left", "down"],
    ["top-right", "right", "down"],
    ["bottom-left", "left", "up"],
    ["bottom-right", "right", "up"],
  ] as const)("%s aligns %s and docks %s", (corner, align, dock) => {
    expect(alignFromCorner(corner)).toBe(align);
    expect(dockFromCorner(corner)).toBe(dock);
  });
});
