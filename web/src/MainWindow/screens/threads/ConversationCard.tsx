// The conversation card the room side column shows in place of the chat
// while the room-threads store has a view open: a stuck chat or a status
// conversation, fed from the snapshot and the store.

import { useMemo } from "react";
import { useHiddenAuthors } from "../../../shared/hiddenAuthors";
import { useWakeClock } from "../../../shared/sharedClock";
import type { Buddy, ViewSnapshot } from "../../../shared/snapshot";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import type { RoomThreadsStore, RoomThreadsView } from "../../../shared/threads/roomThreads";
import type { StatusDiscussion, StuckThread, ThreadsApi } from "../../../shared/threads/threadsApi";
import { useRoomThreads } from "../../../shared/threads/useRoomThreads";
import { mentionPeople, type MentionPerson } from "../../chat/mentions";
import { useServices } from "../../root/services";
import { StatusConversation } from "./StatusConversation";
import { StuckChat } from "./StuckChat";

export interface CardInputs {
  api: ThreadsApi;
  store: RoomThreadsStore;
  threads: readonly StuckThread[];
  discussions: readonly StatusDiscussion[];
  buddies: readonly Buddy[];
  meId: string | null;
  seated: boolean;
  hidden: ReadonlySet<string>;
  people: readonly MentionPerson[];
  onIt: ViewSnapshot["onIt"];
  now: number;
}

const cardSlice = (s: ViewSnapshot) => ({
  buddies: s.buddies,
  meId: s.chat.meId ?? s.me?.userId ?? null,
  seated: s.chat.canPost,
  authors: s.chat.authors,
  onIt: s.onIt,
});

function cardKey(view: NonNullable<RoomThreadsView>): string {
  if (view.kind === "status") return `status-${view.userId}-${view.postId ?? ""}`;
  return `stuck-${view.userId}-${typeof view.threadId === "string" ? view.threadId : ""}`;
}

export function ConversationCard({ store }: { store: RoomThreadsStore }) {
  const services = useServices();
  const lists = useRoomThreads(store);
  const slice = useSnapshotSlice(cardSlice);
  const hidden = useHiddenAuthors();
  const now = useWakeClock([]);
  const people = useMemo(() => mentionPeople(slice.authors), [slice.authors]);
  const view = lists.view;
  if (!view) return null;
  const inputs: CardInputs = {
    api: services.threads,
    store,
    threads: lists.threads,
    discussions: lists.discussions,
    buddies: slice.buddies,
    meId: slice.meId,
    seated: slice.seated,
    hidden,
    people,
    onIt: slice.onIt,
    now,
  };
  // A new card for each conversation, so drafts and pages never carry over.
  if (view.kind === "status") return <StatusConversation key={cardKey(view)} view={view} inputs={inputs} />;
  return (
    <StuckChat
      key={cardKey(view)}
      view={{
        userId: view.userId,
        threadId: typeof view.threadId === "string" ? view.threadId : null,
        readOnly: view.readOnly === true,
      }}
      inputs={inputs}
    />
  );
}
