// The room chat with its own data: the desk-hold state from the snapshot,
// and the room's stuck threads and status discussions, read through the
// room-threads store the room page hands it (or one of its own while the
// panel is shown), kept fresh from the snapshot on every render.

import { useEffect, useState } from "react";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { RoomThreadsStore } from "../../../shared/threads/roomThreads";
import { useServices } from "../../root/services";
import { ChatScreen } from "./ChatScreen";
import { useDeskHold } from "./useDeskHold";

const threadsSlice = (s: ViewSnapshot) => ({
  roomId: s.room?.id ?? null,
  roomName: s.room?.name ?? "",
  buddies: s.buddies,
  discussionsRev: s.discussionsRev ?? 0,
});

export interface RoomChatPanelProps {
  /** The room page's store, shared with its thread cards; without one the panel keeps its own. */
  threads?: RoomThreadsStore;
  /** Whether the stuck strip's list is open, when the caller keeps it across tab switches. */
  stuckExpanded?: boolean;
  onStuckExpanded?: (open: boolean) => void;
}

export function RoomChatPanel({ threads: given, stuckExpanded, onStuckExpanded }: RoomChatPanelProps) {
  const services = useServices();
  const { roomId, roomName, buddies, discussionsRev } = useSnapshotSlice(threadsSlice);
  const [own] = useState(() => (given ? null : new RoomThreadsStore(services.threads)));
  useEffect(() => () => own?.dispose(), [own]);
  const threads = given ?? own!;
  // The store refreshes only when the room, a member's status or the discussions revision changed.
  useEffect(() => {
    if (!given) threads.update({ roomId, buddies, discussionsRev });
  });
  const desk = useDeskHold();
  const [openHere, setOpenHere] = useState(false);

  return (
    <ChatScreen
      roomName={roomName}
      desk={desk}
      threads={threads}
      stuckExpanded={stuckExpanded ?? openHere}
      onStuckExpanded={onStuckExpanded ?? setOpenHere}
    />
  );
}
