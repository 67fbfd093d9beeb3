import { describe, expect, it } from "vitest";
import { working } from "./fixtures";
import { layoutOverlay } from "./layoutOverlay";
import type { OverlaySize, OverlayStyleName } from "../snapshot";

describe("layoutOverlay", () => {
  it.each([
    ["desk", "small", 5, "row"],
    ["desk", "small", 6, "heads"],
    ["desk", "medium", 0, "row"],
    ["desk", "large", 12, "grid"],
    ["bar", "large", 3, "bar"],
    ["stack", "small", 3, "stack"],
    ["fancy", "medium", 1, "row"],
  ])("style %s at %s with %i buddies lays out as %s", (style, size, n, mode) => {
    expect(
      layoutOverlay({ buddies: working(n), size: size as OverlaySize, quiet: false, style: style as OverlayStyleName })
        .mode,
    ).toBe(mode);
  });

  it("chooses heads by everyone passed in, not by who is shown", () => {
    // quiet leaves only the user, but six people are in the room
    const l = layoutOverlay({ buddies: working(5, true), size: "small", quiet: true });
    expect(l.mode).toBe("heads");
    expect(l.items).toHaveLength(1);
    expect(l.chip!.count).toBe(5);
  });

  it("with no buddies gives a 300-wide row with only grip and chevron", () => {
    const l = layoutOverlay({ buddies: [], size: "small", quiet: false });
    expect(l).toMatchObject({ mode: "row", width: 300, showNames: false, chip: null, items: [], bubbles: [] });
    expect(l.hits.map((h) => h.kind)).toEqual(["grip", "chevron"]);
  });

  it("defaults to the first corner: aligned right and docked up", () => {
    const args = { buddies: working(2), size: "medium" as const, quiet: false };
    expect(layoutOverlay(args)).toEqual(layoutOverlay({ ...args, align: "right", dock: "up" }));
    expect(layoutOverlay({ ...args, style: "bar" }).pill!.y).toBe(94);
    expect(layoutOverlay({ ...args, style: "stack" }).pill!.x).toBe(286);
  });

  it("shows ten of twelve in every style, the user always among them", () => {
    for (const style of ["desk", "bar", "stack"] as const) {
      for (const size of ["small", "medium", "large"] as const) {
        const l = layoutOverlay({ buddies: working(11, true), size, quiet: false, style });
        expect(l.items).toHaveLength(10);
        expect(l.items.some((i) => i.buddyIndex === 11)).toBe(true);
        expect(l.chip).toMatchObject({ count: 2, buddyIndexes: [9, 10] });
      }
    }
  });

  it("quiet at large has no effect in bar and stack either", () => {
    for (const style of ["bar", "stack"] as const) {
      const l = layoutOverlay({ buddies: working(3, true), size: "large", quiet: true, style });
      expect(l.items).toHaveLength(4);
      expect(l.quiet).toBe(false);
    }
  });

  it("lists items from the highest z down", () => {
    const l = layoutOverlay({ buddies: working(4), size: "small", quiet: false });
    expect(l.items.map((i) => i.z)).toEqual([4, 3, 2, 1]);
  });
});
