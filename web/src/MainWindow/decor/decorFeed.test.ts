import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { decorReloads } from "./decorFeed";

describe("decor reloads", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("reload once, 150 ms after the last of five changes within 100 ms", () => {
    const reload = vi.fn();
    const feed = decorReloads(reload);
    for (let i = 0; i < 5; i++) {
      feed.changed();
      vi.advanceTimersByTime(25);
    }
    // The last change came at 100 ms.
    vi.advanceTimersByTime(149 - 25);
    expect(reload).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(reload).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(1000);
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it("reload again for a later change", () => {
    const reload = vi.fn();
    const feed = decorReloads(reload);
    feed.changed();
    vi.advanceTimersByTime(150);
    feed.changed();
    vi.advanceTimersByTime(150);
    expect(reload).toHaveBeenCalledTimes(2);
  });

  it("stop cancels a waiting reload and ignores later changes", () => {
    const reload = vi.fn();
    const feed = decorReloads(reload);
    feed.changed();
    vi.advanceTimersByTime(100);
    feed.stop();
    feed.changed();
    vi.advanceTimersByTime(1000);
    expect(reload).not.toHaveBeenCalled();
  });
});
