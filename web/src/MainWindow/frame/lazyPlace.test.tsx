import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { lazyPlace, PLACE_TEXTS } from "./lazyPlace";

afterEach(cleanup);

function Greeting({ name }: { name: string }) {
  return <p>Hello {name}</p>;
}

/** A loader the test settles by hand, one promise per call. */
function manualLoader() {
  const calls: { resolve: () => void; reject: (e: Error) => void }[] = [];
  const load = vi.fn(
    () => new Promise<typeof Greeting>((resolve, reject) => calls.push({ resolve: () => resolve(Greeting), reject })),
  );
  return { load, calls };
}

describe("lazyPlace", () => {
  it("shows a busy skeleton until the chunk is in, then the place with its props", async () => {
    const { load, calls } = manualLoader();
    const Place = lazyPlace(load);
    render(<Place name="Dana" />);
    expect(screen.getByRole("status", { name: PLACE_TEXTS.loading }).getAttribute("aria-busy")).toBe("true");
    await act(async () => calls[0]!.resolve());
    expect(screen.getByText("Hello Dana")).toBeTruthy();
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("a chunk that fails to load shows the error, and Try again loads it", async () => {
    const { load, calls } = manualLoader();
    const Place = lazyPlace(load);
    render(<Place name="Leo" />);
    await act(async () => calls[0]!.reject(new Error("Importing a module script failed.")));
    expect(screen.getByRole("alert").textContent).toContain(PLACE_TEXTS.failed);
    expect(screen.queryByText("Hello Leo")).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(load).toHaveBeenCalledTimes(2);
    expect(screen.getByRole("status", { name: PLACE_TEXTS.loading })).toBeTruthy();
    await act(async () => calls[1]!.resolve());
    expect(screen.getByText("Hello Leo")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("loads once for every place it shows in, and a later mount shows at once", async () => {
    const { load, calls } = manualLoader();
    const Place = lazyPlace(load);
    Place.preload();
    render(
      <>
        <Place name="Maya" />
        <Place name="Sam" />
      </>,
    );
    await act(async () => calls[0]!.resolve());
    expect(screen.getByText("Hello Maya")).toBeTruthy();
    expect(screen.getByText("Hello Sam")).toBeTruthy();
    cleanup();
    render(<Place name="Leo" />);
    expect(screen.getByText("Hello Leo")).toBeTruthy();
    expect(load).toHaveBeenCalledTimes(1);
  });
});
