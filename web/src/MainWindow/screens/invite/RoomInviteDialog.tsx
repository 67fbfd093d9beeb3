// "Invite to <room>": makes the room's invite link and code, then offers the
// card with its copy buttons.

import { useCallback, useEffect, useState } from "react";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { Button } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import { systemClipboard, type InviteClipboard } from "../../invites/clipboard";
import { useServices } from "../../root/services";
import { InviteCopyRow } from "./InviteCopyRow";
import { ROOM_INVITE_TEXTS as T } from "./inviteDialogTexts";
import { invitePeopleOf } from "./roomInviteView";
import "./inviteDialogs.css";

export interface RoomInviteDialogProps {
  roomName: string;
  theme: string;
  seatCount: number;
  onClose(): void;
  clipboard?: InviteClipboard;
}

type Share = { phase: "loading" } | { phase: "failed" } | { phase: "ready"; url: string; code: string | null };

export function RoomInviteDialog({ roomName, theme, seatCount, onClose, clipboard }: RoomInviteDialogProps) {
  const { backend } = useServices();
  const people = useSnapshotSlice(invitePeopleOf);
  const [share, setShare] = useState<Share>({ phase: "loading" });
  const [board] = useState(() => clipboard ?? systemClipboard());

  const load = useCallback(() => {
    let live = true;
    setShare({ phase: "loading" });
    backend.shareInvite().then(
      ({ url, code }) => live && setShare({ phase: "ready", url, code }),
      () => live && setShare({ phase: "failed" }),
    );
    return () => {
      live = false;
    };
  }, [backend]);
  const [round, setRound] = useState(0);
  useEffect(() => load(), [load, round]);

  const done = (
    <Button variant="primary" onClick={onClose}>
      {T.done}
    </Button>
  );
  return (
    <Dialog
      open
      title={T.title(roomName)}
      closeLabel={T.close}
      onDismiss={onClose}
      className="room-invite-dialog"
      size="md"
    >
      {share.phase === "loading" && (
        <div className="room-invite-loading" aria-busy="true">
          <Skeleton shape="block" width={320} height={472} />
          <p role="status">{T.making}</p>
        </div>
      )}
      {share.phase === "failed" && (
        <InlineError onRetry={() => setRound((n) => n + 1)} retryLabel={T.tryAgain}>
          {T.failed}
        </InlineError>
      )}
      {share.phase === "ready" && (
        <InviteCopyRow
          url={share.url}
          clipboard={board}
          action={done}
          card={{
            roomName,
            theme,
            inviterName: people.inviterName,
            inviterAvatar: people.inviterAvatar,
            deskCount: seatCount,
            here: people.here,
            people: people.people,
            code: share.code,
          }}
        />
      )}
    </Dialog>
  );
}
