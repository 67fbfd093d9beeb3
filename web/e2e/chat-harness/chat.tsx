// The room chat on the real engine, against the backend this page was built
// for, until the room page mounts it: signed in with the session the test
// hands over (window.chatSession) unless the keychain already holds one (a
// reload), the page starts the main window's services and shows the panel
// at the width of the room's side column.

import { createRoot } from "react-dom/client";
import { backendClient } from "../../src/client/backendClient";
import { appServices } from "../../src/MainWindow/root/appServices";
import { ServicesProvider } from "../../src/MainWindow/root/services";
import { RoomChatPanel } from "../../src/MainWindow/screens/chat/RoomChatPanel";
import "../../src/styles/base.css";

declare global {
  interface Window {
    chatSession: { access_token: string; refresh_token: string };
  }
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
      <div data-testid="chat" style={{ width: 360, height: "100vh" }}>
        <RoomChatPanel />
      </div>
    </ServicesProvider>,
  );
}

void boot();
