// A stand-in for the object the native shell injects, for tests. Events
// emitted by any fake reach every fake on the same hub, the sender included,
// as the shell routes them between windows.

import { vi } from "vitest";
import type { EventHandler, ShellInternals } from "../platform/internals";

export class EventHub {
  private readonly handlers = new Map<string, Set<EventHandler>>();

  deliver(event: string, payload: unknown) {
    for (const handler of [...(this.handlers.get(event) ?? [])]) handler({ event, payload });
  }

  add(event: string, handler: EventHandler): () => void {
    const set = this.handlers.get(event) ?? new Set();
    set.add(handler);
    this.handlers.set(event, set);
    return () => set.delete(handler);
  }

  count(event: string): number {
    return this.handlers.get(event)?.size ?? 0;
  }
}

export interface FakeShell extends ShellInternals {
  hub: EventHub;
  invoke: ReturnType<typeof vi.fn<ShellInternals["invoke"]>>;
  emitted: Array<{ event: string; payload: unknown }>;
  /** When set, listen() waits for this promise before registering. */
  listenGate: Promise<void> | null;
  /** Events whose registration fails. */
  failingListens: Set<string>;
}

export function fakeShell(label: string, hub: EventHub = new EventHub()): FakeShell {
  const shell: FakeShell = {
    label,
    hub,
    emitted: [],
    listenGate: null,
    failingListens: new Set(),
    invoke: vi.fn<ShellInternals["invoke"]>(async () => null),
    channel: () => 0,
    dropChannel: () => {},
    async listen(event, handler) {
      if (shell.listenGate) await shell.listenGate;
      if (shell.failingListens.has(event)) throw new Error(`cannot listen to ${event}`);
      return hub.add(event, handler);
    },
    async emit(event, payload) {
      shell.emitted.push({ event, payload });
      hub.deliver(event, payload);
    },
    async emitTo(_label, event, payload) {
      shell.emitted.push({ event, payload });
      hub.deliver(event, payload);
    },
  };
  return shell;
}

/** Puts a fake shell on the page; returns it. */
export function installShell(label: string, hub?: EventHub): FakeShell {
  const shell = fakeShell(label, hub);
  window.__RDZ_INTERNALS__ = shell;
  return shell;
}

export function removeShell() {
  delete window.__RDZ_INTERNALS__;
}

/** Lets pending promise callbacks run. */
export async function settle() {
  for (let i = 0; i < 5; i += 1) await Promise.resolve();
}
