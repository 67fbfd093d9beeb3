// "Join room": what a room invite link leads to, and joining it. A full
// room says so and never tries to join.

import { useCallback, useEffect, useState } from "react";
import { Button } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import { joinable, type RoomInvitePreview } from "../../backend/roomInviteRecords";
import { useServices } from "../../root/services";
import { JOIN_TEXTS as T, notJoinableBody } from "./joinTexts";
import "./inviteDialogs.css";

export interface RoomInviteJoinProps {
  token: string;
  /** Switches to the room. */
  onRoom(roomId: string): void;
  onDone(): void;
}

type Load = { phase: "loading" } | { phase: "failed" } | { phase: "ready"; preview: RoomInvitePreview };

function failureMessage(failure: unknown): string | null {
  if (failure && typeof failure === "object") {
    const { code, message } = failure as { code?: unknown; message?: unknown };
    if (code === "invite_not_found") return T.noMatch;
    if (typeof message === "string" && message.trim()) return message;
  }
  return null;
}

export function RoomInviteJoin({ token, onRoom, onDone }: RoomInviteJoinProps) {
  const { backend, pendingInvites } = useServices();
  const [load, setLoad] = useState<Load>({ phase: "loading" });
  const [round, setRound] = useState(0);
  const [joining, setJoining] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const close = useCallback(() => {
    pendingInvites.clear();
    onDone();
  }, [pendingInvites, onDone]);

  useEffect(() => {
    let live = true;
    setLoad({ phase: "loading" });
    backend.previewRoomInvite(token).then(
      (preview) => {
        if (!live) return;
        setLoad({ phase: "ready", preview });
        // Nothing more can come of an invite that leads nowhere, or to a room already joined.
        if (preview.alreadyMember || !joinable(preview)) pendingInvites.clear();
      },
      () => live && setLoad({ phase: "failed" }),
    );
    return () => {
      live = false;
    };
  }, [backend, pendingInvites, token, round]);

  const join = async (roomId: string) => {
    setJoining(true);
    setError(null);
    try {
      const joined = await backend.joinWithCode(token);
      pendingInvites.clear();
      onRoom(joined || roomId);
      onDone();
    } catch (failure) {
      setError(failureMessage(failure) ?? T.joinFailed);
    } finally {
      setJoining(false);
    }
  };

  let title: string = T.title;
  let body: React.ReactNode = null;
  let actions: React.ReactNode = (
    <Button variant="primary" onClick={close}>
      {T.close}
    </Button>
  );
  if (load.phase === "loading") {
    body = (
      <div className="invite-join-loading" aria-busy="true">
        <Skeleton width="60%" />
        <p role="status">{T.checking}</p>
      </div>
    );
    actions = null;
  } else if (load.phase === "failed") {
    body = (
      <InlineError onRetry={() => setRound((n) => n + 1)} retryLabel={T.tryAgain}>
        {T.checkFailed}
      </InlineError>
    );
  } else {
    const p = load.preview;
    if (p.alreadyMember && p.roomId) {
      const roomId = p.roomId;
      title = T.already(p.roomName);
      actions = (
        <>
          <Button variant="quiet" onClick={close}>
            {T.close}
          </Button>
          <Button
            variant="primary"
            onClick={() => {
              onRoom(roomId);
              close();
            }}
          >
            {T.goToRoom}
          </Button>
        </>
      );
    } else if (joinable(p) && p.roomId) {
      const roomId = p.roomId;
      title = T.join(p.roomName);
      body = (
        <>
          {p.inviterName && <p className="invite-join-line">{T.invitedBy(p.inviterName)}</p>}
          {error && <InlineError size="sm">{error}</InlineError>}
        </>
      );
      actions = (
        <>
          <Button variant="quiet" disabled={joining} onClick={close}>
            {T.notNow}
          </Button>
          <Button variant="primary" busy={joining} onClick={() => void join(roomId)}>
            {joining ? T.joining : T.joinButton}
          </Button>
        </>
      );
    } else if (p.status === "ok") {
      title = T.full(p.roomName);
      body = <p className="invite-join-line">{T.everySeat}</p>;
    } else {
      title = T.cannotJoin;
      body = <p className="invite-join-line">{notJoinableBody(p.status)}</p>;
    }
  }

  return (
    <Dialog
      open
      title={title}
      onDismiss={joining ? undefined : close}
      size="sm"
      actions={actions}
      className="invite-join"
    >
      {body}
    </Dialog>
  );
}
