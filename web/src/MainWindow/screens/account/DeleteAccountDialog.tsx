// Deleting the account: the backend function does the work; then this
// device forgets the session (its errors do not matter any more) and the
// engine signs out. Nothing closes the dialog while it runs.

import { useState } from "react";
import { useSend } from "../../../shared/snapshotSlice";
import { Button } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import { InlineError } from "../../../ui/States";
import { useServices } from "../../root/services";
import { DELETE_TEXTS } from "./accountTexts";

export function DeleteAccountDialog({ roomName, onClose }: { roomName: string | null; onClose: () => void }) {
  const { workroom, backend } = useServices();
  const send = useSend();
  const [deleting, setDeleting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const close = () => {
    if (!deleting) onClose();
  };

  const remove = async () => {
    setDeleting(true);
    setError(null);
    try {
      await workroom.deleteAccount();
    } catch {
      setError(DELETE_TEXTS.failed);
      setDeleting(false);
      return;
    }
    try {
      await backend.signOutLocally();
    } catch {
      // The account is gone; a session this device still holds is worthless.
    }
    send({ type: "sign_out" });
    onClose();
  };

  return (
    <Dialog
      open
      role="alertdialog"
      size="sm"
      title={DELETE_TEXTS.title}
      onDismiss={close}
      actions={
        <>
          <Button variant="quiet" disabled={deleting} onClick={close}>
            {DELETE_TEXTS.cancel}
          </Button>
          <Button variant="danger" disabled={deleting} onClick={() => void remove()}>
            {deleting ? DELETE_TEXTS.deleting : DELETE_TEXTS.delete}
          </Button>
        </>
      }
    >
      <div className="account-delete-body">
        <p>{DELETE_TEXTS.what}</p>
        <p>{roomName ? DELETE_TEXTS.leaveRoom(roomName) : DELETE_TEXTS.final}</p>
        {error && <InlineError size="sm">{error}</InlineError>}
      </div>
    </Dialog>
  );
}
