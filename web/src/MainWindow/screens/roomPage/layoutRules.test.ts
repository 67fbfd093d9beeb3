import { describe, expect, it } from "vitest";
import {
  chooseLayout,
  clampSideWidth,
  clampStageHeight,
  collapseApplies,
  effectiveLayout,
  storedLayout,
  storedSideWidth,
  type LayoutMode,
} from "./layoutRules";

/** The room page beside a rail of this width, with the frame's padding of 32 on each side. */
const pageBeside = (windowWidth: number, rail = 240) => windowWidth - rail - 64;

describe("effective layout", () => {
  it.each<[string, { hasRoom: boolean; windowWidth: number; stored: LayoutMode }, LayoutMode]>([
    ["no room is always beside", { hasRoom: false, windowWidth: 1600, stored: "max" }, "side"],
    ["1039 px is narrow: below shows beside", { hasRoom: true, windowWidth: 1039, stored: "below" }, "side"],
    ["1040 px is wide: below stays", { hasRoom: true, windowWidth: 1040, stored: "below" }, "below"],
    ["narrow keeps max", { hasRoom: true, windowWidth: 900, stored: "max" }, "max"],
    ["wide keeps side", { hasRoom: true, windowWidth: 1400, stored: "side" }, "side"],
  ])("%s", (_name, input, mode) => {
    expect(effectiveLayout(input)).toBe(mode);
  });

  it.each<[string | null, LayoutMode]>([
    ["below", "below"],
    ["max", "max"],
    ["side", "side"],
    ["Below", "side"],
    ["", "side"],
    [null, "side"],
  ])("reads a stored %j as %s", (value, mode) => {
    expect(storedLayout(value)).toBe(mode);
  });

  it("remembers the layout before max for Restore, from below and from side", () => {
    const fromBelow = chooseLayout({ stored: "below", restore: "below" }, "below", "max");
    expect(fromBelow).toEqual({ stored: "max", restore: "below" });
    // Choosing max twice keeps what Restore goes back to.
    expect(chooseLayout(fromBelow, "max", "max")).toEqual({ stored: "max", restore: "below" });
    // A narrow window showed "below" as "side": that is what Restore returns to.
    expect(chooseLayout({ stored: "below", restore: "below" }, "side", "max")).toEqual({
      stored: "max",
      restore: "side",
    });
    expect(chooseLayout(fromBelow, "max", "side")).toEqual({ stored: "side", restore: "side" });
  });

  it.each<[boolean, LayoutMode, boolean]>([
    [false, "side", true],
    [false, "below", true],
    [false, "max", false],
    [true, "side", false],
  ])("hiding the chat applies when narrow is %s in %s: %s", (narrow, mode, applies) => {
    expect(collapseApplies(narrow, mode)).toBe(applies);
  });
});

describe("column width", () => {
  it.each<[string, string | null, number]>([
    ["a stored 600 is ignored", "600", 300],
    ["a stored 279 is ignored", "279", 300],
    ["a stored 560 holds", "560", 560],
    ["a stored 280 holds", "280", 280],
    ["a fraction is no width", "300.5", 300],
    ["nothing stored", null, 300],
    ["words", "wide", 300],
  ])("%s", (_name, value, width) => {
    expect(storedSideWidth(value)).toBe(width);
  });

  it.each<[string, number, number | null, number]>([
    ["500 at a 900 px window shows 280", 500, pageBeside(900), 280],
    ["500 at a 1440 px window shows 500", 500, pageBeside(1440), 500],
    ["the widest leaves the stage 480 and the gap", 560, 1000, 504],
    ["never past 560", 700, 2000, 560],
    ["never under 280", 100, 2000, 280],
    ["rounded", 333.6, 2000, 334],
    ["without a measured page only the range holds", 600, null, 560],
  ])("%s", (_name, width, pageWidth, shown) => {
    expect(clampSideWidth(width, pageWidth)).toBe(shown);
  });
});

describe("stage height below", () => {
  it.each<[string, number, number | null, number]>([
    ["default fits a tall page", 420, 900, 420],
    ["the chat keeps 200 and the gap", 800, 900, 684],
    ["never under 280", 100, 900, 280],
    ["a short page still gives the stage 280", 420, 400, 280],
    ["without a known height only the floor holds", 2000, null, 2000],
  ])("%s", (_name, height, pageHeight, shown) => {
    expect(clampStageHeight(height, pageHeight)).toBe(shown);
  });
});
