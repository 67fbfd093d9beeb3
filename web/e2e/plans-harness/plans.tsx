// The plan screens against the backend this page was built for, signed in
// with the session the test hands over (window.plansSession), around the
// user's active room: the composer host with a button that opens it (the
// room page's "Post a time"), the schedule line, the room's upcoming plans as
// buttons that open their session cards (what the room schedule does), and
// "When people are here".

import { useState } from "react";
import { createRoot } from "react-dom/client";
import type { Plan } from "../../src/MainWindow/backend/plansRecords";
import type { AppServices } from "../../src/MainWindow/root/appServices";
import { ServicesProvider } from "../../src/MainWindow/root/services";
import { useDataLoader } from "../../src/MainWindow/screens/dataLoader";
import { PlanComposerHost, usePlanComposer } from "../../src/MainWindow/screens/plans/PlanComposerHost";
import { ScheduleLine } from "../../src/MainWindow/screens/plans/ScheduleLine";
import { SessionCard } from "../../src/MainWindow/screens/plans/SessionCard";
import { UsualHoursMap } from "../../src/MainWindow/screens/plans/UsualHoursMap";
import { push } from "../../src/shared/dismissStack";
import { usePageEvent } from "../../src/shared/pageEvents";
import { PollScheduler } from "../../src/shared/pollScheduler";
import { deviceTimeZone } from "../../src/shared/time/timeZone";
import { Button } from "../../src/ui/Button";
import { DismissLayers } from "../../src/ui/layers";
import type { RoomSummary } from "../../src/shared/snapshot";
import "../../src/styles/base.css";
import { backend, signInToRoom, type HarnessSession } from "../lib/harnessSignIn";

declare global {
  interface Window {
    plansSession: HarnessSession;
  }
}

async function signedInServices(): Promise<{ services: AppServices; room: RoomSummary }> {
  const { room, snapshots } = await signInToRoom(window.plansSession);
  const services = {
    backend,
    scheduler: new PollScheduler(),
    snapshots,
  } as Partial<AppServices> as AppServices;
  return { services, room };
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
