// Keeping every window's UpdateStore in step: the main window hosts (checks,
// publishes, drives the menu items), the overlay and the panel follow.

import { NATIVE_EVENTS, PAGE_EVENTS } from "../../platform/ipc";
import { emitEvent, isNative, listenEvent, type Unlisten } from "../bridge";
import { shell } from "../shell";
import type { UpdateState } from "./updateState";
import type { UpdateStore } from "./updateStore";

export const UPDATE_STATE_EVENT = PAGE_EVENTS.update_state;
export const UPDATE_GET_EVENT = PAGE_EVENTS.update_get;
export const MENU_UPDATE_EVENT = NATIVE_EVENTS.menu_update;
export const FIRST_CHECK_MS = 20_000;
export const CHECK_EVERY_MS = 14_400_000;

const PHASES = new Set(["idle", "checking", "downloading", "ready", "upToDate", "error", "restarting"]);

/** A payload from another window, or null when it is not an UpdateState. */
export function asUpdateState(payload: unknown): UpdateState | null {
  if (!payload || typeof payload !== "object") return null;
  const p = payload as Record<string, unknown>;
  if (typeof p.phase !== "string" || !PHASES.has(p.phase)) return null;
  const needsVersion = p.phase === "downloading" || p.phase === "ready" || p.phase === "restarting";
  if (needsVersion && typeof p.version !== "string") return null;
  if (p.phase === "downloading" && p.percent !== null && typeof p.percent !== "number") return null;
  if (p.phase === "error" && typeof p.message !== "string") return null;
  if (p.phase === "checking" && typeof p.manual !== "boolean") return null;
  return payload as UpdateState;
}

/** Collects listeners whose registration may still be on its way when stopped. */
function listeners() {
  let stopped = false;
  const stops: Unlisten[] = [];
  return {
    add(registration: Promise<Unlisten | null>): Promise<void> {
      return registration.then((stop) => {
        if (!stop) return;
        if (stopped) stop();
        else stops.push(stop);
      });
    },
    get stopped() {
      return stopped;
    },
    stop() {
      stopped = true;
      for (const stop of stops.splice(0)) stop();
    },
  };
}

export function startUpdateHost(store: UpdateStore): () => void {
  if (!isNative()) return () => {};
  const registered = listeners();
  const publish = () => void emitEvent(UPDATE_STATE_EVENT, store.getState());
  const readyOf = (state: UpdateState) => state.phase === "ready" || state.phase === "restarting";
  let ready = readyOf(store.getState());
  const unsubscribe = store.subscribe(() => {
    publish();
    const now = readyOf(store.getState());
    if (now !== ready) {
      ready = now;
      void shell.setUpdateMenu(now);
    }
  });
  void registered.add(listenEvent(UPDATE_GET_EVENT, () => publish()));
  void registered.add(listenEvent(MENU_UPDATE_EVENT, () => store.fromMenu()));
  let every: ReturnType<typeof setInterval> | null = null;
  const first = setTimeout(() => {
    void store.check(false);
    every = setInterval(() => void store.check(false), CHECK_EVERY_MS);
  }, FIRST_CHECK_MS);
  return () => {
    unsubscribe();
    registered.stop();
    clearTimeout(first);
    if (every !== null) clearInterval(every);
  };
}

export function startUpdateFollower(store: UpdateStore): () => void {
  if (!isNative()) return () => {};
  const registered = listeners();
  void registered
    .add(
      listenEvent(UPDATE_STATE_EVENT, (payload) => {
        const state = asUpdateState(payload);
        if (state && !registered.stopped) store.replace(state);
      }),
    )
    .then(() => {
      if (!registered.stopped) void emitEvent(UPDATE_GET_EVENT);
    });
  return () => registered.stop();
}
