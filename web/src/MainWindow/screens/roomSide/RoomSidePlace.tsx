// The side column as the room place mounts it: the room's people with the
// user as "You", the chat panel, or the open conversation card in its place,
// sharing one room-threads store.

import { useEffect, useState } from "react";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { useWakeClock } from "../../../shared/sharedClock";
import { RoomThreadsStore } from "../../../shared/threads/roomThreads";
import { useRoomThreads } from "../../../shared/threads/useRoomThreads";
import { useServices } from "../../root/services";
import { RoomChatPanel } from "../chat/RoomChatPanel";
import { ConversationCard } from "../threads/ConversationCard";
import { SideColumn, type SideTab } from "./SideColumn";
import type { SidePerson } from "./sidePeople";
import { SIDE_TEXTS } from "./sideTexts";

const sideSlice = (s: ViewSnapshot) => ({
  roomId: s.room?.id ?? null,
  buddies: s.buddies,
  discussionsRev: s.discussionsRev ?? 0,
  lines: s.chat.items,
  authors: s.chat.authors,
  unread: s.chat.unread,
});

export function RoomSidePlace({ focusPerson = null }: { focusPerson?: string | null }) {
  const services = useServices();
  const { roomId, buddies, discussionsRev, lines, authors, unread } = useSnapshotSlice(sideSlice);
  const [threads] = useState(() => new RoomThreadsStore(services.threads));
  useEffect(() => () => threads.dispose(), [threads]);
  useEffect(() => {
    threads.update({ roomId, buddies, discussionsRev });
  });
  const { view } = useRoomThreads(threads);
  const [tab, setTab] = useState<SideTab>("chat");
  const now = useWakeClock([]);

  const people: SidePerson[] = buddies.map((b) => ({
    userId: b.userId,
    name: b.isMe ? SIDE_TEXTS.you : b.name,
    profession: b.profession,
    isMe: b.isMe,
    avatarId: b.avatarId,
    look: b.look,
  }));

  return (
    <SideColumn
      tab={tab}
      onTab={setTab}
      people={people}
      now={now}
      chatUnread={unread}
      chat={view ? <ConversationCard store={threads} /> : <RoomChatPanel threads={threads} />}
      focusPerson={focusPerson}
      roomId={roomId}
      chatLines={lines}
      authorName={(id) => authors[id]?.name ?? null}
      today={services.today}
      openStuck={(userId) => {
        setTab("chat");
        threads.openStuck(userId);
      }}
    />
  );
}
