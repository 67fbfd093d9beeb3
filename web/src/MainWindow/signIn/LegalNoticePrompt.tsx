// Signed-in people agree once to changed terms; after that, someone who has
// never answered the chat-review question is asked it.

import { useEffect, useState } from "react";
import { ChatReviewChoiceDialog } from "../settings/ChatReviewChoiceDialog";
import { useCountsAsModal, useDismissBlock } from "../root/modalGuards";
import { LegalLink } from "./LegalLink";
import { useServices } from "../root/services";
import { chatReviewChoiceDue, noticeDue, type LegalStatus } from "./legalStatus";
import { LEGAL_TEXTS as T, LEGAL_VERSION, PRIVACY_URL } from "./legalTexts";
import { Button } from "../../ui/Button";
import { Dialog } from "../../ui/Dialog";
import { InlineError } from "../../ui/States";
import "./legalDialogs.css";

type Showing = "none" | "notice" | "choice";

function next(status: LegalStatus | null): Showing {
  if (noticeDue(status)) return "notice";
  if (chatReviewChoiceDue(status)) return "choice";
  return "none";
}

export function LegalNoticePrompt() {
  const { legal: api } = useServices();
  const [status, setStatus] = useState<LegalStatus | null>(null);
  const [showing, setShowing] = useState<Showing>("none");
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    api.status().then(
      (read) => {
        if (!live) return;
        setStatus(read);
        setShowing(next(read));
      },
      () => {},
    );
    return () => {
      live = false;
    };
  }, [api]);

  const notice = showing === "notice";
  useDismissBlock(notice);
  useCountsAsModal(notice);

  const agree = async () => {
    if (saving) return;
    setSaving(true);
    setError(null);
    try {
      await api.acceptVersion(LEGAL_VERSION);
      const updated = status ? { ...status, legal_version: LEGAL_VERSION } : status;
      setStatus(updated);
      setShowing(chatReviewChoiceDue(updated) ? "choice" : "none");
    } catch {
      setError(T.generic);
    } finally {
      setSaving(false);
    }
  };

  if (showing === "choice") {
    return (
      <ChatReviewChoiceDialog
        api={api}
        onChosen={(on, read) => {
          setStatus(
            read ??
              (status
                ? { ...status, chat_review_consent: on, chat_review_choice_at: new Date().toISOString() }
                : status),
          );
          setShowing("none");
        }}
        onClose={() => setShowing("none")}
      />
    );
  }
  if (!notice) return null;
  return (
    <Dialog
      open
      title={T.noticeTitle}
      actions={
        <>
          <LegalLink href={PRIVACY_URL} label={T.noticeReadName} button="quiet">
            {T.noticeRead}
          </LegalLink>
          <Button variant="primary" disabled={saving} onClick={() => void agree()}>
            {saving ? T.noticeSaving : T.noticeAgree}
          </Button>
        </>
      }
    >
      <ul className="legal-bullets">
        {T.noticeBullets.map((line) => (
          <li key={line}>{line}</li>
        ))}
      </ul>
      {error && <InlineError size="sm">{error}</InlineError>}
    </Dialog>
  );
}
