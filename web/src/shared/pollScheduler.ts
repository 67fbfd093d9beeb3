// The main window's one periodic-refresh timer. Every screen that polls
// registers here instead of keeping its own interval, so a hidden window does
// no backend work at all and one wake brings every stale screen up to date.

export interface PollSchedulerDeps {
  now?: () => number;
  setInterval?: (tick: () => void, ms: number) => unknown;
  clearInterval?: (handle: unknown) => void;
  isVisible?: () => boolean;
  /** Calls the listener when the page comes back; returns the detach function. */
  onWake?: (listener: () => void) => () => void;
}

export interface RegisterOptions {
  /** Run again when the window comes back after 10 s or more (default true). */
  runOnWake?: boolean;
}

interface Task {
  run: () => unknown;
  everyMs: number;
  last: number;
  runOnWake: boolean;
}

const MIN_PERIOD_MS = 1000;
const WAKE_STALE_MS = 10_000;

export class PollScheduler {
  private readonly tasks = new Set<Task>();
  private readonly now: () => number;
  private readonly startTimer: (tick: () => void, ms: number) => unknown;
  private readonly stopTimer: (handle: unknown) => void;
  private readonly isVisible: () => boolean;
  private readonly onWake: (listener: () => void) => () => void;
  private timer: unknown = undefined;
  private period: number | null = null;
  private detachWake: (() => void) | null = null;

  constructor(deps: PollSchedulerDeps = {}) {
    this.now = deps.now ?? (() => Date.now());
    this.startTimer = deps.setInterval ?? ((tick, ms) => globalThis.setInterval(tick, ms));
    this.stopTimer =
      deps.clearInterval ?? ((handle) => globalThis.clearInterval(handle as ReturnType<typeof setInterval>));
    this.isVisible = deps.isVisible ?? documentVisible;
    this.onWake = deps.onWake ?? listenForWake;
  }

  /** Adds a task; the returned function removes it. */
  register(run: () => unknown, everyMs: number, options: RegisterOptions = {}): () => void {
    const task: Task = {
      run,
      everyMs: Math.max(MIN_PERIOD_MS, Number.isFinite(everyMs) ? everyMs : 0),
      last: this.now(),
      runOnWake: options.runOnWake ?? true,
    };
    this.tasks.add(task);
    this.reschedule();
    return () => {
      if (this.tasks.delete(task)) this.reschedule();
    };
  }

  get size(): number {
    return this.tasks.size;
  }

  private reschedule(): void {
    let period: number | null = null;
    for (const task of this.tasks) period = period === null ? task.everyMs : Math.min(period, task.everyMs);
    if (period !== this.period) {
      if (this.period !== null) this.stopTimer(this.timer);
      this.timer = undefined;
      this.period = period;
      if (period !== null) this.timer = this.startTimer(() => this.tick(), period);
    }
    if (this.tasks.size > 0 && !this.detachWake) {
      this.detachWake = this.onWake(() => this.wake());
    } else if (this.tasks.size === 0 && this.detachWake) {
      this.detachWake();
      this.detachWake = null;
    }
  }

  private tick(): void {
    if (!this.isVisible() || this.period === null) return;
    // A tick can land a little early; half a period of slack keeps a task
    // from slipping a whole period behind.
    const slack = this.period / 2;
    this.runWhere((task, now) => now - task.last >= task.everyMs - slack);
  }

  private wake(): void {
    if (!this.isVisible()) return;
    this.runWhere((task, now) => task.runOnWake && now - task.last >= WAKE_STALE_MS);
  }

  private runWhere(due: (task: Task, now: number) => boolean): void {
    // A task may remove others (or itself) while the round runs.
    for (const task of [...this.tasks]) {
      if (!this.tasks.has(task)) continue;
      const now = this.now();
      if (!due(task, now)) continue;
      task.last = now;
      try {
        const result = task.run();
        if (isThenable(result)) result.then(undefined, () => {});
      } catch {
        // A failing refresh waits for its next turn; it must not stop the others.
      }
    }
  }
}

function isThenable(value: unknown): value is PromiseLike<unknown> {
  return typeof (value as { then?: unknown } | null)?.then === "function";
}

function documentVisible(): boolean {
  return typeof document === "undefined" || document.visibilityState !== "hidden";
}

function listenForWake(listener: () => void): () => void {
  if (typeof document === "undefined" || typeof window === "undefined") return () => {};
  const onVisibility = () => {
    if (document.visibilityState === "visible") listener();
  };
  document.addEventListener("visibilitychange", onVisibility);
  window.addEventListener("focus", listener);
  return () => {
    document.removeEventListener("visibilitychange", onVisibility);
    window.removeEventListener("focus", listener);
  };
}

let shared: PollScheduler | undefined;

/** The window's shared scheduler, made on first use. */
export function sharedPollScheduler(): PollScheduler {
  shared ??= new PollScheduler();
  return shared;
}
