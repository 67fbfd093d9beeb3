// The schedule against the backend this page was built for, signed in with
// the session the test hands over (window.scheduleSession): the schedule's
// host and the plan toasts' host as the signed-in frame mounts them, the
// frame's toast, and a button that raises the page event that opens it.

import { createClient } from "@supabase/supabase-js";
import { createRoot } from "react-dom/client";
import { backendConfig } from "../../src/client/backendConfig";
import { createBackendFacade } from "../../src/MainWindow/backend/backendFacade";
import type { AppServices } from "../../src/MainWindow/root/appServices";
import { facadeReaders } from "../../src/MainWindow/root/facadeReaders";
import { ServicesProvider } from "../../src/MainWindow/root/services";
import { ToastView } from "../../src/MainWindow/frame/ToastView";
import { PlanComposerHost } from "../../src/MainWindow/screens/plans/PlanComposerHost";
import { openSchedule } from "../../src/MainWindow/screens/plans/planEvents";
import { ScheduleHost } from "../../src/MainWindow/screens/schedule/ScheduleHost";
import { push } from "../../src/shared/dismissStack";
import { PollScheduler } from "../../src/shared/pollScheduler";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../src/shared/snapshot";
import { settings } from "../../src/platform/settings";
import { Button } from "../../src/ui/Button";
import { DismissLayers } from "../../src/ui/layers";
import "../../src/styles/base.css";

declare global {
  interface Window {
    scheduleSession: { access_token: string; refresh_token: string };
  }
}

const { url, key } = backendConfig(settings);
const client = createClient(url, key, { auth: { persistSession: false, autoRefreshToken: false } });
const backend = createBackendFacade({ client, clearStoredSession: async () => {}, readers: facadeReaders });

async function signedInServices(): Promise<AppServices> {
  const { data, error } = await client.auth.setSession(window.scheduleSession);
  if (error || !data.session) throw error ?? new Error("no session");
  const [me, rooms] = await Promise.all([backend.getMe(), backend.getMyRooms()]);
  const active = rooms.find((r) => r.active) ?? rooms[0];
  if (!active) throw new Error("in no room");
  const snapshot: ViewSnapshot = {
    ...DEFAULT_SNAPSHOT,
    me: { userId: data.session.user.id, name: me?.name ?? "", avatarId: 1, look: null },
    room: { id: active.id, name: active.name, seatCount: 5, theme: active.theme },
    rooms,
  };
  return {
    backend,
    scheduler: new PollScheduler(),
    snapshots: { current: () => snapshot, subscribe: () => () => {}, send: () => {} },
  } as Partial<AppServices> as AppServices;
}

const root = createRoot(document.getElementById("root")!);
signedInServices().then(
  (services) =>
    root.render(
      <ServicesProvider services={services}>
        <DismissLayers push={push}>
          <PlanComposerHost>
            <main data-testid="schedule-harness" style={{ padding: 16 }}>
              <Button variant="secondary" onClick={() => openSchedule()}>
                Open the schedule
              </Button>
            </main>
            <ScheduleHost />
            <ToastView />
          </PlanComposerHost>
        </DismissLayers>
      </ServicesProvider>,
    ),
  (failure: unknown) => root.render(<pre data-testid="schedule-failed">{String(failure)}</pre>),
);
