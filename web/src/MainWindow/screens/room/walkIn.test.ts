import { describe, expect, it } from "vitest";
import type { KeyStorage } from "../../../shared/storageSlot";
import { WALK_IN_KEY, WalkInGate, grantWalkIn, localDay } from "./walkIn";

function memory(initial: Record<string, string> = {}): KeyStorage & { data: Record<string, string> } {
  const data = { ...initial };
  return {
    data,
    getItem: (k) => data[k] ?? null,
    setItem: (k, v) => void (data[k] = v),
    removeItem: (k) => void delete data[k],
  };
}
const broken: KeyStorage = {
  getItem: () => {
    throw new Error("denied");
  },
  setItem: () => {},
  removeItem: () => {},
};
const readOnly: KeyStorage = {
  getItem: () => null,
  setItem: () => {
    throw new Error("full");
  },
  removeItem: () => {},
};

describe("walk-in", () => {
  it("writes the local date as YYYY-MM-DD", () => {
    expect(localDay(new Date(2026, 0, 5, 23, 59))).toBe("2026-01-05");
  });

  it.each([
    { name: "the first scene of a day walks in and writes the day", storage: memory(), reduced: false, granted: true },
    {
      name: "not again on the same day",
      storage: memory({ [WALK_IN_KEY]: "2026-03-02" }),
      reduced: false,
      granted: false,
    },
    { name: "again on the next day", storage: memory({ [WALK_IN_KEY]: "2026-03-01" }), reduced: false, granted: true },
    { name: "never with reduced motion", storage: memory(), reduced: true, granted: false },
    { name: "not when storage cannot be read", storage: broken, reduced: false, granted: false },
    { name: "not when storage cannot be written", storage: readOnly, reduced: false, granted: false },
    { name: "not without storage", storage: null, reduced: false, granted: false },
  ])("$name", ({ storage, reduced, granted }) => {
    expect(grantWalkIn(storage, "2026-03-02", reduced)).toBe(granted);
    if (granted) expect(storage?.getItem(WALK_IN_KEY)).toBe("2026-03-02");
  });

  it("decides once per page: a room switch's new scene does not walk in, even on a new day's first load", () => {
    const store = memory();
    const gate = new WalkInGate();
    expect(gate.take(() => store, new Date(2026, 2, 2), false)).toBe(true);
    expect(gate.take(() => store, new Date(2026, 2, 3), false)).toBe(false);
    // The next page load on the same day.
    expect(new WalkInGate().take(() => store, new Date(2026, 2, 2), false)).toBe(false);
  });
});
