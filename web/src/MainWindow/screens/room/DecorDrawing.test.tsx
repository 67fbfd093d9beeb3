import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DecorDrawing, LOADING_SHOWN_AFTER_MS } from "./DecorDrawing";
import type { DecorDrawingView } from "./decorDrawingView";

const view = (patch: Partial<DecorDrawingView>): DecorDrawingView => ({
  things: [],
  status: "empty",
  error: null,
  notice: null,
  ...patch,
});

const lamp = {
  id: "d1",
  name: "Floor lamp",
  picture: "https://x/lamp.webp",
  className: "decor-thing is-custom",
  box: { left: 10, top: 20, width: 30, height: 60, zIndex: 3 },
};

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("DecorDrawing", () => {
  it("draws a thing at its box, and a soft tile when its picture fails", () => {
    const { container } = render(<DecorDrawing view={view({ status: "shown", things: [lamp] })} />);
    const thing = container.querySelector<HTMLElement>("[data-decor-id='d1']")!;
    expect(thing.className).toBe("decor-thing is-custom");
    expect([thing.style.left, thing.style.top, thing.style.width, thing.style.height, thing.style.zIndex]).toEqual([
      "10px",
      "20px",
      "30px",
      "60px",
      "3",
    ]);
    fireEvent.error(screen.getByRole("img", { name: "Floor lamp" }));
    expect(container.querySelector("img")).toBeNull();
    expect(screen.getByRole("img", { name: "Floor lamp" }).className).toBe("decor-thing-missing");
  });

  it("says it is loading only after a moment", () => {
    render(<DecorDrawing view={view({ status: "loading" })} />);
    expect(screen.queryByText("Loading decor…")).toBeNull();
    act(() => vi.advanceTimersByTime(LOADING_SHOWN_AFTER_MS));
    expect(screen.getByText("Loading decor…")).toBeTruthy();
  });

  it("shows a load error with Try again, and the notice as a polite status", () => {
    const retry = vi.fn();
    const { rerender } = render(
      <DecorDrawing view={view({ status: "error", error: "You're not in this room." })} onRetry={retry} />,
    );
    expect(screen.getByRole("alert").textContent).toContain("You're not in this room.");
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(retry).toHaveBeenCalledOnce();
    rerender(<DecorDrawing view={view({ notice: "That spot is taken by a desk." })} />);
    const status = screen.getByRole("status");
    expect(status.getAttribute("aria-live")).toBe("polite");
    expect(status.textContent).toBe("That spot is taken by a desk.");
  });
});
