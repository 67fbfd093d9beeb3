// Asking for permission to review chat. Closing the dialog is not an answer:
// only the two buttons record a choice.

import { useRef, useState } from "react";
import { useDismiss } from "../../shared/dismissStack";
import { useCountsAsModal } from "../root/modalGuards";
import { LEGAL_TEXTS as T } from "../signIn/legalTexts";
import type { LegalApi, LegalStatus } from "../signIn/legalStatus";
import { Button } from "../../ui/Button";
import { Dialog } from "../../ui/Dialog";
import { InlineError } from "../../ui/States";
import "../signIn/legalDialogs.css";

export interface ChatReviewChoiceDialogProps {
  api: Pick<LegalApi, "setChatReviewConsent">;
  /** The answer the backend kept (null when it sent none back). */
  onChosen: (on: boolean, status: LegalStatus | null) => void;
  onClose: () => void;
}

export function ChatReviewChoiceDialog({ api, onChosen, onClose }: ChatReviewChoiceDialogProps) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const box = useRef<HTMLDivElement>(null);
  useCountsAsModal(true);
  useDismiss(
    true,
    () => {
      if (!busy) onClose();
    },
    { within: [box] },
  );

  const choose = async (on: boolean) => {
    if (busy) return;
    setBusy(true);
    setError(null);
    try {
      const status = await api.setChatReviewConsent(on);
      onChosen(status?.chat_review_consent ?? on, status);
    } catch {
      setError(T.generic);
      setBusy(false);
    }
  };

  return (
    <Dialog
      open
      title={T.choiceTitle}
      contentRef={box}
      actions={
        <>
          <Button variant="secondary" disabled={busy} onClick={() => void choose(false)}>
            {T.choiceDecline}
          </Button>
          <Button variant="primary" disabled={busy} onClick={() => void choose(true)}>
            {T.choiceAllow}
          </Button>
        </>
      }
    >
      <p className="legal-line">{T.choicePurpose}</p>
      <p className="legal-line">{T.choiceTiming}</p>
      <p className="legal-note">{T.choiceNote}</p>
      {error && <InlineError size="sm">{error}</InlineError>}
    </Dialog>
  );
}
