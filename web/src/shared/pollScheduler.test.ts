import { afterEach, describe, expect, it, vi } from "vitest";
import { PollScheduler } from "./pollScheduler";

/** A hand-driven clock, interval timer, visibility and wake source. */
function fakeEnv() {
  const env = {
    now: 0,
    visible: true,
    timers: [] as { tick: () => void; ms: number; live: boolean }[],
    wakeListeners: new Set<() => void>(),
    live() {
      return env.timers.filter((t) => t.live);
    },
    /** Moves the clock to `to`, firing the live interval at each of its due times. */
    advanceTo(to: number) {
      const timer = env.live()[0];
      if (timer) {
        let next = (Math.floor(env.now / timer.ms) + 1) * timer.ms;
        while (next <= to && timer.live) {
          env.now = next;
          timer.tick();
          next += timer.ms;
        }
      }
      env.now = to;
    },
    wake() {
      for (const listener of [...env.wakeListeners]) listener();
    },
  };
  const scheduler = new PollScheduler({
    now: () => env.now,
    setInterval: (tick, ms) => {
      const timer = { tick, ms, live: true };
      env.timers.push(timer);
      return timer;
    },
    clearInterval: (handle) => {
      (handle as { live: boolean }).live = false;
    },
    isVisible: () => env.visible,
    onWake: (listener) => {
      env.wakeListeners.add(listener);
      return () => env.wakeListeners.delete(listener);
    },
  });
  return { env, scheduler };
}

function recorder(env: { now: number }) {
  const runs: number[] = [];
  return { runs, run: () => void runs.push(env.now) };
}

describe("PollScheduler timing", () => {
  it("raises a period under one second to one second", () => {
    const { env, scheduler } = fakeEnv();
    const task = recorder(env);
    scheduler.register(task.run, 500);
    env.advanceTo(999);
    expect(task.runs).toEqual([]);
    env.advanceTo(3000);
    expect(task.runs).toEqual([1000, 2000, 3000]);
    expect(env.live().map((t) => t.ms)).toEqual([1000]);
  });

  it("keeps one timer at the shortest period and swaps it only when that changes", () => {
    const { env, scheduler } = fakeEnv();
    const removeSlow = scheduler.register(() => {}, 60_000);
    const removeFast = scheduler.register(() => {}, 5_000);
    scheduler.register(() => {}, 30_000);
    expect(env.timers.map((t) => t.ms)).toEqual([60_000, 5_000]);
    removeFast();
    expect(env.live().map((t) => t.ms)).toEqual([30_000]);
    removeSlow();
    expect(env.timers).toHaveLength(3);
    expect(scheduler.size).toBe(1);
  });

  it("stops the timer and the wake listener with the last task", () => {
    const { env, scheduler } = fakeEnv();
    const a = scheduler.register(() => {}, 1000);
    const b = scheduler.register(() => {}, 2000);
    expect(env.wakeListeners.size).toBe(1);
    a();
    a(); // removing twice changes nothing
    expect(scheduler.size).toBe(1);
    b();
    expect(scheduler.size).toBe(0);
    expect(env.live()).toEqual([]);
    expect(env.wakeListeners.size).toBe(0);
  });

  it("runs a slower task on the tick within half a period of its due time", () => {
    const { env, scheduler } = fakeEnv();
    const slow = recorder(env);
    scheduler.register(slow.run, 60_000);
    scheduler.register(() => {}, 1000);
    const fast = env.live()[0]!;
    // A tick that lands 400 ms early still counts; one 600 ms early does not.
    env.now = 59_400;
    fast.tick();
    expect(slow.runs).toEqual([]);
    env.now = 59_600;
    fast.tick();
    expect(slow.runs).toEqual([59_600]);
    // The next run counts from the actual run, not from the due time.
    env.now = 119_000;
    fast.tick();
    expect(slow.runs).toEqual([59_600]);
    env.now = 119_200;
    fast.tick();
    expect(slow.runs).toEqual([59_600, 119_200]);
  });

  it("counts a new task's first period from its registration", () => {
    const { env, scheduler } = fakeEnv();
    const early = recorder(env);
    const late = recorder(env);
    scheduler.register(early.run, 2000);
    env.advanceTo(1500);
    scheduler.register(late.run, 2000);
    env.advanceTo(4000);
    expect(early.runs).toEqual([2000, 4000]);
    expect(late.runs).toEqual([4000]);
  });
});

