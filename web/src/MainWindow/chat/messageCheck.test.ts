import { describe, expect, it } from "vitest";
import { checkMessage, COMPOSER_SUGGESTIONS, TOO_LONG_TEXT } from "./messageCheck";

describe("checkMessage", () => {
  it.each([
    ["empty", "", { ok: false, problem: "empty", remaining: 500, showCounter: false }],
    ["only blanks", "  \n ", { ok: false, problem: "empty", body: "" }],
    ["trimmed", "  hi  ", { ok: true, body: "hi", remaining: 498, showCounter: false }],
    ["449 characters", "x".repeat(449), { ok: true, remaining: 51, showCounter: false }],
    ["450 characters show the counter with 50 left", "x".repeat(450), { ok: true, remaining: 50, showCounter: true }],
    ["exactly 500 after trimming", ` ${"x".repeat(500)} `, { ok: true, remaining: 0, message: null }],
    ["501 is refused", "x".repeat(501), { ok: false, problem: "too_long", message: TOO_LONG_TEXT, remaining: -1 }],
    ["an emoji counts as two units", "😀".repeat(251), { ok: false, problem: "too_long", remaining: -2 }],
  ])("%s", (_, text, expected) => expect(checkMessage(text)).toMatchObject(expected));

  it("takes another limit", () => expect(checkMessage("abcd", 3)).toMatchObject({ ok: false, remaining: -1 }));
});

it("offers two starters, the first leaving the sentence open", () => {
  expect(COMPOSER_SUGGESTIONS).toEqual([
    { label: "Morning! Today I'm working on…", draft: "Morning! Today I'm working on " },
    { label: "Anyone around later today?", draft: "Anyone around later today?" },
  ]);
});
