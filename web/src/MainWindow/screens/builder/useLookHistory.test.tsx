import { act, renderHook } from "@testing-library/react";
import { StrictMode } from "react";
import { describe, expect, it, vi } from "vitest";
import { DEFAULT_LOOK } from "../../../shared/looks/lookData";
import type { Look } from "../../../shared/snapshot";
import { asBuilderForm, lookOfBuilder } from "./builderLooks";
import { useBuilderFormOnce, useLookHistory } from "./useLookHistory";

const strict = { wrapper: StrictMode };

describe("the character step's look", () => {
  it("stores a look not yet in the builder's form once, through re-renders and double effects", () => {
    const store = vi.fn<(look: Look) => void>();
    const { rerender } = renderHook(({ look }) => useBuilderFormOnce(look, store), {
      ...strict,
      initialProps: { look: DEFAULT_LOOK as Look | null },
    });
    expect(store).toHaveBeenCalledTimes(1);
    expect(store.mock.calls[0]![0].builder).toEqual({
      style: "m-short-none",
      skin: "tan",
      hair: "black",
      eye: "brown",
    });
    rerender({ look: null });
    expect(store).toHaveBeenCalledTimes(1);
  });

  it("leaves a look already in the builder's form alone", () => {
    const store = vi.fn<(look: Look) => void>();
    renderHook(() => useBuilderFormOnce(asBuilderForm(null), store), strict);
    expect(store).not.toHaveBeenCalled();
  });

  it("chooses and undoes over the draft's look, unmoved by the draft catching up", () => {
    const store = vi.fn<(look: Look) => void>();
    const { result, rerender } = renderHook(({ look }) => useLookHistory(look, store), {
      ...strict,
      initialProps: { look: null as Look | null },
    });
    expect(result.current.builder.style).toBe("m-short-none");
    expect(result.current.canUndo).toBe(false);

    const wavy = { style: "f-wavy", skin: "deep", hair: "black", eye: "green" };
    act(() => result.current.choose(wavy));
    act(() => result.current.choose({ ...wavy, eye: "blue" }));
    expect(store).toHaveBeenCalledTimes(2);
    // The first choice comes back from the draft after the second was made.
    rerender({ look: lookOfBuilder(wavy) });
    expect(result.current.builder.eye).toBe("blue");

    act(() => result.current.undo());
    expect(result.current.builder).toEqual(wavy);
    expect(store).toHaveBeenLastCalledWith(lookOfBuilder(wavy));
    expect(result.current.canUndo).toBe(true);
  });
});
