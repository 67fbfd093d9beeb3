// "Your desk": the toolbar under the stage, with what the user can do at
// their desk now, the status bar, the hold line and the stand-up
// confirmation.

import { useEffect, useRef, useState } from "react";
import { onStatusEditorRequest, requestStandConfirm } from "../../../shared/deskRequests";
import type { Pose, ViewSnapshot } from "../../../shared/snapshot";
import { useSend, useSnapshotSlice } from "../../../shared/snapshotSlice";
import { useWakeClock } from "../../../shared/sharedClock";
import { StatusBar } from "../../../shared/statusBar/StatusBar";
import { useStuckChat } from "../../../shared/threads/stuckChat";
import { Button } from "../../../ui/Button";
import { InlineError } from "../../../ui/States";
import { Tooltip } from "../../../ui/Tooltip";
import { useServices } from "../../root/services";
import { FocusControls } from "../room/controls/FocusControls";
import { deskBarShows, deskEntries, deskTimeLine } from "./deskBar";
import { PAGE_TEXTS } from "./roomPageTexts";

export type ShowToast = (text: string, ms: number) => void;

const STATUS_EDITOR = '[role="dialog"][aria-label="Update your status"]';

function deskSlice(s: ViewSnapshot) {
  return {
    buddies: s.buddies,
    myPose: s.myPose,
    myStatus: s.myStatus,
    needsCheckIn: s.needsCheckIn,
    myFocus: s.myFocus,
    error: s.error,
    mySeat: s.mySeat,
    deskTaken: s.deskTaken,
    focusOn: s.features?.focus !== false,
    busy: s.busy,
    pending: s.pending,
    stillTrying: s.stillTrying,
    seatedSince: s.myVisitJoinedAt,
    discussionsRev: s.discussionsRev,
    // What the stuck-chat solver needs to know who is asking where.
    auth: s.auth,
    room: s.room,
    me: s.me,
  };
}

export function DeskBar({ toast, narrow }: { toast: ShowToast; narrow: boolean }) {
  const services = useServices();
  const send = useSend();
  const s = useSnapshotSlice(deskSlice);
  const stuckChat = useStuckChat(s as unknown as ViewSnapshot);
  const [editing, setEditing] = useState(false);
  const [preset, setPreset] = useState<{ pose: Pose } | null>(null);
  const bar = useRef<HTMLDivElement>(null);
  // The time-at-desk words move on each minute.
  const now = useWakeClock([]);

  useEffect(
    () =>
      onStatusEditorRequest((pose) => {
        if (pose) setPreset({ pose });
        setEditing(true);
        // A key press (the system-wide one too) may open it below the fold.
        requestAnimationFrame(() => bar.current?.querySelector(STATUS_EDITOR)?.scrollIntoView({ block: "nearest" }));
      }),
    [],
  );

  if (!deskBarShows(s)) return null;
  // Decorating comes with its own mode; until then the user never is.
  const decorating = false;
  const entries = deskEntries({
    mySeat: s.mySeat,
    deskTaken: s.deskTaken,
    focusing: s.myFocus !== null,
    focusOn: s.focusOn,
    mayDecorate: false,
    decorating,
  });
  const seated = s.mySeat === "seated";
  const focusEntry = entries.includes("focus") ? "focus" : entries.includes("focus_end") ? "focus_end" : null;
  return (
    <div className="room-page-desk" role="toolbar" aria-label={PAGE_TEXTS.desk} ref={bar}>
      {s.deskTaken && <p className="room-page-desk-note">{PAGE_TEXTS.deskTaken}</p>}
      {entries.includes("step") && (
        <Button
          size="sm"
          variant="primary"
          disabled={s.busy}
          busy={s.pending === "set_away"}
          onClick={() => send({ type: "set_away", away: false })}
        >
          {PAGE_TEXTS.backToDesk}
        </Button>
      )}
      {seated && !s.deskTaken && !decorating && (
        <div className="room-page-desk-status">
          <StatusBar
            snapshot={s}
            send={send}
            editing={editing}
            setEditing={(open) => {
              setEditing(open);
              if (!open) setPreset(null);
            }}
            presetPose={preset?.pose ?? null}
            today={services.today}
            stuckChat={stuckChat}
          />
        </div>
      )}
      {focusEntry && (
        <Tooltip label={focusEntry === "focus" ? PAGE_TEXTS.focusTip : PAGE_TEXTS.endFocusTip}>
          <div className="room-page-desk-focus">
            <FocusControls toast={toast} />
          </div>
        </Tooltip>
      )}
      {s.mySeat === "away" && !s.deskTaken && <p className="room-page-desk-note">{PAGE_TEXTS.awayHeld}</p>}
      {entries.includes("leave") && (
        <Button size="sm" variant="quiet" onClick={requestStandConfirm}>
          {PAGE_TEXTS.standUp}
        </Button>
      )}
      {s.stillTrying && s.pending && (
        <p className="room-page-desk-note" role="status">
          {PAGE_TEXTS.stillTrying}
        </p>
      )}
      {s.error && <InlineError size="sm">{s.error}</InlineError>}
      {narrow && !decorating && (
        <p className="room-page-desk-time">{deskTimeLine(s.mySeat, s.seatedSince ?? null, now)}</p>
      )}
    </div>
  );
}
