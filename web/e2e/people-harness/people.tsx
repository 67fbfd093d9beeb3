// The person card, the person menu, the hover card and room info on the
// real root, engine and services, against the backend this page was built
// for: the room scene and the room chat side by side with the card host,
// until the room page lays them out. The test hands the signed-in session
// over in local storage and reaches the engine and the today lists
// (window.peopleEngine, window.peopleToday, window.peopleState) for what has no view here.

import { createRoot } from "react-dom/client";
import { MainWindowRoot } from "../../src/MainWindow/MainWindow";
import type { AppEngine } from "../../src/MainWindow/engine/appEngine";
import { openPerson } from "../../src/MainWindow/people/personSheet";
import { appServices } from "../../src/MainWindow/root/appServices";
import { ServicesProvider } from "../../src/MainWindow/root/services";
import { RoomChatPanel } from "../../src/MainWindow/screens/chat/RoomChatPanel";
import { PersonCardHost } from "../../src/MainWindow/screens/personCard/PersonCardHost";
import { RoomScenePlace } from "../../src/MainWindow/screens/room/RoomScenePlace";
import type { ViewSnapshot } from "../../src/shared/snapshot";
import type { TodayStore } from "../../src/shared/today/todayStore";
import "../../src/styles/base.css";

declare global {
  interface Window {
    peopleEngine: AppEngine;
    peopleToday: TodayStore;
    openPerson: typeof openPerson;
    peopleState: () => ViewSnapshot;
  }
}

const services = appServices();
window.peopleEngine = services.engine;
window.peopleToday = services.today;
window.openPerson = openPerson;
window.peopleState = () => services.snapshots.current();
createRoot(document.getElementById("root")!).render(
  <ServicesProvider services={services}>
    <MainWindowRoot
      renderFrame={() => (
        <main style={{ position: "fixed", inset: 0, display: "flex", gap: 16, padding: 16 }}>
          <div style={{ flex: 1, minWidth: 0 }}>
            <RoomScenePlace />
          </div>
          <div data-testid="chat" style={{ width: 360, height: "100%" }}>
            <RoomChatPanel />
          </div>
          <PersonCardHost />
        </main>
      )}
    />
  </ServicesProvider>,
);
