// The rail's Notifications button and its pop-over on the real root, engine
// and services, against the backend this page was built for, until the
// navigation rail places them. Where a row leads is written to
// window.inboxRoutes for the test to read.

import { createRoot } from "react-dom/client";
import { MainWindowRoot } from "../../src/MainWindow/MainWindow";
import { ToastView } from "../../src/MainWindow/frame/ToastView";
import { appServices } from "../../src/MainWindow/root/appServices";
import { ServicesProvider } from "../../src/MainWindow/root/services";
import { InboxButton, type InboxRoutes } from "../../src/MainWindow/screens/inbox/InboxButton";
import "../../src/styles/base.css";

declare global {
  interface Window {
    inboxRoutes: unknown[][];
  }
}

window.inboxRoutes = [];
const log =
  (name: string) =>
  (...args: unknown[]) =>
    void window.inboxRoutes.push([name, ...args]);
const routes: InboxRoutes = {
  onOpen: log("open"),
  onOpenSchedule: log("schedule"),
  onSit: log("sit"),
  onSettings: log("settings"),
};

const services = appServices();
createRoot(document.getElementById("root")!).render(
  <ServicesProvider services={services}>
    <MainWindowRoot
      renderFrame={() => (
        <main style={{ position: "fixed", inset: 0, display: "flex" }}>
          <nav
            data-testid="rail"
            style={{ width: 200, padding: 16, borderRight: "1px solid var(--rule)", background: "var(--surface)" }}
          >
            <InboxButton routes={routes} />
          </nav>
          <ToastView />
        </main>
      )}
    />
  </ServicesProvider>,
);
