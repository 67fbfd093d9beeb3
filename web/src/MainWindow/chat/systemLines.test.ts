import { describe, expect, it } from "vitest";
import { onItNames, stuckLineSuperseded, stuckStillOpen, systemLineAction } from "./systemLines";

describe("systemLineAction", () => {
  const base = { seated: true, authorId: "ana", myId: "me", event: "celebrating", stuckOpen: false };
  it.each([
    ["a seated user cheers another's celebration", {}, "cheer"],
    ["not seated", { seated: false }, null],
    ["the user's own celebration", { authorId: "me" }, null],
    ["no author", { authorId: null }, null],
    ["an open stuck line asks for help", { event: "need_hand", stuckOpen: true }, "help"],
    ["a stuck line no longer open", { event: "need_hand" }, null],
    ["any other event", { event: "finished", stuckOpen: true }, null],
  ])("%s", (_, patch, expected) => expect(systemLineAction({ ...base, ...patch })).toBe(expected));
});

describe("stuck lines", () => {
  const lines = [
    { id: "s1", authorId: "ana", systemEvent: "need_hand" },
    { id: "x", authorId: "ben", systemEvent: "celebrating" },
    { id: "s2", authorId: "ben", systemEvent: "need_hand" },
    { id: "w", authorId: "ana", systemEvent: "celebrating" },
  ] as const;

  it("are over once the same author posts a later solved or celebrating line", () => {
    expect(stuckLineSuperseded(lines[0], lines)).toBe(true);
    // Ben's celebration came before his stuck line.
    expect(stuckLineSuperseded(lines[2], lines)).toBe(false);
    expect(
      stuckLineSuperseded({ id: "n", authorId: null }, [{ id: "n", authorId: null, systemEvent: "need_hand" }]),
    ).toBe(false);
  });

  it.each([
    ["an open thread", { solvedAt: null, closedAt: null }, true, true],
    ["a solved thread", { solvedAt: "t", closedAt: null }, false, false],
    ["a closed thread", { solvedAt: null, closedAt: "t" }, false, false],
    ["no thread, not solved in the chat", null, false, true],
    ["no thread, solved in the chat", null, true, false],
  ])("stay open with %s", (_, thread, solvedInChat, open) =>
    expect(stuckStillOpen({ thread, solvedInChat })).toBe(open),
  );
});

describe("onItNames", () => {
  const p = (userId: string, name = userId) => ({ userId, name });
  it.each([
    [[], null],
    [[p("me")], "You're on it"],
    [[p("me"), p("a", "Ana")], "Ana and you are on it"],
    [[p("a", "Ana"), p("me"), p("b", "Ben"), p("c", "Cy")], "Ana, Ben and Cy and you are on it"],
    [[p("a", "Ana")], "Ana is on it"],
    [[p("a", "Ana"), p("b", "Ben")], "Ana and Ben are on it"],
    [[p("a", "Ana"), p("b", "Ben"), p("c", "Cy")], "Ana, Ben and Cy are on it"],
  ])("%j → %s", (people, text) => expect(onItNames(people, "me")).toBe(text));
});
