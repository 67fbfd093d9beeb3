// How a screen loads what it shows: the data (none at first) and a state
// that is "loading" until the first answer, then "ready" or "error". Each
// load has 12 seconds before the state turns to "error"; an answer that comes
// later still brings its data. A newer load supersedes an older one, whose
// answer and timer then do nothing. When the values the load depends on
// change (another user, another room), the screen starts again from no data
// and "loading"; a reload or a poll keeps what is shown until the answer.

import { useEffect, useRef, useState, useSyncExternalStore } from "react";
import type { PollScheduler } from "../../shared/pollScheduler";
import { useServices } from "../root/services";

export const LOAD_TIMEOUT_MS = 12_000;

export type LoadState = "loading" | "ready" | "error";

export interface LoaderSnapshot<T> {
  data: T | undefined;
  state: LoadState;
}

export interface LoaderTimers {
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface DataLoaderOptions {
  /** Polls through the window's shared scheduler when above 0. */
  pollMs?: number;
  scheduler?: Pick<PollScheduler, "register">;
  timers?: LoaderTimers;
}

const realTimers: LoaderTimers = {
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

const sameValues = (a: readonly unknown[], b: readonly unknown[]) =>
  a.length === b.length && a.every((value, i) => Object.is(value, b[i]));

export class DataLoader<T> {
  private snapshot: LoaderSnapshot<T> = { data: undefined, state: "loading" };
  private readonly listeners = new Set<() => void>();
  private generation = 0;
  private timer: unknown = undefined;
  private deps: readonly unknown[] | null = null;
  private unpoll: (() => void) | null = null;
  private readonly timers: LoaderTimers;

  constructor(
    private readonly load: () => Promise<T>,
    private readonly options: DataLoaderOptions = {},
  ) {
    this.timers = options.timers ?? realTimers;
  }

  readonly current = (): LoaderSnapshot<T> => this.snapshot;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Starts over from no data when the values differ from the last ones followed. */
  follow(deps: readonly unknown[]): void {
    if (this.deps !== null && sameValues(this.deps, deps)) return;
    this.deps = [...deps];
    this.set({ data: undefined, state: "loading" });
    this.unpoll?.();
    const { pollMs = 0, scheduler } = this.options;
    this.unpoll = pollMs > 0 && scheduler ? scheduler.register(() => this.reload(), pollMs) : null;
    this.run();
  }

  /** Loads again, keeping the data and the state until the answer. */
  readonly reload = (): void => {
    if (this.deps !== null) this.run();
  };

  /** Changes the shown data in place (an optimistic edit). */
  readonly update = (change: (data: T | undefined) => T | undefined): void => {
    this.set({ ...this.snapshot, data: change(this.snapshot.data) });
  };

  /** The screen went away: nothing that is still loading may land. */
  stop(): void {
    this.generation += 1;
    this.clearTimer();
    this.unpoll?.();
    this.unpoll = null;
    this.deps = null;
  }

  private run(): void {
    const round = ++this.generation;
    this.clearTimer();
    this.timer = this.timers.setTimeout(() => {
      if (round === this.generation) this.set({ ...this.snapshot, state: "error" });
    }, LOAD_TIMEOUT_MS);
    let answer: Promise<T>;
    try {
      answer = this.load();
    } catch (failure) {
      answer = Promise.reject(failure);
    }
    answer.then(
      (data) => {
        if (round !== this.generation) return;
        this.clearTimer();
        this.set({ data, state: "ready" });
      },
      () => {
        if (round !== this.generation) return;
        this.clearTimer();
        this.set({ ...this.snapshot, state: "error" });
      },
    );
  }

  private clearTimer(): void {
    if (this.timer !== undefined) this.timers.clearTimeout(this.timer);
    this.timer = undefined;
  }

  private set(next: LoaderSnapshot<T>): void {
    this.snapshot = next;
    for (const listener of [...this.listeners]) listener();
  }
}

export interface Loaded<T> extends LoaderSnapshot<T> {
  reload(): void;
  update(change: (data: T | undefined) => T | undefined): void;
}

/**
 * Loads with the newest `load` whenever `deps` change, polling every
 * `pollMs` through the window's scheduler when given.
 */
export function useDataLoader<T>(load: () => Promise<T>, deps: readonly unknown[], pollMs = 0): Loaded<T> {
  const { scheduler } = useServices();
  const latest = useRef(load);
  useEffect(() => {
    latest.current = load;
  });
  const [loader] = useState(() => new DataLoader<T>(() => latest.current(), { pollMs, scheduler }));
  const snapshot = useSyncExternalStore(loader.subscribe, loader.current, loader.current);
  // Every render hands the loader the values; it starts over only when they changed.
  useEffect(() => loader.follow(deps));
  useEffect(() => () => loader.stop(), [loader]);
  return { ...snapshot, reload: loader.reload, update: loader.update };
}
