// One UpdateStore per window. The main window's store does the real work
// through the native updater; the overlay's and the panel's only mirror the
// host's state (UpdateFollower).

import { useSyncExternalStore } from "react";
import { shell } from "../shell";
import {
  errorMessage,
  INITIAL_UPDATE_STATE,
  isIdleLike,
  reduceUpdate,
  type UpdateAction,
  type UpdateState,
} from "./updateState";
import { nativeUpdater, type Updater } from "./updater";

export interface UpdateStoreDeps {
  updater?: Updater;
  /** Asks the shell to restart (two-phase quit, then the new version starts). */
  restartApp?: () => Promise<unknown>;
}

export class UpdateStore {
  private state: UpdateState = INITIAL_UPDATE_STATE;
  private readonly listeners = new Set<() => void>();
  private pending: Promise<void> | null = null;
  private readonly updater: Updater;
  private readonly restartApp: () => Promise<unknown>;

  constructor(deps: UpdateStoreDeps = {}) {
    this.updater = deps.updater ?? nativeUpdater;
    this.restartApp = deps.restartApp ?? shell.restartApp;
  }

  getState = (): UpdateState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  replace(state: UpdateState): void {
    this.set(state);
  }

  /** One check at a time; a check asked for meanwhile gets the running one. */
  check(manual: boolean): Promise<void> {
    if (this.pending) return this.pending;
    if (!isIdleLike(this.state)) return Promise.resolve();
    const run = this.run(manual).finally(() => {
      this.pending = null;
    });
    this.pending = run;
    return run;
  }

  restart(): boolean {
    if (this.state.phase !== "ready") return false;
    this.dispatch({ type: "restarting" });
    void this.restartApp();
    return true;
  }

  async installAndRestart(): Promise<boolean> {
    if (this.state.phase !== "ready") await this.check(true);
    return this.restart();
  }

  fromMenu(): void {
    if (this.state.phase === "ready") this.restart();
    else void this.check(true);
  }

  private async run(manual: boolean): Promise<void> {
    this.dispatch({ type: "check_started", manual });
    try {
      const update = await this.updater.check();
      if (!update) {
        this.dispatch({ type: "up_to_date" });
        return;
      }
      this.dispatch({ type: "download_started", version: update.version });
      let total: number | null = null;
      let downloaded = 0;
      await update.downloadAndInstall((event) => {
        if (event.event === "Started") {
          total = typeof event.data?.contentLength === "number" ? event.data.contentLength : null;
        } else if (event.event === "Progress") {
          downloaded += event.data.chunkLength;
          this.dispatch({ type: "progress", downloaded, total });
        }
      });
      this.dispatch({ type: "downloaded" });
    } catch (error) {
      this.dispatch({ type: "failed", message: errorMessage(error), manual });
    }
  }

  private dispatch(action: UpdateAction): void {
    this.set(reduceUpdate(this.state, action));
  }

  private set(next: UpdateState): void {
    if (next === this.state) return;
    this.state = next;
    for (const listener of [...this.listeners]) listener();
  }
}

/** This window's store, made when the page loads. */
export const updateStore = new UpdateStore();

export function useUpdateState(store: UpdateStore = updateStore): UpdateState {
  return useSyncExternalStore(store.subscribe, store.getState, store.getState);
}

/** The store as the update-required gate reads it. */
export function gateUpdates(store: UpdateStore = updateStore) {
  return {
    current() {
      const state = store.getState();
      const phase = state.phase === "upToDate" ? ("up_to_date" as const) : state.phase;
      return { phase, percent: state.phase === "downloading" ? state.percent : null };
    },
    subscribe: store.subscribe,
    installAndRestart: () => store.installAndRestart(),
  };
}
