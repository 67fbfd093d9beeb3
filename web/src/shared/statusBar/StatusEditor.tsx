// Changes the user's pose and line: a check-in for the day, a new pose or
// line, or, going from stuck to celebrating, marking the open stuck chat solved.

import { useId, useLayoutEffect, useRef, useState, type KeyboardEvent, type RefObject } from "react";
import { useDismiss } from "../dismissStack";
import type { AppCommand, MyStatus, Pose } from "../snapshot";
import { Tooltip } from "../Tooltip";
import { Button, IconButton } from "../../ui/Button";
import { VisuallyHidden } from "../../ui/Layout";
import { LinkButton } from "../../ui/Link";
import { InlineError } from "../../ui/States";
import "./statusEditor.css";
import {
  GENERIC_FAILURE,
  POSES,
  POSE_INFO,
  STATUS_PLACEHOLDER,
  STATUS_TEXT_MAX,
  canSubmit,
  cleanStatusText,
  closesStuckChat,
  fieldHeight,
  planStatus,
  startingStatus,
  storedLine,
  type EditedStatus,
} from "./statusRules";

/** How the editor marks the user's open stuck chat solved; the window supplies it. */
export interface StuckChatSolver {
  /** The user's own open stuck thread in this room, or null. */
  openThreadId: string | null;
  /** Marks it solved with the text, then refreshes the room's threads. */
  solve: (threadId: string, text: string) => Promise<void>;
}

export interface StatusEditorProps {
  current: EditedStatus;
  myStatus: MyStatus | null | undefined;
  needsCheckIn: boolean;
  focusing: boolean;
  send: (command: AppCommand) => void;
  onClose: () => void;
  opener?: RefObject<Element | null>;
  inline?: boolean;
  presetPose?: Pose | null;
  stuckChat?: StuckChatSolver;
}

function errorText(error: unknown): string {
  return error instanceof Error && error.message !== "" ? error.message : GENERIC_FAILURE;
}

export function StatusEditor({
  current,
  myStatus,
  needsCheckIn,
  focusing,
  send,
  onClose,
  opener,
  inline = false,
  presetPose,
  stuckChat,
}: StatusEditorProps) {
  const [start] = useState(() => startingStatus({ current, myStatus, preset: presetPose, focusing }));
  const [edited, setEdited] = useState<EditedStatus>(start);
  const [typed, setTyped] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const root = useRef<HTMLDivElement>(null);
  const field = useRef<HTMLTextAreaElement>(null);
  const titleId = useId();
  const from: EditedStatus = { pose: current.pose, text: current.text };
  const openThreadId = stuckChat?.openThreadId ?? null;
  const plan = planStatus({ from, to: edited, needsCheckIn, openThreadId });
  const submittable = canSubmit(from, edited, needsCheckIn);

  useDismiss(!busy, onClose, { within: [root, opener ?? null] });

  // Focus with the caret at the end, as when the user clicked after the text.
  useLayoutEffect(() => {
    const el = field.current;
    if (!el) return;
    el.focus();
    el.setSelectionRange(el.value.length, el.value.length);
  }, []);

  useLayoutEffect(() => {
    const el = field.current;
    if (!el) return;
    const style = getComputedStyle(el);
    const borders = (parseFloat(style.borderTopWidth) || 0) + (parseFloat(style.borderBottomWidth) || 0);
    el.style.height = "0px";
    el.style.height = `${fieldHeight(el.scrollHeight, borders)}px`;
  }, [edited.text]);

  const choosePose = (pose: Pose) => {
    setEdited((e) => ({ pose, text: typed ? e.text : cleanStatusText(storedLine(myStatus, pose) || current.text) }));
  };

  const submit = () => {
    if (busy || plan.kind === "none") return;
    if (plan.kind === "command") {
      send(plan.command);
      onClose();
      return;
    }
    if (!stuckChat) return;
    setBusy(true);
    setError(null);
    stuckChat.solve(plan.threadId, plan.text).then(
      () => {
        setBusy(false);
        send({ type: "refresh_room" });
        onClose();
      },
      (failure: unknown) => {
        setBusy(false);
        setError(errorText(failure));
      },
    );
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === "Enter" && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      submit();
    }
  };

  return (
    <div
      ref={root}
      className={`status-editor${inline ? " inline" : ""}`}
      role="dialog"
      aria-modal="false"
      aria-label="Update your status"
    >
      <header className="status-editor-head">
        <h2 id={titleId} className="status-editor-title">
          {needsCheckIn ? "Check in for today" : "Your status"}
        </h2>
        <IconButton size="sm" icon="close" label="Close" tooltip={false} onClick={onClose} />
      </header>
      <label className="status-field">
        <VisuallyHidden>{STATUS_PLACEHOLDER}</VisuallyHidden>
        <textarea
          ref={field}
          rows={1}
          aria-label={STATUS_PLACEHOLDER}
          placeholder={STATUS_PLACEHOLDER}
          maxLength={STATUS_TEXT_MAX}
          value={edited.text}
          onChange={(event) => {
            setTyped(true);
            setEdited((e) => ({ ...e, text: cleanStatusText(event.target.value) }));
          }}
          onKeyDown={onKeyDown}
        />
        <span className="status-count">{`${[...edited.text].length}/${STATUS_TEXT_MAX}`}</span>
      </label>
      {!focusing && (
        <div role="radiogroup" aria-label="Status" className="status-poses">
          {POSES.map((pose) => (
            <Tooltip key={pose} label={POSE_INFO[pose].tip}>
              <button
                type="button"
                role="radio"
                className="status-pose ui-focus-ring"
                aria-checked={edited.pose === pose}
                data-tone={POSE_INFO[pose].tone}
                onClick={() => choosePose(pose)}
              >
                {POSE_INFO[pose].label}
              </button>
            </Tooltip>
          ))}
        </div>
      )}
      {closesStuckChat(from, edited, openThreadId) && (
        <p className="status-note">
          Working closes your stuck chat.{" "}
          <LinkButton onClick={() => choosePose("celebrating")}>Solved it? Mark solved</LinkButton>
        </p>
      )}
      {error && <InlineError size="sm">{error}</InlineError>}
      <div className="status-actions">
        <Button size="sm" variant="quiet" disabled={busy} onClick={onClose}>
          Cancel
        </Button>
        <Button size="sm" variant="primary" disabled={!submittable || busy} busy={busy} onClick={submit}>
          {plan.kind === "solve" ? "Mark solved" : "Update"}
        </Button>
      </div>
    </div>
  );
}
