import { describe, expect, it } from "vitest";
import {
  canSubmit,
  carryOver,
  checkText,
  cleanStatusText,
  fieldHeight,
  planStatus,
  startingStatus,
  statusCommand,
} from "./statusRules";

const working = (text: string) => ({ pose: "working" as const, text });

describe("status rules", () => {
  it("checks texts: empty only matters for working and done lines, 81 characters is too long", () => {
    expect(checkText("working", "  ")).toBe("empty");
    expect(checkText("done", "")).toBe("empty");
    expect(checkText("need_hand", "")).toBeNull();
    expect(checkText("celebrating", "é".repeat(80))).toBeNull();
    expect(checkText("working", "x".repeat(81))).toBe("too_long");
  });

  it("turns line breaks into blanks and cuts to 80 characters", () => {
    expect(cleanStatusText("first line\nsecond\r\nthird")).toBe("first line second third");
    expect([...cleanStatusText("🙂".repeat(90))]).toHaveLength(80);
  });

  it.each([
    ["a changed line moves to the done list", working("Write docs"), working("Review PR"), [], "Write docs"],
    ["only case and blanks changed", working("Write  docs"), working("write docs "), [], null],
    ["already on the done list", working("Write docs"), working("Review"), ["write   DOCS"], null],
    [
      "done list is full",
      working("Write docs"),
      working("Review"),
      Array.from({ length: 20 }, (_, i) => `d${i}`),
      null,
    ],
    ["not working before", { pose: "need_hand" as const, text: "Build" }, working("Review"), [], null],
    ["empty next line", working("Build"), working("  "), [], null],
    ["previous line too long", working("x".repeat(81)), working("Review"), [], null],
  ])("carry-over: %s", (_name, previous, next, done, expected) => {
    expect(carryOver(previous, next, done)).toBe(expected);
  });

  it("sends a check-in without the pose for working and with it otherwise", () => {
    expect(statusCommand({ text: "Ship", needsCheckIn: true, pose: "working" })).toEqual({
      type: "check_in",
      workingOn: "Ship",
    });
    expect(statusCommand({ text: "CI", needsCheckIn: true, pose: "need_hand" })).toEqual({
      type: "check_in",
      workingOn: "CI",
      pose: "need_hand",
    });
    expect(statusCommand({ text: "Done!", needsCheckIn: false, pose: "celebrating" })).toEqual({
      type: "set_pose",
      pose: "celebrating",
      text: "Done!",
    });
  });

  it("allows submitting only a changed, non-empty line of at most 80, or any line at check-in", () => {
    expect(canSubmit(working("Ship"), working(" Ship "), false)).toBe(false);
    expect(canSubmit(working("Ship"), working("Ship"), true)).toBe(true);
    expect(canSubmit(working("Ship"), { pose: "celebrating", text: "Ship" }, false)).toBe(true);
    expect(canSubmit(working("Ship"), working("x".repeat(81)), false)).toBe(false);
    expect(canSubmit(working("Ship"), working(""), true)).toBe(false);
  });

  it("plans a solve from stuck to celebrating with an open thread, a command otherwise", () => {
    const stuck = { pose: "need_hand" as const, text: "Webhook 400" };
    const win = { pose: "celebrating" as const, text: " Fixed it " };
    expect(planStatus({ from: stuck, to: win, needsCheckIn: false, openThreadId: "t1" })).toEqual({
      kind: "solve",
      threadId: "t1",
      text: "Fixed it",
    });
    expect(planStatus({ from: stuck, to: win, needsCheckIn: false, openThreadId: null })).toEqual({
      kind: "command",
      command: { type: "set_pose", pose: "celebrating", text: "Fixed it" },
    });
    expect(planStatus({ from: stuck, to: win, needsCheckIn: true, openThreadId: "t1" }).kind).toBe("command");
    expect(planStatus({ from: stuck, to: stuck, needsCheckIn: false, openThreadId: "t1" })).toEqual({ kind: "none" });
  });

  it("starts from the current status, or from a preset's stored line unless focusing", () => {
    const myStatus = { workingOn: "Docs", stuckWith: "  CI is red ", celebrating: null };
    const current = working("Docs");
    expect(startingStatus({ current, myStatus, preset: "need_hand", focusing: false })).toEqual({
      pose: "need_hand",
      text: "CI is red",
    });
    expect(startingStatus({ current, myStatus, preset: "celebrating", focusing: false })).toEqual({
      pose: "celebrating",
      text: "Docs",
    });
    expect(startingStatus({ current, myStatus, preset: "need_hand", focusing: true })).toEqual(current);
    expect(startingStatus({ current, myStatus, preset: "working", focusing: false })).toEqual(current);
  });

  it("grows the field from one row to three", () => {
    expect(fieldHeight(18, 2)).toBe(36);
    expect(fieldHeight(52, 2)).toBe(54);
    expect(fieldHeight(200, 2)).toBe(72);
  });
});
