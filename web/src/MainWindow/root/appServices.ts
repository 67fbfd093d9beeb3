// The main window's services, made once for the life of the page: the
// backend facade and the engine that owns all application state, published
// on the snapshot bus so that every view (this one included) follows it.

import { backendClient, clearStoredSession } from "../../client/backendClient";
import { analytics } from "../../shared/analytics";
import { createNativeShell } from "../../shared/bridge";
import { sharedPollScheduler } from "../../shared/pollScheduler";
import { publishSnapshot } from "../../shared/snapshotBus";
import { createBackendFacade, type BackendFacade } from "../backend/backendFacade";
import { AppEngine } from "../engine/appEngine";
import { createOverlayPrefsStore } from "./overlayPrefsStore";
import { facadeReaders } from "./facadeReaders";

export interface AppServices {
  engine: AppEngine;
  backend: BackendFacade;
}

let services: AppServices | null = null;

export function appServices(): AppServices {
  if (services) return services;
  const backend = createBackendFacade({ client: backendClient, clearStoredSession, readers: facadeReaders });
  analytics.start();
  const engine = new AppEngine({
    backend,
    shell: createNativeShell(),
    store: createOverlayPrefsStore(),
    analytics: { track: (event, properties) => analytics.capture(event, properties), identify: (id) => analytics.identify(id), reset: () => analytics.reset() },
    scheduler: sharedPollScheduler(),
  });
  services = { engine, backend };
  publishSnapshot(engine);
  engine.start().catch((error: unknown) => console.error("engine failed to start", error));
  return services;
}
