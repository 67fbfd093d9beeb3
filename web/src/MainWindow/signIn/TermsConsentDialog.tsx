// A new account agrees to the terms before anything else; the dialog cannot
// be dismissed, only accepted or left by signing out.

import { useRef } from "react";
import type { AppCommand } from "../../shared/snapshot";
import { Button } from "../../ui/Button";
import { Dialog } from "../../ui/Dialog";
import { InlineError } from "../../ui/States";
import { useDismissBlock } from "../root/modalGuards";
import { LegalLink } from "./LegalLink";
import { LEGAL_TEXTS as T, PRIVACY_URL, TERMS_URL } from "./legalTexts";
import "./legalDialogs.css";

export function ConsentLine() {
  return (
    <p className="legal-line">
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
  const agree = useRef<HTMLButtonElement>(null);
  return (
    <Dialog
      open
      size="sm"
      title={T.consentTitle}
      initialFocus={agree}
      actions={
        <>
          <Button variant="quiet" disabled={busy} onClick={() => send({ type: "sign_out" })}>
            {T.consentSignOut}
          </Button>
          <Button ref={agree} variant="primary" disabled={busy} onClick={() => send({ type: "consent_accept" })}>
            {busy ? T.consentSaving : T.consentAgree}
          </Button>
        </>
      }
    >
      <ConsentLine />
      {error && <InlineError size="sm">{error}</InlineError>}
    </Dialog>
  );
}
