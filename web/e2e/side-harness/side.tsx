// The room side column on the real engine, mounted as the room page will
// mount it, until that page lands: signed in with the session the test hands
// over (window.chatSession), the main window's services started, the today
// lists following the room, and the column at its width beside the page.

import { createRoot } from "react-dom/client";
import { backendClient } from "../../src/client/backendClient";
import { appServices } from "../../src/MainWindow/root/appServices";
import { useTodayFollow } from "../../src/MainWindow/root/rootDuties";
import { ServicesProvider, useServices } from "../../src/MainWindow/root/services";
import { RoomSidePlace } from "../../src/MainWindow/screens/roomSide/RoomSidePlace";
import type { ViewSnapshot } from "../../src/shared/snapshot";
import { useSnapshotSlice } from "../../src/shared/snapshotSlice";
import "../../src/styles/base.css";

declare global {
  interface Window {
    chatSession: { access_token: string; refresh_token: string };
  }
}

const followed = (s: ViewSnapshot) => ({ auth: s.auth, room: s.room, me: s.me, buddies: s.buddies });

function Column() {
  const services = useServices();
  useTodayFollow(services.today, useSnapshotSlice(followed));
  return (
    <div data-testid="side" style={{ width: 380, height: "100vh", padding: 8, boxSizing: "border-box" }}>
      <RoomSidePlace />
    </div>
  );
}

async function boot() {
  const { session } = (await backendClient.auth.getSession()).data;
  if (!session) {
    const { error } = await backendClient.auth.setSession(window.chatSession);
    if (error) throw error;
  }
  const services = appServices();
  createRoot(document.getElementById("root")!).render(
    <ServicesProvider services={services}>
      <Column />
    </ServicesProvider>,
  );
}

void boot();
