// Asking for permission to review chat. Closing the dialog is not an answer:
// only the two buttons record a choice.

import { useRef, useState } from "react";
import { useDismiss } from "../../shared/dismissStack";
import { useCountsAsModal } from "../root/modalGuards";
import { LEGAL_TEXTS as T } from "../signIn/legalTexts";
import type { LegalApi, LegalStatus } from "../signIn/legalStatus";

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
    <div className="modal-backdrop">
      <div className="modal" role="dialog" aria-modal="true" aria-labelledby="chat-review-title" ref={box}>
        <h2 id="chat-review-title">{T.choiceTitle}</h2>
        <p>{T.choicePurpose}</p>
        <p>{T.choiceTiming}</p>
        <p>{T.choiceNote}</p>
        {error && <p role="alert">{error}</p>}
        <div className="modal-actions">
          <button type="button" className="ghost" disabled={busy} onClick={() => void choose(false)}>
            {T.choiceDecline}
          </button>
          <button type="button" className="primary" disabled={busy} onClick={() => void choose(true)}>
            {T.choiceAllow}
          </button>
        </div>
      </div>
    </div>
  );
}
