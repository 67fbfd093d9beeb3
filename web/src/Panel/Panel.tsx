// The tray panel: a compact summary of the room, the user's own desk and
// status, two overlay settings and the ways into the main window. It follows
// the snapshot bus and owns nothing but its motion, the editor flag and taps.

import { lazy, Suspense, useCallback, useRef, type ReactNode } from "react";
import { shell } from "../shared/shell";
import { MockPeople, QuietSwitch, ResetPosition, SizeChoice } from "../shared/OverlayControls";
import { PendingButton, StillTrying, pendingOf } from "../shared/pending";
import { useSend, useSnapshotSlice } from "../shared/snapshotSlice";
import type { PanelCommand, ViewSnapshot } from "../shared/snapshot";
import type { StuckChatSolver } from "../shared/statusBar/StatusEditor";
import { counts } from "../shared/statusWords";
import { AppMark } from "../shared/AppMark";
import { ViewLayers } from "../shared/viewLayers";
import { Button } from "../ui/Button";
import { InlineError } from "../ui/States";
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
        <Button size="sm" variant="quiet" onClick={() => void openMain()}>
          Open Rarederuza
        </Button>
      )}
      <Button
        size="sm"
        variant="quiet"
        onClick={() => {
          send({ type: "open_feedback" });
          void openMain();
        }}
      >
        Send feedback
      </Button>
      <Button size="sm" variant="quiet" className="panel-quit" onClick={() => void shell.quitApp()}>
        Quit
      </Button>
    </footer>
  );
}

/** Signed out, or a stored sign-in not confirmed: the app's name, a line, and what to do. */
function Hello({ line, children }: { line: ReactNode; children: ReactNode }) {
  return (
    <div className="panel-hello">
      <AppMark className="panel-mark" size={40} />
      <h1 className="panel-title">Rarederuza</h1>
      {line}
      <div className="panel-actions">{children}</div>
    </div>
  );
}

function RoomHead({ snapshot }: { snapshot: ViewSnapshot }) {
  const { stuck, celebrating } = counts(snapshot.buddies);
  return (
    <header className="panel-head-row">
      <div className="panel-title-row">
        <h1 className="panel-title">{snapshot.room?.name ?? "No room"}</h1>
        {snapshot.mock && <span className="panel-badge">Mock</span>}
      </div>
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
  let footer = <Footer withOpen={false} send={send} />;
  if (snapshot.auth === "loading" && snapshot.error) {
    body = (
      <Hello line={<p className="panel-line panel-line--error">{snapshot.error}</p>}>
        <Button size="sm" variant="quiet" onClick={() => send({ type: "sign_out" })}>
          Sign out
        </Button>
        <Button size="sm" variant="primary" onClick={() => send({ type: "retry_verify" })}>
          Try again
        </Button>
      </Hello>
    );
  } else if (snapshot.auth !== "signed_in") {
    body = (
      <Hello line={<p className="panel-line">Sign in to see who is here.</p>}>
        <Button variant="primary" onClick={() => void openMain()}>
          Sign in
        </Button>
      </Hello>
    );
  } else {
    footer = <Footer withOpen send={send} />;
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
                <p className="panel-line">Your desk was taken while you were away.</p>
                <PendingButton
                  command="sit_down"
                  pending={pending}
                  size="sm"
                  variant="primary"
                  disabled={snapshot.busy}
                  onClick={() => send({ type: "sit_down" })}
                >
                  Sit down
                </PendingButton>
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
        {error && <InlineError size="sm">{error}</InlineError>}
        <section className="panel-settings" aria-label="Overlay">
          <div className="panel-setting panel-setting--stacked">
            <span className="panel-setting-label" aria-hidden="true">
              Size
            </span>
            <SizeChoice value={snapshot.overlaySize} onChange={(size) => send({ type: "set_overlay_size", size })} />
          </div>
          <QuietSwitch
            layout={snapshot.overlayLayout}
            onChange={(layout) => send({ type: "set_overlay_layout", layout })}
          />
          {snapshot.mock && (
            <div className="panel-setting panel-setting--stacked">
              <span className="panel-setting-label" aria-hidden="true">
                Mock people
              </span>
              <MockPeople
                count={snapshot.room?.seatCount ?? 0}
                onChange={(count) => send({ type: "mock_people", count })}
              />
            </div>
          )}
          <div className="panel-setting">
            <ResetPosition />
          </div>
        </section>
        {snapshot.account.email && <p className="panel-account">{`Signed in as ${snapshot.account.email}`}</p>}
      </>
    );
  }

  return (
    <ViewLayers>
      <div ref={root} data-testid="panel-view" className="panel-view">
        <div className="panel-card">
          {updateBanner}
          <main className="panel-body">{body}</main>
          {footer}
        </div>
      </div>
    </ViewLayers>
  );
}
