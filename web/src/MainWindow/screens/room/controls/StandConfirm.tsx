// "Stand up from your desk?": the confirmation every stand-up request opens
// (the menu, the seat shortcut, the quick switcher), listened for while the
// room page is there; a request made just before the page opened waits for it.

import { useEffect, useRef, useState } from "react";
import { onStandConfirmRequest } from "../../../../shared/deskRequests";
import { useSend } from "../../../../shared/snapshotSlice";
import { Button } from "../../../../ui/Button";
import { Dialog } from "../../../../ui/Dialog";
import { forgetAwaySince } from "../../../chat/deskHold";
import { CONTROLS_TEXTS } from "./controlsTexts";

export function StandConfirmDialog() {
  const send = useSend();
  const [open, setOpen] = useState(false);
  const cancel = useRef<HTMLButtonElement>(null);
  useEffect(() => onStandConfirmRequest(() => setOpen(true)), []);
  return (
    <Dialog
      open={open}
      size="sm"
      role="alertdialog"
      title={CONTROLS_TEXTS.standTitle}
      description={CONTROLS_TEXTS.standNote}
      initialFocus={cancel}
      onDismiss={() => setOpen(false)}
      actions={
        <>
          <Button ref={cancel} onClick={() => setOpen(false)}>
            {CONTROLS_TEXTS.cancel}
          </Button>
          <Button
            variant="primary"
            onClick={() => {
              setOpen(false);
              // Standing up gives the desk away: no hold to show afterwards.
              forgetAwaySince();
              send({ type: "stand_up" });
            }}
          >
            {CONTROLS_TEXTS.standButton}
          </Button>
        </>
      }
    />
  );
}
