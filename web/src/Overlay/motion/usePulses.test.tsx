import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Buddy, BuddyStatus } from "../../shared/snapshot";
import { chipPulse, latestPulseOf, usePulses, type PulseInput } from "./usePulses";
import { makeBuddy } from "../../testing/factories";

const buddy = (userId: string, status: BuddyStatus = "working"): Buddy => makeBuddy({ userId, status });
const input = (patch: Partial<PulseInput> = {}): PulseInput => ({
  signedIn: true,
  buddies: [buddy("a"), buddy("b")],
  notice: null,
  reducedMotion: false,
  ...patch,
});
const kinds = (r: { current: ReturnType<typeof usePulses> }) => r.current.map((p) => `${p.userId}:${p.kind}`);

function setup(first: PulseInput) {
  return renderHook((props: PulseInput) => usePulses(props), { initialProps: first });
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("pulses", () => {
  it("rings for a new face, a raised hand and a win, each for 1300 ms", () => {
    const { result, rerender } = setup(input());
    expect(result.current).toEqual([]);
    rerender(input({ buddies: [buddy("a", "needs_hand"), buddy("b"), buddy("c")] }));
    expect(kinds(result)).toEqual(["a:hand", "c:sat"]);
    act(() => void vi.advanceTimersByTime(600));
    rerender(input({ buddies: [buddy("a", "needs_hand"), buddy("b", "celebrating"), buddy("c")] }));
    expect(kinds(result)).toEqual(["a:hand", "c:sat", "b:win"]);
    act(() => void vi.advanceTimersByTime(700));
    expect(kinds(result)).toEqual(["b:win"]);
    act(() => void vi.advanceTimersByTime(600));
    expect(result.current).toEqual([]);
  });

  it("starts counting afresh after signing in, so the first list rings nobody", () => {
    const { result, rerender } = setup(input({ signedIn: false, buddies: [] }));
    rerender(input());
    expect(result.current).toEqual([]);
    rerender(input({ signedIn: false }));
    rerender(input({ buddies: [buddy("a", "needs_hand"), buddy("b")] }));
    expect(result.current).toEqual([]);
  });

  it("rings a chat line's author, but not for the first line seen, an unknown author or with reduced motion", () => {
    const note = (lineId: string, authorId: string | null = "a") => ({ lineId, authorId });
    const { result, rerender } = setup(input({ notice: note("l1") }));
    expect(result.current).toEqual([]);
    rerender(input({ notice: note("l2") }));
    expect(kinds(result)).toEqual(["a:chat"]);
    rerender(input({ notice: null }));
    rerender(input({ notice: note("l2") })); // the same line showing again
    rerender(input({ notice: note("l3", "stranger") }));
    rerender(input({ notice: note("l4", null) }));
    rerender(input({ notice: note("l5", "b"), reducedMotion: true }));
    expect(kinds(result)).toEqual(["a:chat"]);
    rerender(input({ notice: note("l6", "b") }));
    expect(kinds(result)).toEqual(["a:chat", "b:chat"]);
  });

  it("colours by a user's latest pulse and rings the chip only for its own people", () => {
    const pulses = [
      { userId: "a", kind: "sat" as const, id: 1 },
      { userId: "b", kind: "win" as const, id: 2 },
      { userId: "a", kind: "hand" as const, id: 3 },
    ];
    expect(latestPulseOf(pulses, "a")?.kind).toBe("hand");
    expect(latestPulseOf(pulses, "c")).toBeNull();
    expect(chipPulse(pulses, ["a"])?.id).toBe(3);
    expect(chipPulse(pulses, ["b"])).toBeNull();
  });
});
