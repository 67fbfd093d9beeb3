// The main window's services, made once for the life of the page: the
// backend facade and the engine that owns all application state, published
// on the snapshot bus so that every view (this one included) follows it.

import { backendClient, clearStoredSession } from "../../client/backendClient";
import { analytics } from "../../shared/analytics";
import { createNativeShell } from "../../shared/shell";
import { sharedPollScheduler } from "../../shared/pollScheduler";
import { publishSnapshot } from "../../shared/snapshotBus";
import { createThreadsApi } from "../../shared/threads/threadsApi";
import { deviceId } from "../../shared/today/deviceId";
import { registerDevice } from "../../shared/today/todayApi";
import { TodayStore } from "../../shared/today/todayStore";
import { createBackendFacade, type BackendFacade } from "../backend/backendFacade";
import { AppEngine } from "../engine/appEngine";
import { createOverlayPrefsStore } from "./overlayPrefsStore";
import { facadeReaders } from "./facadeReaders";

export interface AppServices {
  engine: AppEngine;
  backend: BackendFacade;
  /** This window's today lists: the user's own and those of the room it follows. */
  today: TodayStore;
  /** Registers this device with the backend; failures are ignored. */
  registerDevice: () => Promise<void>;
}

let services: AppServices | null = null;

export function appServices(): AppServices {
  if (services) return services;
  const backend = createBackendFacade({ client: backendClient, clearStoredSession, readers: facadeReaders });
  analytics.start();
  const engine = new AppEngine({
    backend,
    shell: createNativeShell(),
    threads: createThreadsApi(),
    store: createOverlayPrefsStore(),
    analytics: { track: (event, properties) => analytics.capture(event, properties), identify: (id) => analytics.identify(id), reset: () => analytics.reset() },
    scheduler: sharedPollScheduler(),
  });
  services = { engine, backend, today: new TodayStore(), registerDevice: () => registerDevice(backendClient, deviceId()) };
  publishSnapshot(engine);
  engine.start().catch((error: unknown) => console.error("engine failed to start", error));
  return services;
}
