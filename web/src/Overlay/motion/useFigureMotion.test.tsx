import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { LayoutItem } from "../../shared/overlayLayout";
import type { Buddy } from "../../shared/snapshot";
import { useFigureMotion, type Figure } from "./useFigureMotion";
import { makeBuddy } from "../../testing/factories";

const buddy = (userId: string): Buddy => makeBuddy({ userId });
const item = (x: number, kind: LayoutItem["kind"] = "sprite"): LayoutItem => ({
  x,
  y: 10,
  w: 40,
  h: 60,
  buddyIndex: 0,
  kind,
  z: 1,
  scale: 1,
});
/** "a b" → a at 0, b at 50. */
const row = (ids: string, kind: LayoutItem["kind"] = "sprite"): Figure[] =>
  ids
    .split(" ")
    .filter(Boolean)
    .map((id, i) => ({ buddy: buddy(id), item: item(i * 50, kind) }));

function setup(first: Figure[], shape = "medium|row|right", reduced = false) {
  return renderHook(({ figures, shape, reduced }) => useFigureMotion(figures, shape, reduced), {
    initialProps: { figures: first, shape, reduced },
  });
}
const frame = () => act(() => void vi.advanceTimersToNextFrame());
const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
const leavingIds = (r: { current: ReturnType<typeof useFigureMotion> }) => r.current.leaving.map((f) => f.buddy.userId);

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("figures entering and leaving", () => {
  it("has a new figure enter from its first paint until the enter time is over", async () => {
    const { result, rerender } = setup(row("a"));
    await frame();
    await wait(400);
    expect(result.current.motionOf("a")).toBeUndefined();
    rerender({ figures: row("a b"), shape: "medium|row|right", reduced: false });
    expect(result.current.motionOf("b")?.className).toBe("is-entering");
    expect(result.current.motionOf("a")).toBeUndefined();
    await frame();
    await wait(350);
    expect(result.current.motionOf("b")?.className).toBe("is-entering");
    await wait(20);
    expect(result.current.motionOf("b")).toBeUndefined();
  });

  it.each([
    [false, 220],
    [true, 150],
  ])("keeps a leaving figure at its last place (reduced motion %s) for %d ms", async (reduced, ms) => {
    const { result, rerender } = setup(row("a b"), "medium|row|right", reduced);
    await frame();
    rerender({ figures: row("a"), shape: "medium|row|right", reduced });
    await frame();
    expect(result.current.leaving).toEqual([{ buddy: buddy("b"), item: item(50) }]);
    await wait(ms - 20);
    expect(leavingIds(result)).toEqual(["b"]);
    await wait(20);
    expect(leavingIds(result)).toEqual([]);
  });

  it("cancels the removal of a figure that comes back in time", async () => {
    const { result, rerender } = setup(row("a b"));
    await frame();
    rerender({ figures: row("a"), shape: "medium|row|right", reduced: false });
    await frame();
    rerender({ figures: row("a b"), shape: "medium|row|right", reduced: false });
    expect(leavingIds(result)).toEqual([]); // not drawn twice
    await frame();
    await wait(300);
    expect(leavingIds(result)).toEqual([]);
    // Leaving again later starts a fresh leave.
    rerender({ figures: row("a"), shape: "medium|row|right", reduced: false });
    await frame();
    expect(leavingIds(result)).toEqual(["b"]);
  });

  it("reads a burst of changes within one frame as one", async () => {
    const { result, rerender } = setup(row("a b"));
    await frame();
    await wait(400);
    rerender({ figures: row("a"), shape: "medium|row|right", reduced: false });
    rerender({ figures: row("a b"), shape: "medium|row|right", reduced: false });
    await frame();
    expect(leavingIds(result)).toEqual([]);
    expect(result.current.motionOf("b")).toBeUndefined();
  });
});

describe("reorder glide", () => {
  it("draws swapped figures at their old place, then lets them glide to the new one", async () => {
    const { result, rerender } = setup(row("a b c"));
    await frame();
    await wait(400);
    rerender({ figures: row("b a c"), shape: "medium|row|right", reduced: false });
    await frame();
    expect(result.current.motionOf("a")?.style).toEqual({ transform: "translate(-50px, 0px)", transition: "none" });
    expect(result.current.motionOf("b")?.style).toEqual({ transform: "translate(50px, 0px)", transition: "none" });
    expect(result.current.motionOf("c")).toBeUndefined(); // did not move
    await frame();
    expect(result.current.motionOf("a")?.style).toEqual({
      transform: "translate(0px, 0px)",
      transition: "transform 220ms cubic-bezier(0.22, 1, 0.36, 1)",
    });
    await wait(220);
    expect(result.current.motionOf("a")).toBeUndefined();
  });

  it.each<[string, string, boolean, LayoutItem["kind"]]>([
    ["with reduced motion", "medium|row|right", true, "sprite"],
    ["when the size, mode or align changed", "medium|grid|right", false, "sprite"],
    ["for a figure that changed kind", "medium|row|right", false, "head"],
  ])("does not glide %s", async (_, shape, reduced, kind) => {
    const { result, rerender } = setup(row("a b"), "medium|row|right", reduced);
    await frame();
    await wait(400);
    rerender({ figures: row("b a", kind), shape, reduced });
    await frame();
    expect(result.current.motionOf("a")).toBeUndefined();
    expect(result.current.motionOf("b")).toBeUndefined();
  });

  it("does not glide when people only come and go", async () => {
    const { result, rerender } = setup(row("a b"));
    await frame();
    await wait(400);
    rerender({ figures: row("b"), shape: "medium|row|right", reduced: false });
    await frame();
    expect(result.current.motionOf("b")).toBeUndefined();
  });
});
