// The account section: who is signed in, the sign-in methods linked to the
// account (Apple, Google, an e-mail address), and the account actions.

import { useEffect, useState, type FormEvent } from "react";
import type { AccountInfo, IdentityKind, ViewSnapshot } from "../../../shared/snapshot";
import { useSend, useSnapshotSlice } from "../../../shared/snapshotSlice";
import { settings } from "../../../platform/settings";
import { Button } from "../../../ui/Button";
import { Card } from "../../../ui/Card";
import { TextField } from "../../../ui/Field";
import { SectionHeader } from "../../../ui/Layout";
import { LinkButton } from "../../../ui/Link";
import { AccountBlock } from "../account/AccountBlock";
import { SIGN_IN_TEXTS as T } from "./settingsTexts";
import { accountLine } from "./settingsView";

interface AccountSlice {
  account: AccountInfo;
  busy: boolean;
  error: string | null;
  roomName: string | null;
}

const selectAccount = (s: ViewSnapshot): AccountSlice => ({
  account: s.account,
  busy: s.busy,
  error: s.error,
  roomName: s.room?.name ?? null,
});

const PROVIDERS: ReadonlyArray<{ kind: Exclude<IdentityKind, "email">; label: string }> = [
  { kind: "apple", label: T.apple },
  { kind: "google", label: T.google },
];

export function AccountSection({ relayDomain = settings.privateRelayDomain }: { relayDomain?: string }) {
  const { account, busy, error, roomName } = useSnapshotSlice(selectAccount);
  const send = useSend();
  const [email, setEmail] = useState("");
  const [added, setAdded] = useState(false);
  const emailLinked = account.identities.includes("email");
  const pending = account.pendingEmail;

  useEffect(() => {
    send({ type: "refresh_identities" });
  }, [send]);

  // A confirmation link is opened elsewhere (the mail program, a phone): look again when the user comes back.
  useEffect(() => {
    if (!pending || emailLinked) return;
    const again = () => send({ type: "refresh_identities" });
    window.addEventListener("focus", again);
    return () => window.removeEventListener("focus", again);
  }, [pending, emailLinked, send]);

  const addEmail = (event: FormEvent) => {
    event.preventDefault();
    const trimmed = email.trim();
    if (trimmed === "") return;
    send({ type: "add_email", email: trimmed });
    setAdded(true);
  };

  return (
    <AccountBlock
      roomName={roomName}
      signOutDisabled={busy}
      onSignOut={() => send({ type: "sign_out" })}
      description={accountLine(account.email, relayDomain)}
    >
      <Card className="settings-card settings-methods-card">
        <SectionHeader level={3} title={T.heading} description={T.intro} />
        <ul className="settings-methods">
          {PROVIDERS.map((p) => (
            <li key={p.kind} className="settings-method">
              <span className="settings-method-name">{p.label}</span>
              {account.identities.includes(p.kind) ? (
                <span className="settings-linked">{T.linked}</span>
              ) : (
                <Button size="sm" disabled={busy} onClick={() => send({ type: "link_identity", provider: p.kind })}>
                  {T.link}
                </Button>
              )}
            </li>
          ))}
          <li className="settings-method settings-method--email">
            <span className="settings-method-name">{T.email}</span>
            {emailLinked ? (
              <span className="settings-linked">{T.linked}</span>
            ) : pending ? (
              <span className="settings-pending">
                {T.waiting(pending)}
                <LinkButton disabled={busy} onClick={() => send({ type: "add_email", email: pending })}>
                  {T.resend}
                </LinkButton>
              </span>
            ) : (
              <form className="settings-email-form" onSubmit={addEmail}>
                <TextField
                  label={T.emailLabel}
                  type="email"
                  placeholder={T.emailPlaceholder}
                  value={email}
                  onChange={(event) => setEmail(event.target.value)}
                />
                <Button type="submit" size="sm" disabled={email.trim() === "" || busy}>
                  {T.addEmail}
                </Button>
              </form>
            )}
          </li>
        </ul>
        {/* A refused address is no invitation to check the inbox; the engine's error says why. */}
        {added && !(error && !busy) && !pending && !emailLinked && <p className="settings-note">{T.checkInbox}</p>}
      </Card>
    </AccountBlock>
  );
}
