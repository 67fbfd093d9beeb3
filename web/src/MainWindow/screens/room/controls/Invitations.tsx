// The card of invitations to other rooms: each can be joined or put off,
// one answer at a time. A failed answer says why and the list reads again.

import { useCallback, useEffect, useState } from "react";
import { useSend } from "../../../../shared/snapshotSlice";
import { Button } from "../../../../ui/Button";
import { Card } from "../../../../ui/Card";
import type { RoomInvite } from "../../../backend/peopleRecords";
import { useServices } from "../../../root/services";
import { CONTROLS_TEXTS } from "./controlsTexts";
import { invitationErrorText, invitationRowTexts } from "./invitationRules";

interface Answering {
  inviteId: string;
  accept: boolean;
}

export function InvitationsCard() {
  const { backend } = useServices();
  const send = useSend();
  const [invites, setInvites] = useState<RoomInvite[]>([]);
  const [answering, setAnswering] = useState<Answering | null>(null);
  const [failed, setFailed] = useState<{ inviteId: string; text: string; accept: boolean } | null>(null);

  const load = useCallback(
    () =>
      backend.myRoomInvites().then(
        (list) => setInvites(list),
        () => {},
      ),
    [backend],
  );
  useEffect(() => void load(), [load]);

  const answer = async (invite: RoomInvite, accept: boolean) => {
    if (answering) return;
    setAnswering({ inviteId: invite.inviteId, accept });
    setFailed(null);
    try {
      const roomId = await backend.respondRoomInvite(invite.inviteId, accept);
      setInvites((list) => list.filter((i) => i.inviteId !== invite.inviteId));
      if (accept && roomId) send({ type: "switch_room", roomId });
    } catch (error) {
      setFailed({ inviteId: invite.inviteId, text: invitationErrorText(error), accept });
      void load();
    } finally {
      setAnswering(null);
    }
  };

  // A failed row stays in sight with its error even once the reread has dropped it.
  const failedGone = failed && !invites.some((i) => i.inviteId === failed.inviteId);
  if (invites.length === 0 && !failedGone) return null;
  return (
    <Card className="room-invitations">
      <h2 className="room-invitations-title">{CONTROLS_TEXTS.invitations}</h2>
      <ul className="room-invitations-list">
        {invites.map((invite) => {
          const texts = invitationRowTexts(invite);
          const busy = answering?.inviteId === invite.inviteId;
          const error = failed?.inviteId === invite.inviteId ? failed : null;
          return (
            <li key={invite.inviteId} className="room-invitation" title={texts.title}>
              <span className="room-invitation-text">
                <strong>{texts.room}</strong>
                {texts.by}
              </span>
              {error && (
                <span className="room-invitation-error" role="alert">
                  {error.text}
                </span>
              )}
              <span className="room-invitation-actions">
                {busy ? (
                  <span className="room-invitation-busy" role="status">
                    {CONTROLS_TEXTS.joining}
                  </span>
                ) : error ? (
                  <Button size="sm" disabled={answering !== null} onClick={() => void answer(invite, error.accept)}>
                    {CONTROLS_TEXTS.tryAgain}
                  </Button>
                ) : (
                  <>
                    <Button
                      size="sm"
                      variant="quiet"
                      disabled={answering !== null}
                      onClick={() => void answer(invite, false)}
                    >
                      {CONTROLS_TEXTS.notNow}
                    </Button>
                    <Button
                      size="sm"
                      variant="primary"
                      disabled={answering !== null}
                      onClick={() => void answer(invite, true)}
                    >
                      {CONTROLS_TEXTS.join}
                    </Button>
                  </>
                )}
              </span>
            </li>
          );
        })}
        {failedGone && (
          <li className="room-invitation is-gone">
            <span className="room-invitation-error" role="alert">
              {failed.text}
            </span>
          </li>
        )}
      </ul>
    </Card>
  );
}
