// The account part of the settings page: the help and legal links, the
// version line with the update control, signing out, and deleting the
// account.

import { useState, type ReactNode } from "react";
import { platformTag } from "../../../shared/bridge";
import { raisePageEvent } from "../../../shared/pageEvents";
import { shell } from "../../../shared/shell";
import { settingsLine } from "../../../shared/update/updateState";
import { updateStore as windowUpdateStore, useUpdateState, type UpdateStore } from "../../../shared/update/updateStore";
import { APP_VERSION, settings } from "../../../platform/settings";
import { Button } from "../../../ui/Button";
import { Card } from "../../../ui/Card";
import { SectionHeader } from "../../../ui/Layout";
import { Spinner } from "../../../ui/Spinner";
import { LinkButton } from "../../../ui/Link";
import { Tooltip } from "../../../ui/Tooltip";
import { PRIVACY_URL, TERMS_URL } from "../../signIn/legalTexts";
import { ACCOUNT_TEXTS, versionLine } from "./accountTexts";
import { DeleteAccountDialog } from "./DeleteAccountDialog";
import "./account.css";

export interface AccountBlockProps {
  roomName: string | null;
  signOutDisabled: boolean;
  onSignOut: () => void;
  /** The window's update store; another only in the gallery and tests. */
  updates?: UpdateStore;
  supportEmail?: string;
  /** The line under the heading: who is signed in. */
  description?: string;
  /** What the settings page shows between the heading and the actions: the sign-in methods. */
  children?: ReactNode;
}

export function AccountBlock({
  roomName,
  signOutDisabled,
  onSignOut,
  updates = windowUpdateStore,
  supportEmail = settings.supportEmail,
  description,
  children,
}: AccountBlockProps) {
  const [deleting, setDeleting] = useState(false);
  const updateState = useUpdateState(updates);
  const update = settingsLine(updateState);
  const ready = updateState.phase === "ready";
  return (
    <section className="account-block" aria-labelledby="account-block-title">
      <div id="account-block-title">
        <SectionHeader title={ACCOUNT_TEXTS.heading} description={description} />
      </div>
      {children}
      <Card>
        <ul className="account-links">
          <li>
            <LinkButton onClick={() => raisePageEvent("qm:open-feedback")}>{ACCOUNT_TEXTS.sendFeedback}</LinkButton>
          </li>
          {supportEmail !== "" && (
            <li>
              <Tooltip label={supportEmail}>
                <LinkButton onClick={() => shell.openExternal(`mailto:${supportEmail}`)}>
                  {ACCOUNT_TEXTS.contactSupport}
                </LinkButton>
              </Tooltip>
              {/* A desktop without a mail program opens nothing: the address stays readable and copyable. */}
              <span className="account-support-address">{ACCOUNT_TEXTS.supportAddress(supportEmail)}</span>
            </li>
          )}
          <li>
            <LinkButton onClick={() => shell.openExternal(PRIVACY_URL)}>{ACCOUNT_TEXTS.privacy}</LinkButton>
          </li>
          <li>
            <LinkButton onClick={() => shell.openExternal(TERMS_URL)}>{ACCOUNT_TEXTS.terms}</LinkButton>
          </li>
        </ul>
        <div className="account-version">
          <p className="account-version-line">{versionLine(platformTag(), APP_VERSION)}</p>
          <div className="account-update" aria-live="polite">
            {update.line && <span className="account-update-line">{update.line}</span>}
            {update.button ? (
              <Button
                size="sm"
                variant={ready ? "primary" : "secondary"}
                onClick={() => (ready ? updates.restart() : void updates.check(true))}
              >
                {update.button}
              </Button>
            ) : (
              update.busy && <Spinner size="sm" />
            )}
          </div>
        </div>
        <div className="account-actions">
          <Tooltip label={ACCOUNT_TEXTS.signOutTip}>
            <Button variant="secondary" disabled={signOutDisabled} onClick={onSignOut}>
              {ACCOUNT_TEXTS.signOut}
            </Button>
          </Tooltip>
          <Button variant="danger" onClick={() => setDeleting(true)}>
            {ACCOUNT_TEXTS.deleteAccount}
          </Button>
        </div>
      </Card>
      {deleting && <DeleteAccountDialog roomName={roomName} onClose={() => setDeleting(false)} />}
    </section>
  );
}
