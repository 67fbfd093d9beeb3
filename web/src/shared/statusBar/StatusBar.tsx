// The user's own status in one line: the word in its tone and the line,
// as a button that opens the status editor; beside it the list button.

import { useEffect, useRef, useState } from "react";
import { useTick } from "../sharedClock";
import type { AppCommand, Pose, ViewSnapshot } from "../snapshot";
import type { TodayStore } from "../today/todayStore";
import { UpdateListButton } from "../todayEditor/ListDialog";
import { StatusEditor, type StuckChatSolver } from "./StatusEditor";
import { StatusPill } from "../../ui/Pill";
import { BAR_PILL_TONE, STATUS_PLACEHOLDER, barWord, ownLine, statusButtonLabel } from "./statusRules";
import "./statusBar.css";

export const STATUS_BAR_REFRESH_MS = 30_000;

type BarSnapshot = Pick<ViewSnapshot, "buddies" | "myPose" | "myStatus" | "needsCheckIn" | "myFocus">;

export interface StatusBarProps {
  snapshot: BarSnapshot;
  send: (command: AppCommand) => void;
  editing?: boolean;
  setEditing?: (editing: boolean) => void;
  presetPose?: Pose | null;
  today?: TodayStore;
  stuckChat?: StuckChatSolver;
}

export function StatusBar({
  snapshot,
  send,
  editing: editingIn,
  setEditing: setEditingIn,
  presetPose,
  today,
  stuckChat,
}: StatusBarProps) {
  useTick(STATUS_BAR_REFRESH_MS);
  const [editingOwn, setEditingOwn] = useState(false);
  const editing = editingIn ?? editingOwn;
  const setEditing = setEditingIn ?? setEditingOwn;
  const [editorKey, setEditorKey] = useState(0);
  const button = useRef<HTMLButtonElement>(null);
  const wasEditing = useRef(editing);
  const focusing = snapshot.myFocus != null;
  const pose = snapshot.myPose ?? "working";
  const { word, tone } = barWord(pose, focusing);
  const line = ownLine(snapshot);

  // A new preset opens a fresh editor.
  useEffect(() => {
    if (!presetPose) return;
    setEditorKey((k) => k + 1);
    setEditing(true);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [presetPose]);

  useEffect(() => {
    if (wasEditing.current && !editing) button.current?.focus();
    wasEditing.current = editing;
  }, [editing]);

  return (
    <div className="status-bar">
      <button
        ref={button}
        type="button"
        className="status-line"
        aria-label={statusButtonLabel(word, line)}
        aria-expanded={editing}
        onClick={() => setEditing(!editing)}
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
      {today && <UpdateListButton store={today} />}
      {editing && (
        <StatusEditor
          key={editorKey}
          current={{ pose, text: line }}
          myStatus={snapshot.myStatus}
          needsCheckIn={snapshot.needsCheckIn}
          focusing={focusing}
          send={send}
          onClose={() => setEditing(false)}
          opener={button}
          presetPose={presetPose}
          stuckChat={stuckChat}
        />
      )}
    </div>
  );
}
