import { act, cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { nextMinuteChange, nextWake, useWakeClock } from "./sharedClock";

const MIN = 60_000;
const T = Date.parse("2025-03-01T10:00:00.000Z");

describe("nextMinuteChange", () => {
  it.each([
    ["4.5 minutes left: when 5 becomes 4", T + 4.5 * MIN, T, T + 0.5 * MIN],
    ["exactly 2 minutes left: when 2 becomes 1", T + 2 * MIN, T, T + MIN],
    ["under a minute left: the end", T + 30_000, T, T + 30_000],
    ["the end passed", T, T, null],
  ] as const)("%s", (_name, until, now, at) => {
    expect(nextMinuteChange(until, now)).toBe(at);
  });
});

describe("nextWake", () => {
  it.each([
    ["the next whole minute", T + 15_000, [], true, 45_000],
    ["a deadline before the minute", T + 15_000, [T + 20_000], true, 5_020],
    ["a deadline after the minute", T + 15_000, [T + 70_000], true, 45_000],
    ["past times are ignored", T + 15_000, [T], true, 45_000],
    ["the earliest of several", T, [T + 9_000, T + 3_000], false, 3_020],
    ["never sooner than 20 ms", T + MIN - 5, [], true, 20],
    ["nothing to wait for", T, [T - 1], false, null],
  ] as const)("%s", (_name, now, times, onMinute, delay) => {
    expect(nextWake(now, times, onMinute)).toBe(delay);
  });
});

describe("useWakeClock", () => {
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  it("redraws just after a deadline and sleeps while the page is hidden", () => {
    vi.useFakeTimers({ now: T + 15_000 });
    const seen: number[] = [];
    function View() {
      seen.push(useWakeClock([T + 20_000]));
      return null;
    }
    render(<View />);
    act(() => void vi.advanceTimersByTime(5_019));
    expect(seen).toHaveLength(1);
    act(() => void vi.advanceTimersByTime(1));
    expect(seen.at(-1)).toBe(T + 20_020);

    const hidden = vi.spyOn(document, "hidden", "get").mockReturnValue(true);
    act(() => void document.dispatchEvent(new Event("visibilitychange")));
    const count = seen.length;
    act(() => void vi.advanceTimersByTime(10 * MIN));
    expect(seen.length).toBe(count);
    hidden.mockReturnValue(false);
    act(() => void document.dispatchEvent(new Event("visibilitychange")));
    expect(seen.at(-1)).toBe(T + 20_020 + 10 * MIN);
  });
});
