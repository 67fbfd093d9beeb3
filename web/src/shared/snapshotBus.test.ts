import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { buildSnapshot } from "./buildSnapshot";
import type { AppCommand, AppSnapshot } from "./snapshot";
import { emptySource } from "../testing/engineState";
import { EventHub, installShell, removeShell, settle } from "../testing/fakeShell";

type Bus = typeof import("./snapshotBus");

const base = buildSnapshot(emptySource(), 0);
const snap = (n: number): AppSnapshot => ({ ...base, discussionsRev: n });

class FakeEngine {
  snapshot = snap(0);
  listeners = new Set<(s: AppSnapshot) => void>();
  dispatch = vi.fn<(c: AppCommand) => void>();
  getSnapshot = () => this.snapshot;
  subscribe = (listener: (s: AppSnapshot) => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };
  change(n: number) {
    this.snapshot = snap(n);
    for (const listener of this.listeners) listener(this.snapshot);
  }
}

let bus: Bus;

beforeEach(async () => {
  vi.resetModules();
  bus = await import("./snapshotBus");
});

afterEach(() => {
  removeShell();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const published = (shell: { emitted: Array<{ event: string; payload: unknown }> }) =>
  shell.emitted.filter((e) => e.event === "qm://state").map((e) => (e.payload as AppSnapshot).discussionsRev);

describe("host inside the shell", () => {
  it("publishes once at start, then coalesces a burst into one trailing publish of the newest snapshot", async () => {
    vi.useFakeTimers();
    const shell = installShell("main");
    const engine = new FakeEngine();
    bus.publishSnapshot(engine);
    expect(published(shell)).toEqual([0]);
    engine.change(1);
    vi.advanceTimersByTime(10);
    engine.change(2);
    vi.advanceTimersByTime(39);
    expect(published(shell)).toEqual([0]);
    vi.advanceTimersByTime(1);
    expect(published(shell)).toEqual([0, 2]);
    vi.advanceTimersByTime(500);
    expect(published(shell)).toEqual([0, 2]);
  });

  it("answers get-state at once and still publishes when the pending timer fires", async () => {
    vi.useFakeTimers();
    const shell = installShell("main");
    const engine = new FakeEngine();
    bus.publishSnapshot(engine);
    await settle();
    engine.change(5);
    shell.hub.deliver("qm://get-state", null);
    expect(published(shell)).toEqual([0, 5]);
    vi.advanceTimersByTime(50);
    expect(published(shell)).toEqual([0, 5, 5]);
  });

  it("hands commands from any window to the engine, its own window's included", async () => {
    const hub = new EventHub();
    const main = installShell("main", hub);
    const engine = new FakeEngine();
    bus.publishSnapshot(engine);
    await settle();
    bus.sendCommand({ type: "refresh_room" });
    installShell("overlay", hub);
    bus.sendCommand({ type: "cheer", userId: "u-2", requestId: "ov-1-1" });
    await settle();
    expect(engine.dispatch.mock.calls).toEqual([
      [{ type: "refresh_room" }],
      [{ type: "cheer", userId: "u-2", requestId: "ov-1-1" }],
    ]);
    expect(main.emitted.filter((e) => e.event === "qm://command")).toHaveLength(1);
  });

  it("stops cleanly: no more publishes, listeners gone, engine unsubscribed", async () => {
    vi.useFakeTimers();
    const shell = installShell("main");
    const engine = new FakeEngine();
    const stop = bus.publishSnapshot(engine);
    await settle();
    engine.change(1);
    stop();
    vi.advanceTimersByTime(100);
    shell.hub.deliver("qm://get-state", null);
    shell.hub.deliver("qm://command", { type: "sit_down" });
    expect(published(shell)).toEqual([0]);
    expect(engine.listeners.size).toBe(0);
    expect(engine.dispatch).not.toHaveBeenCalled();
    expect(shell.hub.count("qm://get-state") + shell.hub.count("qm://command")).toBe(0);
  });
});

describe("followers inside the shell", () => {
  it("asks for the state only once listening, so a host that started first is heard", async () => {
    const hub = new EventHub();
    installShell("main", hub);
    const engine = new FakeEngine();
    engine.change(3);
    bus.publishSnapshot(engine);
    await settle();
    const panel = installShell("panel", hub);
    let open!: () => void;
    panel.listenGate = new Promise((resolve) => (open = resolve));
    const seen: number[] = [];
    bus.followSnapshots((s) => seen.push(s.discussionsRev));
    await settle();
    expect(panel.emitted).toEqual([]);
    open();
    await settle();
    expect(panel.emitted.filter((e) => e.event === "qm://get-state")).toHaveLength(1);
    expect(seen).toEqual([3]);
  });

  it("torn down before its listener registered, emits nothing and leaves no listener", async () => {
    const shell = installShell("overlay");
    let open!: () => void;
    shell.listenGate = new Promise((resolve) => (open = resolve));
    const seen: unknown[] = [];
    const stop = bus.followSnapshots((s) => seen.push(s));
    stop();
    open();
    await settle();
    shell.hub.deliver("qm://state", snap(9));
    expect(shell.emitted).toEqual([]);
    expect(shell.hub.count("qm://state")).toBe(0);
    expect(seen).toEqual([]);
  });

  it("stops hearing states after teardown", async () => {
    const shell = installShell("panel");
    const seen: number[] = [];
    const stop = bus.followSnapshots((s) => seen.push(s.discussionsRev));
    await settle();
    shell.hub.deliver("qm://state", snap(1));
    stop();
    shell.hub.deliver("qm://state", snap(2));
    expect(seen).toEqual([1]);
    expect(shell.hub.count("qm://state")).toBe(0);
  });
});

describe("browser fallback", () => {
  it("carries states, get-state, commands and who-hosts over the broadcast channel", async () => {
    const engine = new FakeEngine();
    const stop = bus.publishSnapshot(engine);
    const seen: number[] = [];
    const unfollow = bus.followSnapshots((s) => seen.push(s.discussionsRev));
    await vi.waitFor(() => expect(seen.length).toBeGreaterThan(0));
    engine.change(4);
    await vi.waitFor(() => expect(seen.at(-1)).toBe(4));
    bus.sendCommand({ type: "set_away", away: true });
    await vi.waitFor(() => expect(engine.dispatch).toHaveBeenCalledWith({ type: "set_away", away: true }));

    const replies: unknown[] = [];
    const closeProbe = bus.listenBus((m) => replies.push(m.kind));
    bus.postBusMessage({ kind: "who-hosts" });
    await vi.waitFor(() => expect(replies).toContain("host-here"));
    closeProbe();
    unfollow();
    stop();
  });

  it("without broadcast channels sends nothing and followers keep the defaults", async () => {
    vi.stubGlobal("BroadcastChannel", undefined);
    vi.resetModules();
    const lone: Bus = await import("./snapshotBus");
    const engine = new FakeEngine();
    const seen: unknown[] = [];
    expect(() => lone.publishSnapshot(engine)).not.toThrow();
    lone.followSnapshots((s) => seen.push(s));
    expect(() => lone.sendCommand({ type: "sit_down" })).not.toThrow();
    await new Promise((resolve) => setTimeout(resolve, 80));
    expect(seen).toEqual([]);
    expect(engine.dispatch).not.toHaveBeenCalled();
  });
});
