import { describe, expect, it, vi } from "vitest";
import { gateUpdates, UpdateStore } from "./updateStore";
import type { AvailableUpdate, DownloadEvent, Updater } from "./updater";

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** An updater whose check and download the test finishes by hand. */
function manualUpdater() {
  const checks: Array<ReturnType<typeof deferred<AvailableUpdate | null>>> = [];
  let emit: (e: DownloadEvent) => void = () => {};
  const download = deferred<void>();
  const updater: Updater = {
    check: vi.fn(() => {
      const d = deferred<AvailableUpdate | null>();
      checks.push(d);
      return d.promise;
    }),
  };
  const update: AvailableUpdate = {
    version: "0.2.0",
    downloadAndInstall: (onEvent) => {
      emit = onEvent;
      return download.promise;
    },
  };
  return { updater, checks, update, download, emit: (e: DownloadEvent) => emit(e) };
}

const tick = () => new Promise((r) => setTimeout(r, 0));

describe("UpdateStore", () => {
  it("checks, downloads with progress and becomes ready; restart asks the shell", async () => {
    const u = manualUpdater();
    const restartApp = vi.fn(async () => null);
    const store = new UpdateStore({ updater: u.updater, restartApp });
    const phases: string[] = [];
    store.subscribe(() => phases.push(JSON.stringify(store.getState())));

    const run = store.check(false);
    u.checks[0]!.resolve(u.update);
    await tick();
    u.emit({ event: "Started", data: { contentLength: 1000 } });
    u.emit({ event: "Progress", data: { chunkLength: 250 } });
    u.emit({ event: "Progress", data: { chunkLength: 500 } });
    u.emit({ event: "Finished" });
    u.download.resolve();
    await run;
    expect(phases).toEqual([
      '{"phase":"checking","manual":false}',
      '{"phase":"downloading","version":"0.2.0","percent":null}',
      '{"phase":"downloading","version":"0.2.0","percent":25}',
      '{"phase":"downloading","version":"0.2.0","percent":75}',
      '{"phase":"ready","version":"0.2.0"}',
    ]);
    expect(store.restart()).toBe(true);
    expect(store.getState()).toEqual({ phase: "restarting", version: "0.2.0" });
    expect(restartApp).toHaveBeenCalledTimes(1);
    expect(store.restart()).toBe(false);
  });

  it("progress without a known length keeps percent null", async () => {
    const u = manualUpdater();
    const store = new UpdateStore({ updater: u.updater });
    void store.check(true);
    u.checks[0]!.resolve(u.update);
    await tick();
    u.emit({ event: "Started", data: {} });
    u.emit({ event: "Progress", data: { chunkLength: 10 } });
    expect(store.getState()).toEqual({ phase: "downloading", version: "0.2.0", percent: null });
  });

  it("a silent check that finds nothing stays idle, a manual one says up to date", async () => {
    const store = new UpdateStore({ updater: { check: async () => null } });
    await store.check(false);
    expect(store.getState()).toEqual({ phase: "idle" });
    await store.check(true);
    expect(store.getState()).toEqual({ phase: "upToDate" });
  });

  it("failures: a manual one shows its message, a silent one falls back to idle", async () => {
    const store = new UpdateStore({
      updater: { check: async () => Promise.reject(new Error("the update server answered 500")) },
    });
    await store.check(false);
    expect(store.getState()).toEqual({ phase: "idle" });
    await store.check(true);
    expect(store.getState()).toEqual({ phase: "error", message: "the update server answered 500" });
    const failingDownload = new UpdateStore({
      updater: {
        check: async () => ({
          version: "0.2.0",
          downloadAndInstall: () => Promise.reject("the update's signature does not match"),
        }),
      },
    });
    await failingDownload.check(true);
    expect(failingDownload.getState()).toEqual({ phase: "error", message: "the update's signature does not match" });
  });

  it("runs one check at a time and none while a download runs", async () => {
    const u = manualUpdater();
    const store = new UpdateStore({ updater: u.updater });
    const first = store.check(false);
    expect(store.check(true)).toBe(first);
    u.checks[0]!.resolve(u.update);
    await tick();
    expect(store.getState().phase).toBe("downloading");
    expect(store.check(false)).toBe(first); // the timer's tick gets the running check
    u.download.resolve();
    await first;
    await store.check(true); // ready is not idle-like: nothing starts
    expect(u.updater.check).toHaveBeenCalledTimes(1);
    expect(store.getState().phase).toBe("ready");
  });

  it("installAndRestart checks first and restarts only when an update got ready", async () => {
    const none = new UpdateStore({ updater: { check: async () => null }, restartApp: async () => null });
    expect(await none.installAndRestart()).toBe(false);
    expect(none.getState()).toEqual({ phase: "upToDate" });

    const restartApp = vi.fn(async () => null);
    const some = new UpdateStore({
      updater: { check: async () => ({ version: "0.3.0", downloadAndInstall: async () => {} }) },
      restartApp,
    });
    expect(await some.installAndRestart()).toBe(true);
    expect(some.getState()).toEqual({ phase: "restarting", version: "0.3.0" });
    expect(restartApp).toHaveBeenCalledTimes(1);
  });

  it("fromMenu restarts when ready, else runs a manual check", async () => {
    const restartApp = vi.fn(async () => null);
    const store = new UpdateStore({ updater: { check: async () => null }, restartApp });
    store.fromMenu();
    await tick();
    expect(store.getState()).toEqual({ phase: "upToDate" });
    store.replace({ phase: "ready", version: "0.2.0" });
    store.fromMenu();
    expect(store.getState()).toEqual({ phase: "restarting", version: "0.2.0" });
    expect(restartApp).toHaveBeenCalledTimes(1);
  });

  it("gateUpdates maps the phases for the update-required gate", () => {
    const store = new UpdateStore({ updater: { check: async () => null } });
    const gate = gateUpdates(store);
    store.replace({ phase: "upToDate" });
    expect(gate.current()).toEqual({ phase: "up_to_date", percent: null });
    store.replace({ phase: "downloading", version: "0.2.0", percent: 12 });
    expect(gate.current()).toEqual({ phase: "downloading", percent: 12 });
  });
});
