import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CARD_DELAY_MS, PersonPointer, type PointerActions } from "./personPointer";

function setUp(canPoke = true, canEditOwn = true) {
  const log: string[] = [];
  const actions: PointerActions = {
    openCard: (id) => log.push(`card ${id}`),
    closeLayers: () => log.push("close"),
    poke: (id) => log.push(`poke ${id}`),
    openMenu: (id) => log.push(`menu ${id}`),
    openStatusEditor: () => log.push("status editor"),
    canPoke: () => canPoke,
    canEditOwn: () => canEditOwn,
  };
  return { log, pointer: new PersonPointer(actions) };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("pointer on a person", () => {
  it("opens the card only once a double-click can no longer follow", () => {
    const { log, pointer } = setUp();
    pointer.click("a", false);
    vi.advanceTimersByTime(CARD_DELAY_MS - 1);
    expect(log).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(log).toEqual(["close", "card a"]);
  });

  it.each([
    { name: "a double-click pokes and never opens the card", canPoke: true, expected: ["close", "poke a"] },
    { name: "a double-click that may not poke opens the menu", canPoke: false, expected: ["menu a"] },
  ])("$name", ({ canPoke, expected }) => {
    const { log, pointer } = setUp(canPoke);
    pointer.click("a", false);
    pointer.click("a", false);
    pointer.doubleClick("a", false);
    vi.advanceTimersByTime(CARD_DELAY_MS * 2);
    expect(log).toEqual(expected);
  });

  it("a second press on the same figure cancels the card; a press on another moves it there", () => {
    const { log, pointer } = setUp();
    pointer.click("a", false);
    pointer.click("a", false);
    vi.advanceTimersByTime(CARD_DELAY_MS);
    expect(log).toEqual([]);
    pointer.click("a", false);
    pointer.click("b", false);
    vi.advanceTimersByTime(CARD_DELAY_MS);
    expect(log).toEqual(["close", "card b"]);
  });

  it.each([
    { name: "right-click on someone opens their menu", isMe: false, canEditOwn: true, expected: ["menu a"] },
    {
      name: "right-click on the user opens the status editor",
      isMe: true,
      canEditOwn: true,
      expected: ["status editor"],
    },
    { name: "right-click on the user while focusing does nothing", isMe: true, canEditOwn: false, expected: [] },
  ])("$name", ({ isMe, canEditOwn, expected }) => {
    const { log, pointer } = setUp(true, canEditOwn);
    expect(pointer.contextMenu("a", isMe)).toBe(true);
    expect(log).toEqual(expected);
  });

  it("ignores clicks and double-clicks on the user's own figure, and drops a pending card when cancelled", () => {
    const { log, pointer } = setUp();
    pointer.click("me", true);
    pointer.doubleClick("me", true);
    pointer.click("a", false);
    pointer.cancel();
    vi.advanceTimersByTime(CARD_DELAY_MS);
    expect(log).toEqual([]);
  });
});
