// What the engine is made with. Only the backend and the shell are required;
// everything else has a default that works in tests and in a plain browser.

import type { SystemEvent, Unlisten } from "../../shared/bridge";
import { PollScheduler } from "../../shared/pollScheduler";
import type { OverlayBackground, OverlayLayoutMode, OverlaySize, OverlayStyleName } from "../../shared/snapshot";
import type { ThreadsApi } from "../../shared/threads/threadsApi";
import type { BackendFacade } from "../backend/backendFacade";
import { createDraftStore, type DraftStore } from "../onboarding/draftStore";
import { APPLE_RELAY_DOMAIN } from "./sessionRules";
import { pageTimers, type Timers } from "./engineTimers";
import { createLookStore, type LookStore } from "./lookStore";

/** The shell as the engine uses it; the optional parts may be missing outside the shell. */
export interface EngineShell {
  debugLog?: (message: string) => void;
  onSystemEvent?: (callback: (event: SystemEvent) => void) => Unlisten;
  quitReady?: () => Promise<void>;
  idleSeconds?: () => Promise<number>;
  clearOverlayUserSize?: () => Promise<void>;
  setTrayTitle: (title: string) => Promise<void>;
  signedOut?: () => Promise<void>;
  showMain: () => Promise<void>;
}

export interface EngineAnalytics {
  track(event: string, properties?: Record<string, unknown>): void;
  identify(userId: string): void;
  reset(): void;
}

export interface OverlayPrefs {
  size: OverlaySize;
  layout: OverlayLayoutMode;
  hidden: boolean;
  background: OverlayBackground;
  showMe: boolean;
  style: OverlayStyleName;
}

export interface OverlayPrefsStore {
  load(): OverlayPrefs;
  save(prefs: OverlayPrefs): void;
}

export const DEFAULT_OVERLAY_PREFS: OverlayPrefs = {
  size: "small",
  layout: "auto",
  hidden: false,
  background: "none",
  showMe: true,
  style: "desk",
};

export function memoryOverlayStore(initial: OverlayPrefs = DEFAULT_OVERLAY_PREFS): OverlayPrefsStore {
  let prefs = { ...initial };
  return { load: () => ({ ...prefs }), save: (next) => void (prefs = { ...next }) };
}

/** The room picture; refreshed after sign-in and every minute. */
export interface RoomHooks {
  /** Strict: completes with the refresh's failure. */
  refresh(strict: boolean): Promise<void>;
}

/** The user's notifications channel. */
export interface NotificationHooks {
  open(userId: string): void;
  close(): void;
}

/** What the desk, away and quit handling hears of the system and the session. */
export interface SessionHooks {
  onSystemEvent?(event: SystemEvent): void;
  onIdleSeconds?(seconds: number): void;
  /** Stops everything a session runs (heartbeat, channels, focus, plays). */
  stop?(): void;
}

export interface EngineDeps {
  backend: BackendFacade;
  shell: EngineShell;
  /** Stuck threads and status discussions; quick replies that need them fail without. */
  threads?: ThreadsApi;
  store?: OverlayPrefsStore;
  analytics?: EngineAnalytics;
  scheduler?: Pick<PollScheduler, "register">;
  timers?: Timers;
  /** Epoch milliseconds. */
  now?: () => number;
  timeZone?: () => string;
  idleAwaySeconds?: number;
  features?: { focus: boolean; play: boolean };
  appleRelayDomain?: string;
  /** The user's own look kept on this device. */
  lookStore?: LookStore;
  /** The onboarding draft kept on this device. */
  draftStore?: DraftStore;
  room?: RoomHooks;
  notifications?: NotificationHooks;
  session?: SessionHooks;
}

export type ResolvedDeps = Required<Omit<EngineDeps, "threads">> & Pick<EngineDeps, "threads">;

export const IDLE_POLL_MS = 30_000;
export const ROOM_REFRESH_MS = 60_000;

const noAnalytics: EngineAnalytics = { track: () => {}, identify: () => {}, reset: () => {} };

export function deviceTimeZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC";
  } catch {
    return "UTC";
  }
}

export function resolveDeps(deps: EngineDeps): ResolvedDeps {
  const timers = deps.timers ?? pageTimers;
  const now = deps.now ?? (() => Date.now());
  return {
    backend: deps.backend,
    shell: deps.shell,
    threads: deps.threads,
    store: deps.store ?? memoryOverlayStore(),
    analytics: deps.analytics ?? noAnalytics,
    scheduler:
      deps.scheduler ??
      new PollScheduler({
        now,
        setInterval: (run, ms) => timers.setInterval(run, ms),
        clearInterval: (h) => timers.clearInterval(h),
      }),
    timers,
    now,
    timeZone: deps.timeZone ?? deviceTimeZone,
    idleAwaySeconds: deps.idleAwaySeconds ?? 900,
    features: deps.features ?? { focus: true, play: true },
    appleRelayDomain: deps.appleRelayDomain ?? APPLE_RELAY_DOMAIN,
    lookStore: deps.lookStore ?? createLookStore(),
    draftStore: deps.draftStore ?? createDraftStore(),
    room: deps.room ?? { refresh: async () => {} },
    notifications: deps.notifications ?? { open: () => {}, close: () => {} },
    session: deps.session ?? {},
  };
}
