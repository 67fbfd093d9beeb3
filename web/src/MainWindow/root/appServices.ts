// The main window's services, made once for the life of the page: the
// backend facade and the engine that owns all application state, published
// on the snapshot bus so that every view (this one included) follows it.

import type { RpcClient } from "../../client/contract";
import { analytics, type Analytics } from "../../shared/analytics";
import { createNativeShell } from "../../shared/shell";
import { busSnapshots, type SnapshotSource } from "../../shared/snapshotBus";
import { sharedPollScheduler, type PollScheduler } from "../../shared/pollScheduler";
import { publishSnapshot } from "../../shared/snapshotBus";
import { createThreadsApi, type ThreadsApi } from "../../shared/threads/threadsApi";
import { deviceId } from "../../shared/today/deviceId";
import { registerDevice } from "../../shared/today/todayApi";
import { TodayStore } from "../../shared/today/todayStore";
import { gateUpdates } from "../../shared/update/updateStore";
import type { GateUpdates } from "./gateSources";
import type { BackendFacade } from "../backend/backendFacade";
import { lateFacade } from "../backend/lateFacade";
import { createWorkroomApi, type WorkroomApi } from "../backend/workroomApi";
import { DecorCatalogueSource } from "../decor/catalogueSource";
import { AppEngine } from "../engine/appEngine";
import { pendingInvite, type PendingInviteStore } from "../invites/pendingInvite";
import { createPersonInvites, type PersonInvitesApi } from "../invites/personInvites";
import { createLegalApi, type LegalApi } from "../signIn/legalStatus";
import { createMakerServices, type MakerServices } from "../makers/makerServices";
import { followSignIn } from "../gems/gemBalance";
import { createOverlayPrefsStore } from "./overlayPrefsStore";

export interface AppServices {
  engine: AppEngine;
  backend: BackendFacade;
  /** Where the window's components read snapshots and send commands: the bus. */
  snapshots: SnapshotSource;
  /** This window's today lists: the user's own and those of the room it follows. */
  today: TodayStore;
  /** Registers this device with the backend; failures are ignored. */
  registerDevice: () => Promise<void>;
  /** The legal notice's and the chat-review choice's state. */
  legal: LegalApi;
  /** Friend invites: previews and answers. */
  invites: PersonInvitesApi;
  /** An invite pasted before sign-in, waiting for the signed-in frame. */
  pendingInvites: PendingInviteStore;
  /** The backend client for the calls the root makes itself (the version gate). */
  rpc: () => Promise<RpcClient>;
  /** The self-update's phase and install action, as the version gate reads them. */
  updates: GateUpdates;
  /** The window's one periodic-refresh timer, which pauses while the window is hidden. */
  scheduler: PollScheduler;
  /** The decor catalogue, fetched once for the page. */
  decorCatalogue: DecorCatalogueSource;
  /** The usage analytics sharing choice. */
  analytics: Pick<Analytics, "isEnabled" | "setEnabled"> & Partial<Pick<Analytics, "capture">>;
  /** Stuck threads and status discussions, for the screens that call them directly (a cheer, a thread card). */
  threads: ThreadsApi;
  /** The main window's own pages' calls: feedback, tasks, the profile and the account. */
  workroom: WorkroomApi;
  /** The drawing jobs, made things and gem balance the makers use. */
  makers: MakerServices;
}

let services: AppServices | null = null;

export function appServices(): AppServices {
  if (services) return services;
  // The client loads beside the engine's start, not before it: the engine
  // publishes its first state while the client is still being evaluated.
  const live = import("./liveBackend");
  const client = () => live.then((m) => m.backendClient);
  const backend = lateFacade(live.then((m) => m.facade));
  analytics.start();
  const threads = createThreadsApi();
  const engine = new AppEngine({
    backend,
    shell: createNativeShell(),
    threads,
    store: createOverlayPrefsStore(),
    analytics: {
      track: (event, properties) => analytics.capture(event, properties),
      identify: (id) => analytics.identify(id),
      reset: () => analytics.reset(),
    },
    scheduler: sharedPollScheduler(),
  });
  const rpc = client;
  services = {
    engine,
    backend,
    snapshots: busSnapshots,
    today: new TodayStore(),
    registerDevice: () =>
      client().then(
        (rpc) => registerDevice(rpc, deviceId()),
        () => {},
      ),
    legal: createLegalApi(rpc),
    invites: createPersonInvites(rpc),
    pendingInvites: pendingInvite,
    rpc,
    updates: gateUpdates(),
    scheduler: sharedPollScheduler(),
    decorCatalogue: new DecorCatalogueSource(),
    analytics,
    threads,
    workroom: createWorkroomApi(client),
    makers: createMakerServices(client, backend),
  };
  publishSnapshot(engine);
  followSignIn(busSnapshots, services.makers.refreshBalance);
  performance.mark("rdz:engine-start");
  engine.start().catch((error: unknown) => console.error("engine failed to start", error));
  return services;
}
