import { describe, expect, it } from "vitest";
import { miniChatHeight } from "./miniChatSize";

describe("mini chat height", () => {
  it.each([
    ["no lines: the floor", [], 150],
    ["one short line: still the floor", [{ body: "hi" }], 150],
    ["a 35-character line wraps to two", [{ body: "x".repeat(35) }, { body: "a\nb" }], 98 + (16 + 34 + 8) * 2],
    ["many lines: the ceiling", Array.from({ length: 8 }, () => ({ body: "x".repeat(100) })), 320],
  ])("%s", (_n, lines, h) => {
    expect(miniChatHeight(lines)).toBe(h);
  });
});
