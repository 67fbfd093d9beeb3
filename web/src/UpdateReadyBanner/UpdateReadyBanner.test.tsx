import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installShell, removeShell, settle } from "../testing/fakeShell";
import { UpdateStore } from "../shared/update/updateStore";
import { UpdateReadyBanner } from "./UpdateReadyBanner";
import { TOAST_CLOSE_MS } from "./MenuToast";

afterEach(() => {
  cleanup();
  removeShell();
  vi.useRealTimers();
});

describe("UpdateReadyBanner", () => {
  it("shows while a version is ready, restarts, and Later hides it until a different version", async () => {
    const restartApp = vi.fn(async () => null);
    const store = new UpdateStore({ updater: { check: async () => null }, restartApp });
    render(<UpdateReadyBanner variant="panel" store={store} />);
    expect(screen.queryByText("Update ready")).toBeNull();

    act(() => store.replace({ phase: "ready", version: "0.2.0" }));
    expect(screen.getByText("Update ready")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Later" }));
    expect(screen.queryByText("Update ready")).toBeNull();
    act(() => store.replace({ phase: "idle" }));
    act(() => store.replace({ phase: "ready", version: "0.2.0" }));
    expect(screen.queryByText("Update ready")).toBeNull();
    act(() => store.replace({ phase: "ready", version: "0.3.0" }));
    fireEvent.click(screen.getByRole("button", { name: "Restart" }));
    expect(restartApp).toHaveBeenCalledTimes(1);
    expect(store.getState()).toEqual({ phase: "restarting", version: "0.3.0" });
    expect(screen.queryByText("Update ready")).toBeNull();
  });

  it("the panel variant follows the host's state", async () => {
    const shell = installShell("panel");
    const store = new UpdateStore({ updater: { check: async () => null } });
    render(<UpdateReadyBanner variant="panel" store={store} />);
    await act(settle);
    expect(shell.emitted.map((e) => e.event)).toContain("qm://update-get");
    act(() => shell.hub.deliver("qm://update-state", { phase: "ready", version: "0.2.0" }));
    expect(screen.getByText("Update ready")).toBeTruthy();
  });

  it("the menu toast follows a manual check from the menu and closes 4 s after the answer", async () => {
    vi.useFakeTimers();
    const shell = installShell("main");
    shell.invoke.mockImplementation(async (command: string) => (command === "plugin:app|version" ? "0.1.7" : null));
    let finish: (v: null) => void = () => {};
    const store = new UpdateStore({ updater: { check: () => new Promise((r) => (finish = r)) } });
    render(<UpdateReadyBanner variant="main" store={store} />);
    await act(settle);
    expect(shell.invoke.mock.calls.filter(([c]) => c === "plugin:app|version")).toHaveLength(1);

    act(() => shell.hub.deliver("qm://menu-update", null));
    expect(screen.getByText("Checking for updates…")).toBeTruthy();
    await act(async () => {
      finish(null);
      await settle();
    });
    expect(screen.getByText("You're up to date (0.1.7)")).toBeTruthy();
    await act(() => vi.advanceTimersByTimeAsync(TOAST_CLOSE_MS - 1));
    expect(screen.queryByText("You're up to date (0.1.7)")).not.toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(screen.queryByText("You're up to date (0.1.7)")).toBeNull();
  });

  it("the menu toast closes with its button and stays closed until the menu is used again", async () => {
    const shell = installShell("main");
    const store = new UpdateStore({ updater: { check: () => new Promise(() => {}) } });
    render(<UpdateReadyBanner variant="main" store={store} />);
    await act(settle);
    act(() => store.replace({ phase: "downloading", version: "0.2.0", percent: 10 }));
    expect(screen.queryByText("Downloading 0.2.0…")).toBeNull(); // not opened from the menu
    act(() => shell.hub.deliver("qm://menu-update", null));
    expect(screen.getByText("Downloading 0.2.0…")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(screen.queryByText("Downloading 0.2.0…")).toBeNull();
  });
});
