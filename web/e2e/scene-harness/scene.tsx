// The main window with the room place as its whole frame, against the
// backend this page was built for: the real root, engine and services, the
// room scene fed from the snapshot. "?window=panel" shows the real tray
// panel, following the main tab's engine over the page bus. The test hands
// the signed-in session over in local storage, where a plain browser keeps
// it, and reaches the engine and the today lists (window.sceneEngine,
// window.sceneToday) for what has no view on this page yet: chat lines and
// the list editor.

import { createRoot } from "react-dom/client";
import { MainWindowRoot } from "../../src/MainWindow/MainWindow";
import { appServices } from "../../src/MainWindow/root/appServices";
import { ServicesProvider } from "../../src/MainWindow/root/services";
import { RoomScenePlace } from "../../src/MainWindow/screens/room/RoomScenePlace";
import type { AppEngine } from "../../src/MainWindow/engine/appEngine";
import { Panel } from "../../src/Panel/Panel";
import { windowKind } from "../../src/shared/bridge";
import type { TodayStore } from "../../src/shared/today/todayStore";
import "../../src/styles/base.css";

declare global {
  interface Window {
    sceneEngine: AppEngine;
    sceneToday: TodayStore;
  }
}

const root = createRoot(document.getElementById("root")!);
if (windowKind() === "panel") {
  root.render(<Panel />);
} else {
  const services = appServices();
  window.sceneEngine = services.engine;
  window.sceneToday = services.today;
  root.render(
    <ServicesProvider services={services}>
      <MainWindowRoot
        renderFrame={() => (
          <main style={{ position: "fixed", inset: 0, padding: 16 }}>
            <RoomScenePlace />
          </main>
        )}
      />
    </ServicesProvider>,
  );
}