describe("PollScheduler visibility and wake", () => {
  it("runs nothing while hidden and catches up on wake after ten seconds", () => {
    const { env, scheduler } = fakeEnv();
    const a = recorder(env);
    scheduler.register(a.run, 60_000);
    env.visible = false;
    env.advanceTo(120_000);
    expect(a.runs).toEqual([]);
    env.wake(); // still hidden
    expect(a.runs).toEqual([]);
    env.visible = true;
    env.wake();
    expect(a.runs).toEqual([120_000]);
  });

  it("on wake runs only tasks idle for ten seconds that asked for it", () => {
    const { env, scheduler } = fakeEnv();
    const stale = recorder(env);
    const fresh = recorder(env);
    const optedOut = recorder(env);
    scheduler.register(stale.run, 60_000);
    scheduler.register(optedOut.run, 60_000, { runOnWake: false });
    env.now = 5_000;
    scheduler.register(fresh.run, 60_000);
    env.now = 14_999;
    env.wake();
    env.wake(); // focus and visibility arriving together run a task once
    expect([stale.runs, fresh.runs, optedOut.runs]).toEqual([[14_999], [], []]);
    env.now = 15_000;
    env.wake();
    expect([stale.runs, fresh.runs, optedOut.runs]).toEqual([[14_999], [15_000], []]);
  });
});

describe("PollScheduler task failures", () => {
  it("swallows thrown and rejected errors and keeps running the others", async () => {
    const { env, scheduler } = fakeEnv();
    const after = recorder(env);
    let thrown = 0;
    let rejected = 0;
    scheduler.register(() => {
      thrown++;
      throw new Error("boom");
    }, 1000);
    scheduler.register(() => {
      rejected++;
      return Promise.reject(new Error("offline"));
    }, 1000);
    scheduler.register(after.run, 1000);
    env.advanceTo(2000);
    await Promise.resolve();
    expect([thrown, rejected, after.runs]).toEqual([2, 2, [1000, 2000]]);
  });

  it("sets the last run before calling, so a task that throws waits a full period", () => {
    const { env, scheduler } = fakeEnv();
    const times: number[] = [];
    scheduler.register(() => {
      times.push(env.now);
      throw new Error("boom");
    }, 60_000);
    env.advanceTo(60_000);
    env.now = 75_000;
    env.wake();
    expect(times).toEqual([60_000, 75_000]);
    env.now = 80_000;
    env.wake();
    expect(times).toEqual([60_000, 75_000]);
  });

  it("skips a task that an earlier task of the same round removed", () => {
    const { env, scheduler } = fakeEnv();
    const second = recorder(env);
    let removeSecond = () => {};
    scheduler.register(() => removeSecond(), 1000);
    removeSecond = scheduler.register(second.run, 1000);
    env.advanceTo(1000);
    expect(second.runs).toEqual([]);
    expect(scheduler.size).toBe(1);
  });
});

describe("PollScheduler on the page", () => {
  let state: DocumentVisibilityState = "visible";

  afterEach(() => {
    vi.useRealTimers();
    state = "visible";
  });

  it("uses the document's visibility and its visibility and focus events", () => {
    vi.useFakeTimers({ now: 0 });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => state });
    const scheduler = new PollScheduler();
    const runs: number[] = [];
    const remove = scheduler.register(() => void runs.push(Date.now()), 60_000);

    vi.advanceTimersByTime(60_000);
    expect(runs).toEqual([60_000]);

    state = "hidden";
    document.dispatchEvent(new Event("visibilitychange"));
    vi.advanceTimersByTime(60_000);
    expect(runs).toEqual([60_000]);

    state = "visible";
    document.dispatchEvent(new Event("visibilitychange"));
    expect(runs).toEqual([60_000, 120_000]);

    vi.advanceTimersByTime(15_000);
    window.dispatchEvent(new Event("focus"));
    expect(runs).toEqual([60_000, 120_000, 135_000]);

    remove();
    vi.advanceTimersByTime(120_000);
    window.dispatchEvent(new Event("focus"));
    expect(runs).toEqual([60_000, 120_000, 135_000]);
  });
});
