// The sign-in screen: the two identity providers through the system browser,
// or an e-mail code in two steps. The e-mail calls go straight to the facade
// and the engine; their success shows up as a session change in the snapshot.

import { useState, type FormEvent } from "react";
import { plainErrorText } from "../../shared/backendErrors";
import type { OAuthProvider } from "../../shared/snapshot";
import { HaveInviteBox } from "../invites/HaveInviteBox";
import { LegalLink } from "./LegalLink";
import { LEGAL_TEXTS, PRIVACY_URL, TERMS_URL } from "./legalTexts";
import { canSendCode, canVerifyCode, CODE_LENGTH } from "./signInRules";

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
          <div className="providers">
            <button type="button" disabled={pendingProvider !== null} onClick={() => onOAuth("apple")}>
              {T.apple}
            </button>
            <button type="button" disabled={pendingProvider !== null} onClick={() => onOAuth("google")}>
              {T.google}
            </button>
          </div>
          {pendingProvider !== null && (
            <div className="oauth-waiting" role="status">
              <span>{T.waiting}</span>
              <button type="button" className="ghost" onClick={onCancelOAuth}>
                {T.cancel}
              </button>
            </div>
          )}
          {error && <p role="alert">{error}</p>}
          <div className="divider">{T.or}</div>
        </>
      )}
      <form onSubmit={submit}>
        <label>
          {T.email}
          <input
            type="email"
            autoComplete="email"
            value={email}
            readOnly={codeSent}
            onChange={(e) => setEmail(e.target.value)}
          />
        </label>
        {codeSent && (
          <label>
            {T.code}
            <input
              type="text"
              inputMode="numeric"
              autoComplete="one-time-code"
              maxLength={CODE_LENGTH}
              value={code}
              onChange={(e) => setCode(e.target.value)}
            />
          </label>
        )}
        {!codeSent ? (
          <button type="submit" className="primary" disabled={!canSendCode(email, busy)}>
            {T.sendCode}
          </button>
        ) : (
          <button type="submit" className="primary" disabled={!canVerifyCode(code, busy)}>
            {T.signIn}
          </button>
        )}
        {formError && <p role="alert">{formError}</p>}
      </form>
      <p className="hint">
        <LegalLink href={TERMS_URL}>{LEGAL_TEXTS.terms}</LegalLink>
        {" · "}
        <LegalLink href={PRIVACY_URL}>{LEGAL_TEXTS.privacyPolicy}</LegalLink>
      </p>
    </div>
  );
}

export function SignInScreen(props: SignInHandlers & { embedded?: boolean }) {
  if (props.embedded) return <SignInForm {...props} />;
  return (
    <main className="sign-in">
      <h1>{SIGN_IN_SCREEN_TEXTS.heading}</h1>
      <p>{SIGN_IN_SCREEN_TEXTS.lead}</p>
      <SignInForm {...props} />
      <HaveInviteBox />
    </main>
  );
}
