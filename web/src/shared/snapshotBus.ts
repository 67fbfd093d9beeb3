// The snapshot bus: the main window's engine hosts, every view follows.
// Inside the shell it rides on app events, which reach every window, the
// sender included. In a plain browser the same messages travel over a
// broadcast channel, so the views can be tried side by side in tabs.

import { useSyncExternalStore } from "react";
import { NATIVE_EVENTS, PAGE_EVENTS } from "../platform/ipc";
import { emitEvent, isNative, listenEvent, type Unlisten } from "./bridge";
import { DEFAULT_SNAPSHOT, type AppCommand, type AppSnapshot, type ViewSnapshot } from "./snapshot";

export const APP_EVENTS = Object.freeze({
  state: PAGE_EVENTS.state,
  getState: PAGE_EVENTS.get_state,
  command: PAGE_EVENTS.command,
  hover: NATIVE_EVENTS.hover,
  anchor: NATIVE_EVENTS.overlay_anchor,
});

export const PUBLISH_THROTTLE_MS = 50;
export const BUS_CHANNEL_NAME = "rarederuza";

export type BusMessage =
  | { kind: "state"; snapshot: AppSnapshot }
  | { kind: "get-state" }
  | { kind: "command"; command: AppCommand }
  | { kind: "who-hosts" }
  | { kind: "host-here" };

/** What the host needs of the engine. */
export interface BusEngine {
  getSnapshot(): AppSnapshot;
  subscribe(listener: (snapshot: AppSnapshot) => void): () => void;
  dispatch(command: AppCommand): unknown;
}

// ---- Broadcast fallback ------------------------------------------------------

let poster: BroadcastChannel | null | undefined;

function channelsAvailable(): boolean {
  return typeof globalThis.BroadcastChannel === "function";
}

/** Posts on the one shared channel; nothing when the browser has no broadcast channels. */
export function postBusMessage(message: BusMessage): void {
  if (poster === undefined) {
    try {
      poster = channelsAvailable() ? new BroadcastChannel(BUS_CHANNEL_NAME) : null;
    } catch {
      poster = null;
    }
  }
  try {
    poster?.postMessage(message);
  } catch (error) {
    console.warn("bus post failed", error);
  }
}

/**
 * Listens on a channel object of its own. The poster never hears itself, so
 * a page's own host and followers still reach each other.
 */
export function listenBus(handler: (message: BusMessage) => void): () => void {
  if (!channelsAvailable()) return () => {};
  let channel: BroadcastChannel;
  try {
    channel = new BroadcastChannel(BUS_CHANNEL_NAME);
  } catch {
    return () => {};
  }
  channel.onmessage = (event: MessageEvent) => {
    const message = event.data as BusMessage | null;
    if (message && typeof message === "object" && typeof message.kind === "string") handler(message);
  };
  return () => channel.close();
}

// ---- Host --------------------------------------------------------------------

/**
 * Publishes the engine's snapshots: at start, at once on request, and after
 * changes at most once per throttle period with the newest snapshot
 * (trailing, so the end of a burst is never lost). Returns the stop function.
 */
export function publishSnapshot(engine: BusEngine): () => void {
  const native = isNative();
  let latest = engine.getSnapshot();
  let timer: ReturnType<typeof setTimeout> | null = null;
  let stopped = false;

  const publish = () => {
    if (native) void emitEvent(APP_EVENTS.state, latest);
    else postBusMessage({ kind: "state", snapshot: latest });
  };

  const unsubscribe = engine.subscribe((snapshot) => {
    latest = snapshot;
    if (timer !== null) return;
    timer = setTimeout(() => {
      timer = null;
      publish();
    }, PUBLISH_THROTTLE_MS);
  });

  const dispatch = (command: unknown) => {
    if (command && typeof command === "object") void engine.dispatch(command as AppCommand);
  };

  const stops: Array<() => void> = [];
  if (native) {
    const keep = (registration: Promise<Unlisten | null>) =>
      void registration.then((unlisten) => {
        if (!unlisten) return;
        if (stopped) unlisten();
        else stops.push(unlisten);
      });
    keep(listenEvent(APP_EVENTS.getState, () => publish()));
    keep(listenEvent(APP_EVENTS.command, dispatch));
  } else {
    stops.push(
      listenBus((message) => {
        if (message.kind === "get-state") publish();
        else if (message.kind === "command") dispatch(message.command);
        else if (message.kind === "who-hosts") postBusMessage({ kind: "host-here" });
      }),
    );
  }

  publish();

  return () => {
    if (stopped) return;
    stopped = true;
    unsubscribe();
    if (timer !== null) clearTimeout(timer);
    timer = null;
    for (const stop of stops.splice(0)) stop();
  };
}

// ---- Followers -------------------------------------------------------------

/**
 * Follows the host's snapshots until the returned function is called. It
 * asks for the current state only once it is listening, so the first state
 * cannot slip past; torn down before that, it asks for nothing.
 */
export function followSnapshots(onSnapshot: (snapshot: AppSnapshot) => void): () => void {
  if (!isNative()) {
    const close = listenBus((message) => {
      if (message.kind === "state") onSnapshot(message.snapshot);
    });
    postBusMessage({ kind: "get-state" });
    return close;
  }

  let stopped = false;
  let unlisten: Unlisten | null = null;
  void listenEvent(APP_EVENTS.state, (payload) => {
    if (!stopped && payload && typeof payload === "object") onSnapshot(payload as AppSnapshot);
  }).then((registered) => {
    if (!registered) return;
    if (stopped) {
      registered();
      return;
    }
    unlisten = registered;
    void emitEvent(APP_EVENTS.getState);
  });

  return () => {
    stopped = true;
    unlisten?.();
    unlisten = null;
  };
}

/** Sends a command to the host; results come back only in later snapshots. */
export function sendCommand(command: AppCommand): void {
  if (isNative()) void emitEvent(APP_EVENTS.command, command);
  else postBusMessage({ kind: "command", command });
}

// One follower per window, shared by every component that reads the
// snapshot; it runs while anything listens and keeps the last snapshot.
let current: ViewSnapshot = DEFAULT_SNAPSHOT;
const listeners = new Set<() => void>();
let stopFollowing: (() => void) | null = null;

function subscribeView(listener: () => void): () => void {
  listeners.add(listener);
  if (!stopFollowing) {
    stopFollowing = followSnapshots((snapshot) => {
      current = snapshot;
      for (const notify of [...listeners]) notify();
    });
  }
  return () => {
    listeners.delete(listener);
    if (listeners.size === 0 && stopFollowing) {
      stopFollowing();
      stopFollowing = null;
    }
  };
}

const currentSnapshot = () => current;

/** The view's current snapshot; the component re-renders on each new one. */
export function useSnapshot(): ViewSnapshot {
  return useSyncExternalStore(subscribeView, currentSnapshot, currentSnapshot);
}

/** Where a window's components read snapshots and send commands. */
export interface SnapshotSource {
  current(): ViewSnapshot;
  subscribe(listener: () => void): () => void;
  send(command: AppCommand): void;
}

/** This window's follower of the bus. */
export const busSnapshots: SnapshotSource = { current: currentSnapshot, subscribe: subscribeView, send: sendCommand };
