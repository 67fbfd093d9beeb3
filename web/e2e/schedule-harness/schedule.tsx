// The schedule against the backend this page was built for, signed in with
// the session the test hands over (window.scheduleSession): the schedule's
// host and the plan toasts' host as the signed-in frame mounts them, the
// frame's toast, and a button that raises the page event that opens it.

import { createRoot } from "react-dom/client";
import type { AppServices } from "../../src/MainWindow/root/appServices";
import { ServicesProvider } from "../../src/MainWindow/root/services";
import { ToastView } from "../../src/MainWindow/frame/ToastView";
import { PlanComposerHost } from "../../src/MainWindow/screens/plans/PlanComposerHost";
import { openSchedule } from "../../src/MainWindow/screens/plans/planEvents";
import { ScheduleHost } from "../../src/MainWindow/screens/schedule/ScheduleHost";
import { push } from "../../src/shared/dismissStack";
import { PollScheduler } from "../../src/shared/pollScheduler";
import { Button } from "../../src/ui/Button";
import { DismissLayers } from "../../src/ui/layers";
import "../../src/styles/base.css";
import { backend, signInToRoom, type HarnessSession } from "../lib/harnessSignIn";

declare global {
  interface Window {
    scheduleSession: HarnessSession;
  }
}

async function signedInServices(): Promise<AppServices> {
  const { snapshots } = await signInToRoom(window.scheduleSession);
  return {
    backend,
    scheduler: new PollScheduler(),
    snapshots,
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
