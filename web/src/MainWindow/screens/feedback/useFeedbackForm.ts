// The feedback form's state, shared by the page and the dialog: the kind,
// the text, the phase ("writing", "sending", "thanks") and the error. A
// successful send tells analytics only the length bucket, clears the text,
// shows the thanks and runs `onDone` after `closeMs`.

import { useCallback, useEffect, useRef, useState } from "react";
import { platformTag } from "../../../shared/bridge";
import { failureText } from "../../../shared/backendErrors";
import { useSend } from "../../../shared/snapshotSlice";
import { APP_VERSION } from "../../../platform/settings";
import { useServices } from "../../root/services";
import { feedbackKindOr, feedbackProblem, FEEDBACK_LIMIT, lengthBucket } from "./feedbackRules";
import type { FeedbackKind } from "./feedbackTexts";

export type FeedbackPhase = "writing" | "sending" | "thanks";

export interface FeedbackForm {
  phase: FeedbackPhase;
  kind: FeedbackKind;
  setKind(kind: FeedbackKind): void;
  text: string;
  setText(text: string): void;
  error: string | null;
  /** Send is offered: not sending, and the text could go. */
  canSend: boolean;
  send(): void;
}

export function useFeedbackForm({
  startKind,
  screen,
  closeMs,
  onDone,
}: {
  startKind?: FeedbackKind | null;
  screen: string;
  closeMs: number;
  onDone: () => void;
}): FeedbackForm {
  const { workroom } = useServices();
  const sendCommand = useSend();
  const [phase, setPhase] = useState<FeedbackPhase>("writing");
  const [kind, setKind] = useState<FeedbackKind>(feedbackKindOr(startKind));
  const [text, setText] = useState("");
  const [error, setError] = useState<string | null>(null);
  const done = useRef(onDone);
  done.current = onDone;
  const alive = useRef(true);
  useEffect(
    () => () => {
      alive.current = false;
    },
    [],
  );

  useEffect(() => {
    if (phase !== "thanks") return;
    const timer = setTimeout(() => done.current(), closeMs);
    return () => clearTimeout(timer);
  }, [phase, closeMs]);

  const send = useCallback(() => {
    if (phase !== "writing") return;
    const problem = feedbackProblem(text);
    if (problem) {
      setError(problem);
      return;
    }
    setError(null);
    setPhase("sending");
    const bucket = lengthBucket(text.trim().length);
    workroom.sendFeedback({ kind, body: text, appVersion: APP_VERSION, platform: platformTag(), screen }).then(
      () => {
        if (!alive.current) return;
        sendCommand({ type: "feedback_sent", lengthBucket: bucket });
        setText("");
        setPhase("thanks");
      },
      (failure: unknown) => {
        if (!alive.current) return;
        setError(failureText(failure));
        setPhase("writing");
      },
    );
  }, [phase, text, kind, screen, workroom, sendCommand]);

  const changeText = useCallback((next: string) => {
    setText(next);
    setError(null);
  }, []);

  return {
    phase,
    kind,
    setKind,
    text,
    setText: changeText,
    error: error ?? (text.length > FEEDBACK_LIMIT ? feedbackProblem(text) : null),
    canSend: phase === "writing" && text.length <= FEEDBACK_LIMIT && text.trim() !== "",
    send,
  };
}
