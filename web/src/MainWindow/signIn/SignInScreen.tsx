// The sign-in screen: the two identity providers through the system browser,
// or an e-mail code in two steps. The e-mail calls go straight to the facade
// and the engine; their success shows up as a session change in the snapshot.

import { useState, type FormEvent } from "react";
import { plainErrorText } from "../../shared/backendErrors";
import type { OAuthProvider } from "../../shared/snapshot";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { TextField } from "../../ui/Field";
import { Divider } from "../../ui/Layout";
import { Spinner } from "../../ui/Spinner";
import { InlineError } from "../../ui/States";
import { AppMark } from "../../shared/AppMark";
import { HaveInviteBox } from "../invites/HaveInviteBox";
import { LegalLink } from "./LegalLink";
import { LEGAL_TEXTS, PRIVACY_URL, TERMS_URL } from "./legalTexts";
import { canSendCode, canVerifyCode, CODE_LENGTH } from "./signInRules";
import "./signIn.css";

export const SIGN_IN_SCREEN_TEXTS = {
  heading: "Rarederuza",
  lead: "Sign in, or create your account.",
  apple: "Continue with Apple",
  google: "Continue with Google",
  waiting: "Waiting for your browser...",
  cancel: "Cancel",
  or: "or",
  email: "Email",
  sendCode: "Send code",
  code: "6-digit code",
  signIn: "Sign in",
} as const;

export interface SignInHandlers {
  mock: boolean;
  pendingProvider: OAuthProvider | null;
  error: string | null;
  onOAuth: (provider: OAuthProvider) => void;
  onCancelOAuth: () => void;
  sendCode: (email: string) => Promise<void>;
  verifyCode: (email: string, code: string) => Promise<void>;
}

export function SignInForm({
  mock,
  pendingProvider,
  error,
  onOAuth,
  onCancelOAuth,
  sendCode,
  verifyCode,
}: SignInHandlers) {
  const T = SIGN_IN_SCREEN_TEXTS;
  const [email, setEmail] = useState("");
  const [code, setCode] = useState("");
  const [codeSent, setCodeSent] = useState(false);
  const [busy, setBusy] = useState(false);
  const [formError, setFormError] = useState<string | null>(null);

  const run = async (work: () => Promise<void>) => {
    setBusy(true);
    setFormError(null);
    try {
      await work();
    } catch (failure) {
      setFormError(plainErrorText(failure));
    } finally {
      setBusy(false);
    }
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!codeSent) {
      if (!canSendCode(email, busy)) return;
      void run(async () => {
        await sendCode(email.trim());
        setCodeSent(true);
      });
    } else {
      if (!canVerifyCode(code, busy)) return;
      void run(() => verifyCode(email.trim(), code.trim()));
    }
  };

  return (
    <div className="sign-in-form">
      {!mock && (
        <>
          <div className="sign-in-providers">
            <Button block disabled={pendingProvider !== null} onClick={() => onOAuth("apple")}>
              {T.apple}
            </Button>
            <Button block disabled={pendingProvider !== null} onClick={() => onOAuth("google")}>
              {T.google}
            </Button>
          </div>
          {pendingProvider !== null && (
            <div className="sign-in-waiting" role="status">
              <Spinner size="sm" />
              <span className="sign-in-waiting-text">{T.waiting}</span>
              <Button size="sm" variant="quiet" onClick={onCancelOAuth}>
                {T.cancel}
              </Button>
            </div>
          )}
          {error && <InlineError size="sm">{error}</InlineError>}
          <Divider label={T.or} />
        </>
      )}
      <form className="sign-in-email" onSubmit={submit}>
        <TextField
          label={T.email}
          type="email"
          autoComplete="email"
          value={email}
          readOnly={codeSent}
          onChange={(e) => setEmail(e.target.value)}
        />
        {codeSent && (
          <TextField
            label={T.code}
            type="text"
            inputMode="numeric"
            autoComplete="one-time-code"
            maxLength={CODE_LENGTH}
            value={code}
            onChange={(e) => setCode(e.target.value)}
            className="sign-in-code"
          />
        )}
        {/* Busy, the button keeps its place and shows the call running. */}
        {!codeSent ? (
          <Button type="submit" variant="primary" block busy={busy} disabled={!busy && !canSendCode(email, busy)}>
            {T.sendCode}
          </Button>
        ) : (
          <Button type="submit" variant="primary" block busy={busy} disabled={!busy && !canVerifyCode(code, busy)}>
            {T.signIn}
          </Button>
        )}
        {formError && <InlineError size="sm">{formError}</InlineError>}
      </form>
      <p className="sign-in-legal">
        <LegalLink href={TERMS_URL}>{LEGAL_TEXTS.terms}</LegalLink>
        <span aria-hidden="true">{" · "}</span>
        <LegalLink href={PRIVACY_URL}>{LEGAL_TEXTS.privacyPolicy}</LegalLink>
      </p>
    </div>
  );
}

export function SignInScreen(props: SignInHandlers & { embedded?: boolean }) {
  if (props.embedded) return <SignInForm {...props} />;
  return (
    <main className="sign-in">
      <div className="sign-in-column">
        <Card className="sign-in-card">
          <header className="sign-in-header">
            <AppMark className="sign-in-mark" size={40} />
            <h1 className="sign-in-wordmark">{SIGN_IN_SCREEN_TEXTS.heading}</h1>
            <p className="sign-in-lead">{SIGN_IN_SCREEN_TEXTS.lead}</p>
          </header>
          <SignInForm {...props} />
        </Card>
        <HaveInviteBox />
      </div>
    </main>
  );
}
