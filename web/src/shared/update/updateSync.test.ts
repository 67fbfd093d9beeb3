import { afterEach, describe, expect, it, vi } from "vitest";
import { EventHub, installShell, removeShell, settle } from "../../testing/fakeShell";
import { UpdateStore } from "./updateStore";
import { asUpdateState, CHECK_EVERY_MS, FIRST_CHECK_MS, startUpdateFollower, startUpdateHost } from "./updateSync";

afterEach(() => {
  removeShell();
  vi.useRealTimers();
});

function hostStore(check = vi.fn(async () => null)) {
  return { store: new UpdateStore({ updater: { check }, restartApp: async () => null }), check };
}

describe("UpdateHost", () => {
  it("checks silently 20 s after start and every 4 h, and stops both timers", async () => {
    vi.useFakeTimers();
    installShell("main");
    const { store, check } = hostStore();
    const stop = startUpdateHost(store);
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS - 1);
    expect(check).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(check).toHaveBeenCalledTimes(1);
    expect(store.getState()).toEqual({ phase: "idle" }); // silent: nothing shown
    await vi.advanceTimersByTimeAsync(CHECK_EVERY_MS);
    expect(check).toHaveBeenCalledTimes(2);
    stop();
    await vi.advanceTimersByTimeAsync(CHECK_EVERY_MS * 2);
    expect(check).toHaveBeenCalledTimes(2);
  });

  it("publishes every change, answers update-get and keeps the menu items in step", async () => {
    const shell = installShell("main");
    const { store } = hostStore();
    const stop = startUpdateHost(store);
    await settle();
    store.replace({ phase: "downloading", version: "0.2.0", percent: null });
    store.replace({ phase: "ready", version: "0.2.0" });
    store.restart();
    store.replace({ phase: "idle" });
    const published = shell.emitted.filter((e) => e.event === "qm://update-state").map((e) => e.payload);
    expect(published).toEqual([
      { phase: "downloading", version: "0.2.0", percent: null },
      { phase: "ready", version: "0.2.0" },
      { phase: "restarting", version: "0.2.0" },
      { phase: "idle" },
    ]);
    const menuCalls = shell.invoke.mock.calls.filter(([c]) => c === "set_update_menu").map(([, a]) => a);
    expect(menuCalls).toEqual([{ ready: true }, { ready: false }]); // ready → restarting is no change

    shell.emitted.length = 0;
    shell.hub.deliver("qm://update-get", null);
    expect(shell.emitted).toEqual([{ event: "qm://update-state", payload: { phase: "idle" } }]);
    stop();
    shell.hub.deliver("qm://update-get", null);
    expect(shell.emitted).toHaveLength(1);
  });

  it("the menu item restarts when ready and otherwise runs a manual check", async () => {
    const shell = installShell("main");
    const { store, check } = hostStore();
    startUpdateHost(store);
    await settle();
    shell.hub.deliver("qm://menu-update", null);
    await settle();
    expect(check).toHaveBeenCalledTimes(1);
    expect(store.getState()).toEqual({ phase: "upToDate" });
    store.replace({ phase: "ready", version: "0.2.0" });
    shell.hub.deliver("qm://menu-update", null);
    expect(store.getState()).toEqual({ phase: "restarting", version: "0.2.0" });
  });

  it("does nothing outside the shell", async () => {
    vi.useFakeTimers();
    const { store, check } = hostStore();
    startUpdateHost(store);
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS * 2);
    expect(check).not.toHaveBeenCalled();
  });
});

describe("UpdateFollower", () => {
  it("a follower that starts after the host published still gets the state", async () => {
    const hub = new EventHub();
    const main = installShell("main", hub);
    const { store: host } = hostStore();
    startUpdateHost(host);
    await settle();
    host.replace({ phase: "ready", version: "0.2.0" });

    // The panel's page: its own shell object on the same hub.
    const panel = installShell("panel", hub);
    const follower = new UpdateStore({ updater: { check: async () => null } });
    const stop = startUpdateFollower(follower);
    await settle();
    // (One test page holds both windows, so the host's answer is recorded here too.)
    expect(panel.emitted.map((e) => e.event)).toEqual(["qm://update-get", "qm://update-state"]);
    expect(follower.getState()).toEqual({ phase: "ready", version: "0.2.0" });

    void main.emit("qm://update-state", { phase: "downloading", version: "0.3.0", percent: 50 });
    expect(follower.getState()).toEqual({ phase: "downloading", version: "0.3.0", percent: 50 });
    void main.emit("qm://update-state", { phase: "launching" }); // not an UpdateState: ignored
    expect(follower.getState().phase).toBe("downloading");
    stop();
    void main.emit("qm://update-state", { phase: "idle" });
    expect(follower.getState().phase).toBe("downloading");
  });

  it("asUpdateState accepts only well-formed states", () => {
    expect(asUpdateState({ phase: "upToDate" })).toEqual({ phase: "upToDate" });
    expect(asUpdateState({ phase: "ready" })).toBeNull();
    expect(asUpdateState({ phase: "downloading", version: "1.0.0", percent: "5" })).toBeNull();
    expect(asUpdateState({ phase: "error" })).toBeNull();
    expect(asUpdateState(null)).toBeNull();
  });
});
