import { describe, expect, it } from "vitest";
import { layoutBar, layoutStack } from "./barStack";
import { layoutRow } from "./deskModes";
import { placePanels } from "./panels";

describe("placePanels on a desk", () => {
  const row = (align: "left" | "right" = "right") => layoutRow("medium", [0], [], false, align); // 300 × 242

  it("returns the layout itself without requests", () => {
    const l = row();
    expect(placePanels(l, [], "up", "right")).toBe(l);
  });

  it("docked up, a toast without anchorY puts the reference line at 0 and both stack from the top", () => {
    const l = row();
    const placed = placePanels(
      l,
      [
        { kind: "toast", w: 200, h: 40 },
        { kind: "card", w: 240, h: 120, anchorX: 150, anchorY: 104 },
      ],
      "up",
      "right",
    );
    expect(placed.height).toBe(242 + 172);
    expect(placed.width).toBe(300);
    expect(placed.panels).toEqual([
      { kind: "toast", rect: { x: 92, y: 126, w: 200, h: 40 } },
      { kind: "card", rect: { x: 30, y: 0, w: 240, h: 120 }, anchorX: 150 },
    ]);
    expect(placed.items[0]!.y).toBe(l.items[0]!.y + 172);
    expect(placed.box).toEqual({ x: 0, y: 172, w: 300, h: 242 });
    expect(placed.hits.slice(-2).map((h) => [h.kind, h.pad])).toEqual([
      ["toast", 0],
      ["card", 0],
    ]);
  });

  it("docked up, grows only by what does not fit above the anchor", () => {
    const placed = placePanels(row(), [{ kind: "card", w: 200, h: 120, anchorX: 100, anchorY: 100 }], "up", "left");
    expect(placed.height).toBe(242 + 26);
    expect(placed.panels[0]!.rect).toEqual({ x: 8, y: 0, w: 200, h: 120 });
  });

  it("docked down, stacks below the layout and grows by the stack", () => {
    const placed = placePanels(
      row(),
      [
        { kind: "menu", w: 100, h: 50 },
        { kind: "quick", w: 100, h: 30 },
      ],
      "down",
      "left",
    );
    expect(placed.panels.map((p) => p.rect)).toEqual([
      { x: 8, y: 248, w: 100, h: 50 },
      { x: 8, y: 304, w: 100, h: 30 },
    ]);
    expect(placed.height).toBe(242 + 92);
  });

  it("aligned right, a wide panel widens the window and shifts the layout right", () => {
    const l = row();
    const placed = placePanels(l, [{ kind: "card", w: 400, h: 50, anchorX: 120, anchorY: 300 }], "up", "right");
    expect(placed.width).toBe(416);
    expect(placed.grip.x).toBe(l.grip.x + 116);
    // centred on its moved anchor (236) it would end at 436: clamped to 8 from the right edge
    expect(placed.panels[0]).toEqual({ kind: "card", rect: { x: 8, y: 244, w: 400, h: 50 }, anchorX: 236 });
  });
});

describe("placePanels on a bar", () => {
  const bar = (dock: "up" | "down") => layoutBar("small", [0, 1], [], false, dock, null, null); // pill 106,y,108×46

  it("docked up, moves everything down so the top panel starts 14 from the top", () => {
    const placed = placePanels(bar("up"), [{ kind: "card", w: 200, h: 100 }], "up", "right");
    expect(placed.pill!.y).toBe(94 + 26);
    expect(placed.height).toBe(154 + 26);
    expect(placed.panels).toEqual([{ kind: "card", rect: { x: 60, y: 14, w: 200, h: 100 }, anchorX: 160 }]);
  });

  it("docked down, stacks below the pill and grows to keep 14 under the last panel", () => {
    const placed = placePanels(bar("down"), [{ kind: "menu", w: 120, h: 100, anchorX: 300 }], "down", "left");
    expect(placed.panels).toEqual([{ kind: "menu", rect: { x: 186, y: 66, w: 120, h: 100 }, anchorX: 300 }]);
    expect(placed.height).toBe(180);
  });
});

describe("placePanels on a stack", () => {
  it("aligned right and docked up, sits left of the pill, rising from its bottom as the window grows", () => {
    const l = layoutStack("small", [0, 1], [], false, "right", null); // 346 × 140, pill 286,14,46×112
    const placed = placePanels(l, [{ kind: "card", w: 260, h: 200 }], "up", "right");
    expect([placed.width, placed.height]).toEqual([346, 228]);
    expect(placed.pill).toEqual({ x: 286, y: 102, w: 46, h: 112 });
    expect(placed.panels[0]!.rect).toEqual({ x: 20, y: 14, w: 260, h: 200 });
  });

  it("aligned left and docked down, sits right of the pill from its top, widening for a wide panel", () => {
    const l = layoutStack("small", [0], [], false, "left", null);
    const placed = placePanels(
      l,
      [
        { kind: "card", w: 300, h: 40 },
        { kind: "toast", w: 100, h: 20 },
      ],
      "down",
      "left",
    );
    expect(placed.width).toBe(28 + 46 + 6 + 300);
    expect(placed.panels.map((p) => p.rect)).toEqual([
      { x: 66, y: 14, w: 300, h: 40 },
      { x: 66, y: 60, w: 100, h: 20 },
    ]);
  });
});
