// A typed code or pasted token: a friend invite opens its answer, a room
// link token opens the join dialog, and a short room code joins at once.

import { useEffect, useState } from "react";
import { isToken } from "../../invites/inviteLinks";
import { toPersonInviteError } from "../../invites/personInviteError";
import { useServices } from "../../root/services";
import { FriendInviteAnswer } from "./FriendInviteAnswer";
import { ROUTER_TEXTS as T } from "./joinTexts";
import { RoomInviteJoin } from "./RoomInviteJoin";

export type CodeRoute = "friend" | "roomLink" | "roomCode" | "none";

export function codeRoute(kind: "room" | "person" | null, value: string): CodeRoute {
  if (kind === "person") return "friend";
  if (kind === "room") return isToken(value) ? "roomLink" : "roomCode";
  return "none";
}

export interface InviteCodeRouterProps {
  value: string;
  onRoom(roomId: string): void;
  showToast(text: string): void;
  onDone(): void;
}

export function InviteCodeRouter({ value, onRoom, showToast, onDone }: InviteCodeRouterProps) {
  const { invites, backend, pendingInvites } = useServices();
  const [route, setRoute] = useState<CodeRoute | null>(null);

  useEffect(() => {
    let live = true;
    const finish = (toast: string | null) => {
      pendingInvites.clear();
      if (toast) showToast(toast);
      onDone();
    };
    invites.resolve(value).then(
      async (kind) => {
        if (!live) return;
        const next = codeRoute(kind, value);
        if (next === "none") return finish(T.noMatch);
        if (next !== "roomCode") return setRoute(next);
        try {
          onRoom(await backend.joinWithCode(value));
          finish(null);
        } catch (failure) {
          const message = failure instanceof Error && failure.message ? failure.message : T.joinFailed;
          finish(message);
        }
      },
      (failure: unknown) => {
        if (!live) return;
        const error = toPersonInviteError(failure);
        finish(error.code === "unknown" ? T.checkFailed : error.message);
      },
    );
    return () => {
      live = false;
    };
    // One classification per value.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [value]);

  if (route === "friend")
    return <FriendInviteAnswer token={value} source="code" onDone={onDone} onRoom={onRoom} showToast={showToast} />;
  if (route === "roomLink") return <RoomInviteJoin token={value} onRoom={onRoom} onDone={onDone} />;
  return null;
}
