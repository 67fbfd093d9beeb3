// The user's own desk in the panel: back from away, sitting down, the status
// line with its inline editor, and focus.

import { useRef, useState } from "react";
import { activeSession, focusLine } from "../shared/focus";
import { PendingButton, pendingOf } from "../shared/pending";
import { useTick } from "../shared/sharedClock";
import type { AppCommand, PanelCommand, ViewSnapshot } from "../shared/snapshot";
import { StatusEditor, type StuckChatSolver } from "../shared/statusBar/StatusEditor";
import {
  BAR_PILL_TONE,
  STATUS_PLACEHOLDER,
  barWord,
  ownLine,
  statusButtonLabel,
  storedLine,
} from "../shared/statusBar/statusRules";
import { Button } from "../ui/Button";
import { StatusPill } from "../ui/Pill";
// The status line is drawn as the main window draws its own.
import "../shared/statusBar/statusBar.css";

// The status words' tones as the kit's pills draw them.

export interface OwnStatusProps {
  snapshot: ViewSnapshot;
  send: (command: PanelCommand) => void;
  stuckChat?: StuckChatSolver;
}

function FocusControls({
  snapshot,
  send,
  disabled,
}: {
  snapshot: ViewSnapshot;
  send: OwnStatusProps["send"];
  disabled: boolean;
}) {
  const session = activeSession(snapshot.myFocus, Date.now());
  const now = useTick(session ? 1000 : null);
  const pending = pendingOf(snapshot);
  if (snapshot.features?.focus === false) return null;
  const running = activeSession(snapshot.myFocus, now);
  if (running) {
    return (
      <div className="panel-focus">
        <span className="panel-focus-line">{focusLine(running, now)}</span>
        <Button size="sm" disabled={disabled} onClick={() => send({ type: "end_focus" })}>
          End
        </Button>
      </div>
    );
  }
  const canStart = snapshot.room !== null && snapshot.mySeat === "seated";
  return (
    <div className="panel-focus">
      <PendingButton
        command="start_focus"
        pending={pending}
        size="sm"
        variant="primary"
        disabled={disabled || !canStart}
        onClick={() => send({ type: "start_focus", length: 25 })}
      >
        Focus 25
      </PendingButton>
    </div>
  );
}

export function OwnStatus({ snapshot, send, stuckChat }: OwnStatusProps) {
  const [editing, setEditing] = useState(false);
  const lineButton = useRef<HTMLButtonElement>(null);
  const pending = pendingOf(snapshot);
  const busy = snapshot.busy;
  const pose = snapshot.myPose ?? "working";

  if (snapshot.mySeat === "away") {
    return (
      <div className="panel-own">
        <PendingButton
          command="set_away"
          pending={pending}
          variant="primary"
          block
          disabled={busy}
          onClick={() => send({ type: "set_away", away: false })}
        >
          I'm back
        </PendingButton>
      </div>
    );
  }
  if (snapshot.mySeat === "out") {
    const hasLine = storedLine(snapshot.myStatus, pose) !== "";
    return (
      <div className="panel-own">
        <PendingButton
          command="sit_down"
          pending={pending}
          variant="primary"
          block
          disabled={busy}
          onClick={() => send(hasLine ? { type: "sit_down" } : { type: "open_sit_card" })}
        >
          Sit down
        </PendingButton>
      </div>
    );
  }

  const focusing = activeSession(snapshot.myFocus, Date.now()) !== null;
  const { word, tone } = barWord(pose, focusing);
  const line = ownLine(snapshot);
  return (
    <div className="panel-own">
      {editing ? (
        <StatusEditor
          inline
          current={{ pose, text: line }}
          myStatus={snapshot.myStatus}
          needsCheckIn={snapshot.needsCheckIn}
          focusing={focusing}
          send={send as (command: AppCommand) => void}
          onClose={() => {
            setEditing(false);
            requestAnimationFrame(() => lineButton.current?.focus());
          }}
          stuckChat={stuckChat}
        />
      ) : (
        <div className="panel-status">
          <button
            ref={lineButton}
            type="button"
            className="status-line"
            disabled={busy}
            aria-label={statusButtonLabel(word, line)}
            onClick={() => setEditing(true)}
          >
            <StatusPill tone={BAR_PILL_TONE[tone]} size="sm">
              {word}
            </StatusPill>{" "}
            {line === "" ? (
              <span className="status-placeholder">{STATUS_PLACEHOLDER}</span>
            ) : (
              <span className="status-text">{line}</span>
            )}
          </button>
          <Button size="sm" variant="quiet" disabled={busy} onClick={() => setEditing(true)}>
            Update
          </Button>
        </div>
      )}
      <FocusControls snapshot={snapshot} send={send} disabled={busy} />
    </div>
  );
}
