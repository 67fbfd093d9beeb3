// Renders a main-window component as the window would: inside the services
// and with a snapshot the test controls. Commands the component sends are
// recorded; a service the test did not hand over fails loudly when used.

import { act, render, type RenderResult } from "@testing-library/react";
import type { ReactElement, ReactNode } from "react";
import { vi } from "vitest";
import type { AppServices } from "../MainWindow/root/appServices";
import { ServicesProvider } from "../MainWindow/root/services";
import { DEFAULT_SNAPSHOT, type AppCommand, type ViewSnapshot } from "../shared/snapshot";
import type { SnapshotSource } from "../shared/snapshotBus";

/** A snapshot source whose snapshot the test sets and whose sends it reads. */
export interface TestSnapshots extends SnapshotSource {
  send: ReturnType<typeof vi.fn<(command: AppCommand) => void>>;
  /** Publishes a new snapshot to every component that reads one. */
  set(next: ViewSnapshot): void;
}

export function testSnapshots(initial: ViewSnapshot = DEFAULT_SNAPSHOT): TestSnapshots {
  let snapshot = initial;
  const listeners = new Set<() => void>();
  return {
    current: () => snapshot,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    send: vi.fn<(command: AppCommand) => void>(),
    set(next) {
      snapshot = next;
      for (const listener of [...listeners]) listener();
    },
  };
}

/** The given services; any other one throws, naming itself, when a component reaches for it. */
export function testServices(given: Partial<AppServices>, snapshots: SnapshotSource): AppServices {
  const present: Partial<AppServices> = { snapshots, ...given };
  return new Proxy(present, {
    get(target, key) {
      if (typeof key === "string" && !(key in target))
        throw new Error(`renderScreen: the test gave no "${key}" service`);
      return Reflect.get(target, key);
    },
  }) as AppServices;
}

export interface ScreenOptions {
  snapshot?: ViewSnapshot;
  services?: Partial<AppServices>;
}

export interface RenderedScreen extends RenderResult {
  snapshots: TestSnapshots;
  /** Every command sent, oldest first. */
  sent(): AppCommand[];
  /** Publishes a new snapshot inside act(). */
  publish(next: ViewSnapshot): void;
}

export function renderScreen(ui: ReactElement, options: ScreenOptions = {}): RenderedScreen {
  const snapshots = testSnapshots(options.snapshot);
  const services = testServices(options.services ?? {}, snapshots);
  const within = (element: ReactNode) => <ServicesProvider services={services}>{element}</ServicesProvider>;
  const result = render(within(ui));
  return {
    ...result,
    // A new element for the same screen stays inside the providers, so the screen keeps its state.
    rerender: (next) => result.rerender(within(next)),
    snapshots,
    sent: () => snapshots.send.mock.calls.map(([command]) => command),
    publish: (next) => act(() => snapshots.set(next)),
  };
}
