import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DecorateMode, useDecorating } from "./decorateMode";

afterEach(cleanup);

describe("the room page's decorate flag", () => {
  const hook = (mode: DecorateMode, props: { roomId: string | null; may: boolean }) =>
    renderHook(({ roomId, may }) => useDecorating(roomId, may, mode), { initialProps: props });

  it.each([
    { name: "another room is shown", next: { roomId: "b", may: true } },
    { name: "the user may no longer decorate", next: { roomId: "a", may: false } },
    { name: "no room is shown", next: { roomId: null, may: true } },
  ])("goes off when $name", ({ next }) => {
    const mode = new DecorateMode();
    const { result, rerender } = hook(mode, { roomId: "a", may: true });
    act(() => result.current.setDecorating(true));
    expect(result.current.decorating).toBe(true);
    rerender(next);
    expect(result.current.decorating).toBe(false);
    expect(mode.room()).toBeNull();
  });

  it("is turned on from outside for the room shown, never for a user who may not decorate, and off on leaving", () => {
    const mode = new DecorateMode();
    const { result, rerender, unmount } = hook(mode, { roomId: "a", may: false });
    act(() => result.current.setDecorating(true));
    expect(mode.room()).toBeNull();
    rerender({ roomId: "a", may: true });
    act(() => mode.open("a"));
    expect(result.current.decorating).toBe(true);
    unmount();
    expect(mode.room()).toBeNull();
  });

  it("lets what waits to be saved go first when the mode closes, however it closes", () => {
    const mode = new DecorateMode();
    const seen: (string | null)[] = [];
    const stop = mode.beforeClose(() => seen.push(mode.room()));
    mode.close();
    expect(seen).toEqual([]);
    mode.open("a");
    mode.close();
    expect(seen).toEqual(["a"]);
    stop();
    mode.open("a");
    const listener = vi.fn();
    mode.subscribe(listener);
    mode.close();
    expect(seen).toEqual(["a"]);
    expect(listener).toHaveBeenCalledOnce();
  });
});
