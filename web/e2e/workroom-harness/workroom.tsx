// The signed-in pages on their own, for the browser tests until the frame
// places them: the window's real services against the local backend, the
// user signed in with the password in the address, and one page chosen by
// "?page=" (tasks, profile, feedback or account).

import { createRoot } from "react-dom/client";
import { backendClient } from "../../src/client/backendClient";
import { appServices } from "../../src/MainWindow/root/appServices";
import { ServicesProvider } from "../../src/MainWindow/root/services";
import { AccountBlock } from "../../src/MainWindow/screens/account/AccountBlock";
import { FeedbackDialogHost } from "../../src/MainWindow/screens/feedback/FeedbackDialog";
import { FeedbackPlace } from "../../src/MainWindow/screens/feedback/feedbackPlace";
import { ProfilePlace } from "../../src/MainWindow/screens/profile/profilePlace";
import { TasksPlace } from "../../src/MainWindow/screens/tasks/tasksPlace";
import { raisePageEvent } from "../../src/shared/pageEvents";
import { useSnapshotSlice } from "../../src/shared/snapshotSlice";
import { ViewLayers } from "../../src/shared/viewLayers";
import "../../src/ui/tokens.css";
import "../../src/MainWindow/root/root.css";

declare global {
  interface Window {
    feedbackClosed: number;
  }
}
window.feedbackClosed = 0;

const params = new URLSearchParams(location.search);

function Page() {
  const auth = useSnapshotSlice((s) => s.auth);
  const room = useSnapshotSlice((s) => s.room?.name ?? null);
  const services = appServices();
  const page = params.get("page");
  return (
    <div
      className="main-view"
      data-auth={auth}
      style={{ overflow: "auto", height: "100vh", background: "var(--canvas)" }}
    >
      {auth === "signed_in" && page === "tasks" && <TasksPlace />}
      {auth === "signed_in" && page === "profile" && <ProfilePlace onSettings={() => {}} />}
      {auth === "signed_in" && page === "feedback" && (
        <>
          <FeedbackPlace from="home" onClose={() => (window.feedbackClosed += 1)} />
          <button type="button" onClick={() => raisePageEvent("qm:open-feedback")}>
            Open the feedback dialog
          </button>
        </>
      )}
      {auth === "signed_in" && page === "account" && (
        <AccountBlock
          roomName={room}
          signOutDisabled={false}
          onSignOut={() => services.snapshots.send({ type: "sign_out" })}
        />
      )}
      {auth === "signed_out" && <p>Signed out</p>}
      <FeedbackDialogHost />
    </div>
  );
}

async function start() {
  const email = params.get("email");
  const password = params.get("password");
  if (email && password && !(await backendClient.auth.getSession()).data.session) {
    const { error } = await backendClient.auth.signInWithPassword({ email, password });
    if (error) throw error;
  }
  const services = appServices();
  // The window's root keeps the user's own today list loaded; here the harness does.
  void services.today.reloadMine();
  createRoot(document.getElementById("root")!).render(
    <ServicesProvider services={services}>
      <ViewLayers>
        <Page />
      </ViewLayers>
    </ServicesProvider>,
  );
}

void start();
