// The invite dialogs as the signed-in frame's dialog slots take them: the
// frame hands the room and its counts, these hand them on.

import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import type { FriendInviteDialogProps, InviteChooserProps, RoomInviteDialogProps } from "../../frame/frameControls";
import { FriendInviteDialog } from "./FriendInviteDialog";
import { InviteChooser } from "./InviteChooser";
import { RoomInviteDialog } from "./RoomInviteDialog";

export function ChooserSlot({ roomName, here, desksOpen, onClose, onFriend, onRoom }: InviteChooserProps) {
  return (
    <InviteChooser
      roomName={roomName}
      here={here}
      desksOpen={desksOpen}
      onClose={onClose}
      onFriend={onFriend}
      onRoom={onRoom}
    />
  );
}

export function RoomInviteSlot({ roomName, theme, seatCount, onClose }: RoomInviteDialogProps) {
  return <RoomInviteDialog roomName={roomName} theme={theme} seatCount={seatCount} onClose={onClose} />;
}

export function FriendInviteSlot({ frame, roomName, onClose }: FriendInviteDialogProps) {
  const roomId = useSnapshotSlice((s) => s.room?.id ?? null);
  return (
    <FriendInviteDialog
      roomId={roomId}
      roomName={roomName}
      onClose={onClose}
      onWholeRoom={() => frame.openInvite("room")}
      showToast={frame.showToast}
    />
  );
}
