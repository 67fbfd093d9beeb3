import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ConnectionWatch, dismissalOf, joinBannerShown, joinSummary, type ConnectionBanner } from "./bannerRules";

describe("connection banner", () => {
  let shown: ConnectionBanner[];
  let watch: ConnectionWatch;
  beforeEach(() => {
    vi.useFakeTimers();
    shown = [];
    watch = new ConnectionWatch({
      now: () => Date.now(),
      setTimer: (run, ms) => setTimeout(run, ms),
      clearTimer: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
      onChange: (b) => shown.push(b),
    });
  });
  afterEach(() => {
    watch.stop();
    vi.useRealTimers();
  });

  it("a blip under 3 s shows nothing", () => {
    watch.update({ online: true, connection: "SUBSCRIBED" });
    watch.update({ online: true, connection: "CLOSED" });
    vi.advanceTimersByTime(2999);
    watch.update({ online: true, connection: "SUBSCRIBED" });
    vi.advanceTimersByTime(10_000);
    expect(shown).toEqual([]);
  });

  it("reconnecting after 3 s down, gone when back, and the down time restarts", () => {
    watch.update({ online: true, connection: "CHANNEL_ERROR" });
    // Moving between down states keeps the first time.
    vi.advanceTimersByTime(2000);
    watch.update({ online: true, connection: "connecting" });
    vi.advanceTimersByTime(1000);
    expect(watch.banner).toBe("reconnecting");
    watch.update({ online: true, connection: "SUBSCRIBED" });
    expect(watch.banner).toBeNull();
    watch.update({ online: true, connection: "TIMED_OUT" });
    vi.advanceTimersByTime(2500);
    expect(watch.banner).toBeNull();
    expect(shown).toEqual(["reconnecting", null]);
  });

  it("offline shows at once and wins over reconnecting", () => {
    watch.update({ online: false, connection: "SUBSCRIBED" });
    expect(watch.banner).toBe("offline");
    watch.update({ online: false, connection: "CLOSED" });
    vi.advanceTimersByTime(5000);
    expect(watch.banner).toBe("offline");
    watch.update({ online: true, connection: "CLOSED" });
    expect(watch.banner).toBe("reconnecting");
  });
});

describe("join banner", () => {
  const two = joinSummary([{ createdAt: "2026-01-01T10:00:00Z" }, { createdAt: "2026-01-01T11:00:00Z" }]);
  it("summarises count and the newest time", () => {
    expect(two).toEqual({ count: 2, newest: "2026-01-01T11:00:00Z" });
  });
  it.each([
    { name: "nothing stored", starter: true, summary: two, dismissed: null, shown: true },
    { name: "not the starter", starter: false, summary: two, dismissed: null, shown: false },
    { name: "no requests", starter: true, summary: { count: 0, newest: null }, dismissed: null, shown: false },
    { name: "hidden at the newest", starter: true, summary: two, dismissed: "2026-01-01T11:00:00Z", shown: false },
    { name: "a newer request since", starter: true, summary: two, dismissed: "2026-01-01T10:30:00Z", shown: true },
    { name: "an unreadable dismissal counts as none", starter: true, summary: two, dismissed: "soon", shown: true },
  ])("$name", ({ starter, summary, dismissed, shown }) => {
    expect(joinBannerShown(starter, summary, dismissed)).toBe(shown);
  });
  it("hiding stores the newest time, or now without one", () => {
    expect(dismissalOf(two, 0)).toBe("2026-01-01T11:00:00Z");
    expect(dismissalOf({ count: 1, newest: null }, Date.parse("2026-02-02T00:00:00Z"))).toBe(
      "2026-02-02T00:00:00.000Z",
    );
    expect(joinBannerShown(true, two, dismissalOf(two, 0))).toBe(false);
  });
});
