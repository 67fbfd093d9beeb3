// The real main window with the profile panel beside it, for the browser
// tests until the settings page places the panel: the same services, so an
// edit in the panel reaches the window's room page and back. The test hands
// the signed-in session over in local storage. "Pick a pet" asks for the
// picker as the home page's pet prompt does; with "?panel=later" the panel
// mounts only then, as the settings page would.

import { createRoot } from "react-dom/client";
import { MainWindow } from "../../src/MainWindow/MainWindow";
import { appServices } from "../../src/MainWindow/root/appServices";
import { ServicesProvider } from "../../src/MainWindow/root/services";
import { ProfilePanel } from "../../src/MainWindow/screens/profilePanel/ProfilePanel";
import { requestPetPicker } from "../../src/MainWindow/screens/profilePanel/petPickerRequest";
import { PetPrompt } from "../../src/MainWindow/screens/homeCards/HomeCards";
import { useSnapshotSlice } from "../../src/shared/snapshotSlice";
import { ViewLayers } from "../../src/shared/viewLayers";
import { useState } from "react";
import "../../src/styles/base.css";
import "../../src/ui/tokens.css";

const params = new URLSearchParams(location.search);

function Side() {
  const auth = useSnapshotSlice((s) => s.auth);
  const userId = useSnapshotSlice((s) => s.me?.userId ?? null);
  // Mounted on request, as the settings page mounts it when opened.
  const [shown, setShown] = useState(params.get("panel") !== "later");
  if (auth !== "signed_in" || !userId) return null;
  return (
    <>
      <PetPrompt
        userId={userId}
        hasPet={false}
        onPickPet={() => {
          requestPetPicker();
          setShown(true);
        }}
      />
      {shown && <ProfilePanel />}
    </>
  );
}

function start() {
  const services = appServices();
  createRoot(document.getElementById("root")!).render(
    <div style={{ display: "flex", height: "100vh" }}>
      <div style={{ flex: 1, minWidth: 0, position: "relative" }}>
        <MainWindow />
      </div>
      <ServicesProvider services={services}>
        <ViewLayers>
          <aside
            aria-label="Harness side"
            style={{ width: 640, flex: "none", overflow: "auto", padding: 24, background: "var(--canvas)" }}
          >
            <Side />
          </aside>
        </ViewLayers>
      </ServicesProvider>
    </div>,
  );
}

start();
