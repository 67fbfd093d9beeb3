import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { findPoke } from "../../shared/pokes";
import type { PlayEntry } from "../../shared/snapshot";
import { flinchId, pokeCueText, usePokeCue } from "./pokeCue";

const poke = (id: number, from: string, to: string): PlayEntry => ({
  id,
  kind: "poke",
  from,
  to,
  outcome: null,
  at: 0,
});
const ball = (id: number, from: string, to: string | null, outcome: PlayEntry["outcome"]): PlayEntry => ({
  id,
  kind: "ball",
  from,
  to,
  outcome,
  at: 0,
});

describe("findPoke", () => {
  it("takes the newest poke aimed at the user from someone else after the mark", () => {
    const plays = [
      poke(1, "a", "me"),
      poke(3, "b", "me"),
      poke(4, "me", "a"),
      ball(5, "a", "me", "hit"),
      poke(2, "c", "me"),
    ];
    expect(findPoke(plays, "me", 0)?.id).toBe(3);
    expect(findPoke(plays, "me", 3)).toBeNull();
    expect(findPoke(plays, null, 0)).toBeNull();
  });
  it("flinches on pokes and ball hits aimed at the user only", () => {
    expect(
      flinchId([poke(1, "a", "me"), ball(4, "a", "me", "hit"), ball(6, "a", "me", "bin"), poke(7, "me", "a")], "me"),
    ).toBe(4);
  });
  it("words the cue", () => {
    expect(pokeCueText("Ana")).toBe("👋 Ana poked you");
  });
});

describe("usePokeCue", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("ignores plays present at start, shows a new poke for 2.5 s, the newer of two", () => {
    const { result, rerender } = renderHook(({ plays }) => usePokeCue(plays, "me"), {
      initialProps: { plays: [poke(5, "a", "me")] },
    });
    expect(result.current.cue).toBeNull();
    const initialFlinch = result.current.flinch;

    rerender({ plays: [poke(5, "a", "me"), poke(6, "b", "me"), poke(7, "c", "me"), poke(8, "me", "b")] });
    expect(result.current.cue).toEqual({ id: 7, from: "c" });
    expect(result.current.flinch).toBeGreaterThan(initialFlinch);

    act(() => vi.advanceTimersByTime(2400));
    expect(result.current.cue).not.toBeNull();
    act(() => vi.advanceTimersByTime(100));
    expect(result.current.cue).toBeNull();
  });

  it("shows no cue for a ball, but the user still flinches on a hit", () => {
    const { result, rerender } = renderHook(({ plays }) => usePokeCue(plays, "me"), {
      initialProps: { plays: [] as PlayEntry[] },
    });
    rerender({ plays: [ball(3, "a", "me", "hit")] });
    expect(result.current.cue).toBeNull();
    expect(result.current.flinch).toBe(3);
  });

  it("a later poke keeps its full 2.5 s even when an earlier cue's timer was running", () => {
    const { result, rerender } = renderHook(({ plays }) => usePokeCue(plays, "me"), {
      initialProps: { plays: [] as PlayEntry[] },
    });
    rerender({ plays: [poke(1, "a", "me")] });
    act(() => vi.advanceTimersByTime(2000));
    rerender({ plays: [poke(1, "a", "me"), poke(2, "b", "me")] });
    act(() => vi.advanceTimersByTime(1000));
    expect(result.current.cue).toEqual({ id: 2, from: "b" });
    act(() => vi.advanceTimersByTime(1500));
    expect(result.current.cue).toBeNull();
  });
});
