// A new account agrees to the terms before anything else; the dialog cannot
// be dismissed, only accepted or left by signing out.

import type { AppCommand } from "../../shared/snapshot";
import { useDismissBlock } from "../root/modalGuards";
import { LegalLink } from "./LegalLink";
import { LEGAL_TEXTS as T, PRIVACY_URL, TERMS_URL } from "./legalTexts";

export function ConsentLine() {
  return (
    <p>
      {T.consentLineStart}
      <LegalLink href={TERMS_URL}>{T.terms}</LegalLink>
      {T.consentLineAnd}
      <LegalLink href={PRIVACY_URL}>{T.privacyPolicy}</LegalLink>
      {T.consentLineEnd}
    </p>
  );
}

export function TermsConsentDialog({
  busy,
  error,
  send,
}: {
  busy: boolean;
  error: string | null;
  send: (command: AppCommand) => void;
}) {
  useDismissBlock(true);
  return (
    <div className="modal-backdrop">
      <div className="modal" role="dialog" aria-modal="true" aria-labelledby="consent-title">
        <h2 id="consent-title">{T.consentTitle}</h2>
        <ConsentLine />
        {error && <p role="alert">{error}</p>}
        <div className="modal-actions">
          <button type="button" className="ghost" disabled={busy} onClick={() => send({ type: "sign_out" })}>
            {T.consentSignOut}
          </button>
          <button
            type="button"
            className="primary"
            autoFocus
            disabled={busy}
            onClick={() => send({ type: "consent_accept" })}
          >
            {busy ? T.consentSaving : T.consentAgree}
          </button>
        </div>
      </div>
    </div>
  );
}
