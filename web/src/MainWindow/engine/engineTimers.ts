// The engine's timers by name. A session's timers all go at a reset, and a
// named timer set again replaces the old one, so no stale callback survives.

export interface Timers {
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
  setInterval(run: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
}

export const pageTimers: Timers = {
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
  setInterval: (run, ms) => globalThis.setInterval(run, ms),
  clearInterval: (handle) => globalThis.clearInterval(handle as ReturnType<typeof setInterval>),
};

export class TimerSlots {
  private readonly slots = new Map<string, { handle: unknown; repeat: boolean }>();

  constructor(private readonly timers: Timers) {}

  once(name: string, run: () => void, ms: number): void {
    this.clear(name);
    const handle = this.timers.setTimeout(() => {
      if (this.slots.get(name)?.handle === handle) this.slots.delete(name);
      run();
    }, ms);
    this.slots.set(name, { handle, repeat: false });
  }

  every(name: string, run: () => void, ms: number): void {
    this.clear(name);
    this.slots.set(name, { handle: this.timers.setInterval(run, ms), repeat: true });
  }

  has(name: string): boolean {
    return this.slots.has(name);
  }

  clear(name: string): void {
    const slot = this.slots.get(name);
    if (!slot) return;
    this.slots.delete(name);
    if (slot.repeat) this.timers.clearInterval(slot.handle);
    else this.timers.clearTimeout(slot.handle);
  }

  /** Clears every timer except the named ones. */
  clearAll(keep: readonly string[] = []): void {
    for (const name of [...this.slots.keys()]) if (!keep.includes(name)) this.clear(name);
  }
}
