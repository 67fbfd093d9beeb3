// The tray panel in its states: a full room, a cheer just sent, focusing,
// the status editor, an empty room, no room, signed out, and the update banner.

import { lazy } from "react";
import { SnapshotProvider } from "../../shared/snapshotSlice";
import type { ViewSnapshot } from "../../shared/snapshot";
import type { StuckChatSolver } from "../../shared/statusBar/StatusEditor";
import { UpdateReadyBanner } from "../../UpdateReadyBanner/UpdateReadyBanner";
import { DEFAULT_SNAPSHOT } from "../../shared/snapshot";
import { fixedSnapshots, NOW, pending, ROOM_PEOPLE, signedInSnapshot, updateStoreIn } from "./fixtures";
import { PANEL_SIZE, type ScreenSheetSpec, type ScreenState, type Step } from "./screenState";

// The views load with their frames only, as they do in their windows.
const Panel = lazy(() => import("../../Panel/Panel").then((m) => ({ default: m.Panel })));

const noStuckChat: StuckChatSolver = { openThreadId: null, solve: pending };

function panelState(
  id: string,
  title: string,
  snapshot: ViewSnapshot,
  { banner = false, steps }: { banner?: boolean; steps?: Step[] } = {},
): ScreenState {
  return {
    id: `panel-${id}`,
    title,
    view: "panel",
    size: PANEL_SIZE,
    render: () => (
      <SnapshotProvider value={fixedSnapshots(snapshot)}>
        <Panel
          stuckChat={noStuckChat}
          send={() => {}}
          updateBanner={
            banner ? (
              <UpdateReadyBanner variant="panel" store={updateStoreIn({ phase: "ready", version: "0.1.8" })} />
            ) : null
          }
        />
      </SnapshotProvider>
    ),
    steps,
  };
}

const inFocus = { started: new Date(NOW - 8 * 60_000).toISOString(), until: new Date(NOW + 17 * 60_000).toISOString() };

export const PANEL_SHEET: ScreenSheetSpec = {
  id: "screen-panel",
  title: "Tray panel",
  intro: "The drop-down under the tray icon: who is here, the user's own desk, two overlay settings and the ways in.",
  states: [
    panelState("full-room", "A full room", signedInSnapshot()),
    panelState("cheered", "Just cheered", signedInSnapshot(), { steps: [{ click: "Cheer" }] }),
    panelState("focusing", "Focusing", signedInSnapshot({ myFocus: inFocus, focusing: { me: inFocus } })),
    panelState("editing", "Updating the status", signedInSnapshot(), {
      steps: [{ press: ".status-line" }, { wait: ".status-editor" }],
    }),
    panelState(
      "empty-room",
      "An empty room",
      signedInSnapshot({ buddies: [], hereCount: 0, mySeat: "out", holdsDesk: false, myStatus: null }),
    ),
    panelState("no-room", "No room", signedInSnapshot({ room: null, buddies: [], hereCount: 0, mySeat: "out" })),
    panelState(
      "desk-taken",
      "Desk taken",
      signedInSnapshot({ deskTaken: true, mySeat: "out", buddies: ROOM_PEOPLE.filter((b) => !b.isMe) }),
    ),
    panelState("away", "Away", signedInSnapshot({ mySeat: "away" })),
    panelState("signed-out", "Signed out", { ...DEFAULT_SNAPSHOT, auth: "signed_out" }),
    panelState("not-confirmed", "Sign-in not confirmed", {
      ...DEFAULT_SNAPSHOT,
      auth: "loading",
      error: "Could not reach Rarederuza. Check your connection.",
    }),
    panelState("update-ready", "An update is ready", signedInSnapshot({ error: "Could not sit down." }), {
      banner: true,
    }),
  ],
};
