import { afterEach, describe, expect, it, vi } from "vitest";
import type { EngineDeps } from "../engine/engineDeps";

const made = vi.hoisted(() => ({ deps: [] as unknown[] }));

// The engine itself is tested elsewhere; here only what the root hands it.
vi.mock("../engine/appEngine", () => ({
  AppEngine: class {
    constructor(deps: unknown) {
      made.deps.push(deps);
    }
    start = async () => {};
  },
}));
vi.mock("../../shared/snapshotBus", () => ({
  publishSnapshot: () => {},
  // Signed out, as at boot: the gem balance waits for a sign-in.
  busSnapshots: { current: () => ({ me: null }), subscribe: () => () => {} },
}));

const { backendClient } = await import("../../client/backendClient");
const { appServices } = await import("./appServices");
const { TodayStore } = await import("../../shared/today/todayStore");
const { DEVICE_ID_KEY } = await import("../../shared/today/deviceId");

afterEach(() => vi.restoreAllMocks());

describe("the main window's services", () => {
  it("give the engine the threads calls on this window's backend client, and register the stored device id", async () => {
    const rpc = vi.spyOn(backendClient, "rpc").mockImplementation((async () => ({ data: [], error: null })) as never);
    localStorage.setItem(DEVICE_ID_KEY, "abcdef0123456789abcdef0123456789");
    const services = appServices();
    expect(appServices()).toBe(services);
    expect(made.deps).toHaveLength(1);

    const { threads } = made.deps[0] as EngineDeps & { threads: { getDiscussions(): Promise<unknown[]> } };
    expect(threads).toBeDefined();
    await expect(threads.getDiscussions()).resolves.toEqual([]);
    expect(rpc).toHaveBeenCalledWith("get_status_discussions");

    await services.registerDevice();
    expect(rpc).toHaveBeenLastCalledWith("register_device", { p_device: "abcdef0123456789abcdef0123456789" });
    expect(services.today).toBeInstanceOf(TodayStore);
  });
});
