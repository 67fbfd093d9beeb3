// "Invite to my room": the user's rooms, one button each, loaded on the
// first opening. One invitation goes out at a time; a sent one stays marked.

import { useCallback, useEffect, useState } from "react";
import { BackendError, GENERIC_ERROR_TEXT, plainErrorText } from "../../../shared/backendErrors";
import { Button } from "../../../ui/Button";
import { INVITE_NOT_OPEN } from "../../backend/roomInfoFacade";
import { InlineError } from "../../../ui/States";
import { bumpPeopleVersion } from "../../people/personSheet";
import { useServices } from "../../root/services";
import { CARD_TEXTS } from "./personCardTexts";

interface MyRoom {
  roomId: string;
  name: string;
}

/** The words of a failed invitation. */
export function inviteErrorText(failure: unknown): string {
  if (failure instanceof BackendError) {
    if (failure.code === "invite_expired" || failure.code === "invite_not_found") return INVITE_NOT_OPEN;
    if (failure.code === "rate_limited") return CARD_TEXTS.inviteRateLimited;
    if (failure.code === "crew_limit") return CARD_TEXTS.crewLimit;
    if (failure.code === "unknown") return GENERIC_ERROR_TEXT;
  }
  return plainErrorText(failure);
}

/** One entry per room id, in the order the backend lists them. */
export function distinctRooms(rows: readonly { roomId: string | null; name: string | null }[]): MyRoom[] {
  const seen = new Set<string>();
  return rows.flatMap((r) => {
    if (!r.roomId || seen.has(r.roomId)) return [];
    seen.add(r.roomId);
    return [{ roomId: r.roomId, name: r.name ?? "" }];
  });
}

export function InviteRooms({ userId, name, hidden }: { userId: string; name: string; hidden: boolean }) {
  const { backend } = useServices();
  const [rooms, setRooms] = useState<MyRoom[] | "loading" | "failed">("loading");
  const [sending, setSending] = useState<string | null>(null);
  const [sent, setSent] = useState<ReadonlySet<string>>(new Set());
  const [errors, setErrors] = useState<Readonly<Record<string, string>>>({});

  const load = useCallback(() => {
    setRooms("loading");
    backend.listMyRooms().then(
      (rows) => setRooms(distinctRooms(rows)),
      () => setRooms("failed"),
    );
  }, [backend]);
  useEffect(load, [load]);

  const invite = async (room: MyRoom) => {
    if (sending) return;
    setSending(room.roomId);
    setErrors(({ [room.roomId]: _gone, ...rest }) => rest);
    try {
      await backend.inviteKnownUser(room.roomId, userId);
      setSent((s) => new Set([...s, room.roomId]));
      bumpPeopleVersion();
    } catch (failure) {
      setErrors((e) => ({ ...e, [room.roomId]: inviteErrorText(failure) }));
    } finally {
      setSending(null);
    }
  };

  return (
    <div role="group" aria-label={CARD_TEXTS.inviteGroup(name)} className="person-card-invite" hidden={hidden}>
      {rooms === "loading" && <p className="person-card-hint">{CARD_TEXTS.loading}</p>}
      {rooms === "failed" && (
        <InlineError size="sm" onRetry={load}>
          {CARD_TEXTS.roomsFailed}
        </InlineError>
      )}
      {Array.isArray(rooms) && rooms.length === 0 && <p className="person-card-hint">{CARD_TEXTS.noRooms}</p>}
      {Array.isArray(rooms) &&
        rooms.map((room) => {
          const done = sent.has(room.roomId);
          return (
            <div key={room.roomId} className="person-card-invite-room">
              <Button
                size="sm"
                aria-label={done ? undefined : CARD_TEXTS.inviteTo(name, room.name)}
                disabled={done || sending !== null}
                onClick={() => void invite(room)}
              >
                {sending === room.roomId ? CARD_TEXTS.sending : done ? CARD_TEXTS.invitedTo(room.name) : room.name}
              </Button>
              {errors[room.roomId] && (
                <InlineError size="sm" onRetry={() => void invite(room)}>
                  {errors[room.roomId]}
                </InlineError>
              )}
            </div>
          );
        })}
      {sent.size > 0 && (
        <p role="status" className="person-card-hint">
          {CARD_TEXTS.inviteSent(name)}
        </p>
      )}
    </div>
  );
}
