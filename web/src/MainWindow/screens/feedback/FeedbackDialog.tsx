// The feedback dialog, kept mounted by the frame and opened from anywhere
// with "qm:open-feedback". It cannot be closed while sending; after the
// thanks it closes itself 2 s later.

import { useState } from "react";
import { usePageEvent } from "../../../shared/pageEvents";
import { Button, IconButton } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import { FeedbackFields } from "./FeedbackFields";
import { DIALOG_CLOSE_MS, DIALOG_SCREEN } from "./feedbackRules";
import { FEEDBACK_TEXTS } from "./feedbackTexts";
import { useFeedbackForm } from "./useFeedbackForm";
import "./feedback.css";

/** Listens for the opener and shows the dialog; a fresh form each time it opens. */
export function FeedbackDialogHost() {
  const [opened, setOpened] = useState(0);
  const [open, setOpen] = useState(false);
  usePageEvent("qm:open-feedback", () => {
    setOpened((n) => n + 1);
    setOpen(true);
  });
  if (!open) return null;
  return <FeedbackDialog key={opened} onClose={() => setOpen(false)} />;
}

export function FeedbackDialog({ onClose }: { onClose: () => void }) {
  const form = useFeedbackForm({ screen: DIALOG_SCREEN, closeMs: DIALOG_CLOSE_MS, onDone: onClose });
  const sending = form.phase === "sending";
  const close = () => {
    if (!sending) onClose();
  };
  return (
    <Dialog
      open
      title={FEEDBACK_TEXTS.heading}
      className="feedback-dialog"
      onDismiss={close}
      actions={
        form.phase === "thanks" ? undefined : (
          <>
            <Button variant="quiet" disabled={sending} onClick={close}>
              {FEEDBACK_TEXTS.cancel}
            </Button>
            <Button variant="primary" busy={sending} disabled={!form.canSend && !sending} onClick={form.send}>
              {FEEDBACK_TEXTS.send}
            </Button>
          </>
        )
      }
    >
      <span className="feedback-dialog-close">
        <IconButton label={FEEDBACK_TEXTS.close} icon="close" size="sm" disabled={sending} onClick={close} />
      </span>
      {form.phase === "thanks" ? (
        <p className="feedback-thanks" role="status">
          {FEEDBACK_TEXTS.thanks}
        </p>
      ) : (
        <FeedbackFields form={form} />
      )}
    </Dialog>
  );
}
