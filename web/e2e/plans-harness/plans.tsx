// The plan screens against the backend this page was built for, signed in
// with the session the test hands over (window.plansSession), around the
// user's active room: the composer host with a button that opens it (the
// room page's "Post a time"), the schedule line, the room's upcoming plans as
// buttons that open their session cards (what the room schedule does), and
// "When people are here".

import { createClient } from "@supabase/supabase-js";
import { useState } from "react";
import { createRoot } from "react-dom/client";
import { backendConfig } from "../../src/client/backendConfig";
import { createBackendFacade } from "../../src/MainWindow/backend/backendFacade";
import type { Plan } from "../../src/MainWindow/backend/plansRecords";
import type { AppServices } from "../../src/MainWindow/root/appServices";
import { facadeReaders } from "../../src/MainWindow/root/facadeReaders";
import { ServicesProvider } from "../../src/MainWindow/root/services";
import { useDataLoader } from "../../src/MainWindow/screens/dataLoader";
import { PlanComposerHost, usePlanComposer } from "../../src/MainWindow/screens/plans/PlanComposerHost";
import { ScheduleLine } from "../../src/MainWindow/screens/plans/ScheduleLine";
import { SessionCard } from "../../src/MainWindow/screens/plans/SessionCard";
import { UsualHoursMap } from "../../src/MainWindow/screens/plans/UsualHoursMap";
import { push } from "../../src/shared/dismissStack";
import { usePageEvent } from "../../src/shared/pageEvents";
import { PollScheduler } from "../../src/shared/pollScheduler";
import { DEFAULT_SNAPSHOT, type RoomSummary, type ViewSnapshot } from "../../src/shared/snapshot";
import { deviceTimeZone } from "../../src/shared/time/timeZone";
import { settings } from "../../src/platform/settings";
import { Button } from "../../src/ui/Button";
import { DismissLayers } from "../../src/ui/layers";
import "../../src/styles/base.css";

declare global {
  interface Window {
    plansSession: { access_token: string; refresh_token: string };
  }
}

const { url, key } = backendConfig(settings);
const client = createClient(url, key, { auth: { persistSession: false, autoRefreshToken: false } });
const backend = createBackendFacade({ client, clearStoredSession: async () => {}, readers: facadeReaders });

async function signedInServices(): Promise<{ services: AppServices; room: RoomSummary }> {
  const { data, error } = await client.auth.setSession(window.plansSession);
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
  const services = {
    backend,
    scheduler: new PollScheduler(),
    snapshots: { current: () => snapshot, subscribe: () => () => {}, send: () => {} },
  } as Partial<AppServices> as AppServices;
  return { services, room: active };
}

function RoomPlans({ room }: { room: RoomSummary }) {
  const openComposer = usePlanComposer();
  const plans = useDataLoader(() => backend.getUpcomingPlans({ scope: "room", roomId: room.id, days: 14 }), []);
  usePageEvent("rarederuza:plans-changed", plans.reload);
  const [opened, setOpened] = useState<Plan | null>(null);
  // The card follows the plan's fresh data, as the schedule hands it on.
  const shown =
    opened && (plans.data?.find((p) => p.planId === opened.planId && p.forDate === opened.forDate) ?? opened);
  const zone = deviceTimeZone();
  return (
    <main data-testid="plans-harness" style={{ display: "grid", gap: 16, padding: 16, maxWidth: 900 }}>
      <div style={{ display: "flex", gap: 12, alignItems: "center" }}>
        <Button variant="secondary" onClick={() => openComposer()}>
          Post a time
        </Button>
        <ScheduleLine roomId={room.id} />
      </div>
      <ul aria-label="Plans" data-load={plans.state} style={{ display: "flex", gap: 8, listStyle: "none", padding: 0 }}>
        {plans.data?.map((plan) => (
          <li key={`${plan.planId} ${plan.forDate}`}>
            <Button size="sm" variant="secondary" onClick={() => setOpened(plan)}>
              {`${plan.title ?? "Session"} ${plan.forDate}`}
            </Button>
          </li>
        ))}
      </ul>
      <UsualHoursMap roomId={room.id} roomName={room.name} memberCount={room.members} zone={zone} />
      {shown && (
        <SessionCard
          plan={shown}
          rooms={[{ id: room.id, name: room.name }]}
          viewerZone={zone}
          onClose={() => setOpened(null)}
          onChanged={plans.reload}
        />
      )}
    </main>
  );
}

const root = createRoot(document.getElementById("root")!);
signedInServices().then(
  ({ services, room }) =>
    root.render(
      <ServicesProvider services={services}>
        <DismissLayers push={push}>
          <PlanComposerHost>
            <RoomPlans room={room} />
          </PlanComposerHost>
        </DismissLayers>
      </ServicesProvider>,
    ),
  (failure: unknown) => root.render(<pre data-testid="plans-failed">{String(failure)}</pre>),
);
