import { act, cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FocusSession } from "../../shared/focus";
import { focusEndWait, isFocusing, LONGEST_TIMER_MS, useIsFocusing } from "./focusEndTick";

const NOW = Date.parse("2026-03-11T10:00:00Z");
const session = (untilMs: number | null): FocusSession => ({
  started: new Date(NOW - 60_000).toISOString(),
  until: untilMs === null ? null : new Date(untilMs).toISOString(),
});

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("the focus end tick", () => {
  it.each([
    ["no session", null, false, null],
    ["a session without a timer", session(null), true, null],
    ["a session ending in a minute", session(NOW + 60_000), true, 60_050],
    ["a session that ended", session(NOW - 1000), false, 0],
    ["a session ending in a year", session(NOW + 365 * 86_400_000), true, LONGEST_TIMER_MS],
  ])("with %s: focusing %s, waking after %s ms", (_case, focus, focusing, wait) => {
    expect(isFocusing(focus, NOW)).toBe(focusing);
    expect(focusEndWait(focus, NOW)).toBe(wait);
  });

  it("re-renders once, 50 ms after the session ends", () => {
    let renders = 0;
    function Frame({ focus }: { focus: FocusSession | null }) {
      renders += 1;
      return <p>{useIsFocusing(focus) ? "focusing" : "free"}</p>;
    }
    const { container } = render(<Frame focus={session(NOW + 1000)} />);
    expect(container.textContent).toBe("focusing");
    act(() => void vi.advanceTimersByTime(1049));
    expect(container.textContent).toBe("focusing");
    act(() => void vi.advanceTimersByTime(1));
    expect(container.textContent).toBe("free");
    const settled = renders;
    act(() => void vi.advanceTimersByTime(60_000));
    expect(renders).toBe(settled);
    expect(vi.getTimerCount()).toBe(0);
  });
});
