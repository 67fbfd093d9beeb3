// The frame's pending "invite", "friend" and "code" links, each as its dialog.

import type { LinkDialogProps } from "../../frame/frameControls";
import { FriendInviteAnswer } from "./FriendInviteAnswer";
import { InviteCodeRouter } from "./InviteCodeRouter";
import { RoomInviteJoin } from "./RoomInviteJoin";

const text = (v: unknown) => (typeof v === "string" ? v : "");

export function InviteLinkDialogs({ frame, link, onDone }: LinkDialogProps) {
  const onRoom = (roomId: string) => frame.switchRoom(roomId);
  switch (link.kind) {
    case "friend":
      return (
        <FriendInviteAnswer
          key={text(link.token)}
          token={text(link.token)}
          source="link"
          onDone={onDone}
          onRoom={onRoom}
          showToast={frame.showToast}
        />
      );
    case "invite":
      return <RoomInviteJoin key={text(link.token)} token={text(link.token)} onRoom={onRoom} onDone={onDone} />;
    case "code":
      return (
        <InviteCodeRouter
          key={text(link.value)}
          value={text(link.value)}
          onRoom={onRoom}
          showToast={frame.showToast}
          onDone={onDone}
        />
      );
    default:
      return null;
  }
}
