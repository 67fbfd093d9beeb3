// The tray panel: a compact summary of the room, the user's own desk and
// status, two overlay settings and the ways into the main window. It follows
// the snapshot bus and owns nothing but its motion, the editor flag and taps.

import { lazy, Suspense, useCallback, useRef, type ReactNode } from "react";
import { shell } from "../shared/shell";
import { MockPeople, QuietSwitch, ResetPosition, SizeChoice } from "../shared/OverlayControls";
import { StillTrying, pendingOf } from "../shared/pending";
import { useSend, useSnapshotSlice } from "../shared/snapshotSlice";
import type { PanelCommand, ViewSnapshot } from "../shared/snapshot";
import type { StuckChatSolver } from "../shared/statusBar/StatusEditor";
import { counts } from "../shared/statusWords";
import { useCommandError } from "./commandError";
import { usePanelMotion } from "./motion";
import { OwnStatus } from "./OwnStatus";
import { PeopleList } from "./PeopleList";
import { usePanelStuckChat } from "./stuckChat";
import "./panel.css";

export { PANEL_CLOSE_MS, PANEL_CLOSING_EVENT, panelMotionState } from "./motion";

export interface PanelProps {
  /** The update banner's panel variant, drawn first. */
  updateBanner?: ReactNode;
  send?: (command: PanelCommand) => void;
  stuckChat?: StuckChatSolver;
  debugLog?: (line: string) => void;
}

const hidePanel = () => void shell.hidePanel();

async function openMain(): Promise<void> {
  await shell.showMain();
  await shell.hidePanel();
}

function Footer({ withOpen, send }: { withOpen: boolean; send: (command: PanelCommand) => void }) {
  return (
    <footer className="panel-footer">
      {withOpen && (
        <button type="button" onClick={() => void openMain()}>
          Open Rarederuza
        </button>
      )}
      <button
        type="button"
        onClick={() => {
          send({ type: "open_feedback" });
          void openMain();
        }}
      >
        Send feedback
      </button>
      <button type="button" onClick={() => void shell.quitApp()}>
        Quit
      </button>
    </footer>
  );
}

function RoomHead({ snapshot }: { snapshot: ViewSnapshot }) {
  const { stuck, celebrating } = counts(snapshot.buddies);
  return (
    <header className="panel-head-row">
      <h1>{snapshot.room?.name ?? "No room"}</h1>
      {snapshot.mock && <span className="panel-badge">Mock</span>}
      {snapshot.room ? (
        <p className="panel-counts">
          {`${snapshot.hereCount} here`}
          {stuck > 0 && (
            <>
              {" · "}
              <span className="dot stuck" aria-hidden="true" />
              {`${stuck} stuck`}
            </>
          )}
          {celebrating > 0 && (
            <>
              {" · "}
              <span className="dot win" aria-hidden="true" />
              {`${celebrating} celebrating`}
            </>
          )}
        </p>
      ) : (
        <p className="panel-counts">No room · Open Rarederuza to join one</p>
      )}
    </header>
  );
}

const UpdateReadyBanner = lazy(() => import("../UpdateReadyBanner/UpdateReadyBanner"));
const panelBanner = (
  <Suspense fallback={null}>
    <UpdateReadyBanner variant="panel" />
  </Suspense>
);

// The panel's error notice re-arms on every publish (a send marks the
// snapshot it saw, not the text), so the panel follows each snapshot whole.
const wholeSnapshot = (snapshot: ViewSnapshot) => snapshot;

export function Panel({
  updateBanner = panelBanner,
  send: sendGiven,
  stuckChat: stuckChatIn,
  debugLog,
}: PanelProps = {}) {
  const snapshot = useSnapshotSlice(wholeSnapshot, Object.is);
  const busSend = useSend();
  const sendIn = sendGiven ?? busSend;
  const root = useRef<HTMLDivElement>(null);
  usePanelMotion(root, { hide: hidePanel, debugLog });
  const { error, markSeen } = useCommandError(snapshot);
  const ownStuckChat = usePanelStuckChat(snapshot);
  const stuckChat = stuckChatIn ?? ownStuckChat;
  const send = useCallback(
    (command: PanelCommand) => {
      markSeen();
      sendIn(command);
    },
    [markSeen, sendIn],
  );

  let body: ReactNode;
  if (snapshot.auth === "loading" && snapshot.error) {
    body = (
      <>
        <h1>Rarederuza</h1>
        <p>{snapshot.error}</p>
        <div className="panel-actions">
          <button type="button" className="primary" onClick={() => send({ type: "retry_verify" })}>
            Try again
          </button>
          <button type="button" className="ghost" onClick={() => send({ type: "sign_out" })}>
            Sign out
          </button>
        </div>
        <Footer withOpen={false} send={send} />
      </>
    );
  } else if (snapshot.auth !== "signed_in") {
    body = (
      <>
        <h1>Rarederuza</h1>
        <p>Sign in to see who is here.</p>
        <button type="button" className="primary" onClick={() => void openMain()}>
          Sign in
        </button>
        <Footer withOpen={false} send={send} />
      </>
    );
  } else {
    const pending = pendingOf(snapshot);
    body = (
      <>
        <RoomHead snapshot={snapshot} />
        {snapshot.room && (
          <>
            <PeopleList
              buddies={snapshot.buddies}
              holdsDesk={snapshot.holdsDesk === true}
              cheeredUsers={snapshot.cheeredUsers ?? []}
              overlayResult={snapshot.overlayResult}
              focusing={snapshot.focusing ?? {}}
              send={send}
              hide={hidePanel}
            />
            {snapshot.deskTaken ? (
              <div className="panel-own">
                <p>Your desk was taken while you were away.</p>
                <button
                  type="button"
                  className="primary"
                  disabled={snapshot.busy}
                  onClick={() => send({ type: "sit_down" })}
                >
                  {pending.command === "sit_down" && <span className="spinner" aria-hidden="true" />}
                  Sit down
                </button>
              </div>
            ) : (
              <OwnStatus snapshot={snapshot} send={send} stuckChat={stuckChat} />
            )}
            <StillTrying pending={pending} />
            {snapshot.needsCheckIn && snapshot.mySeat === "seated" && (
              <p className="panel-muted">Check in in the main window to set your status.</p>
            )}
          </>
        )}
        {error && (
          <p role="alert" className="panel-error">
            {error}
          </p>
        )}
        <section className="panel-settings">
          <div className="panel-setting">
            <span>Size</span>
            <SizeChoice value={snapshot.overlaySize} onChange={(size) => send({ type: "set_overlay_size", size })} />
          </div>
          <QuietSwitch
            layout={snapshot.overlayLayout}
            onChange={(layout) => send({ type: "set_overlay_layout", layout })}
          />
          {snapshot.mock && (
            <MockPeople
              count={snapshot.room?.seatCount ?? 0}
              onChange={(count) => send({ type: "mock_people", count })}
            />
          )}
          <ResetPosition />
        </section>
        {snapshot.account.email && <p className="panel-muted">{`Signed in as ${snapshot.account.email}`}</p>}
        <Footer withOpen send={send} />
      </>
    );
  }

  return (
    <div ref={root} data-testid="panel-view" className="panel-view">
      <div className="panel-card">
        {updateBanner}
        {body}
      </div>
    </div>
  );
}
