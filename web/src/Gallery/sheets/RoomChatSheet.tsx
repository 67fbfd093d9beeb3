// The room chat panel in each of its states, with fixture lines, status
// posts and desk states. Gallery builds have no backend: the panel reads a
// fixed snapshot and its room-threads store holds fixture lists.

import type { ReactNode } from "react";
import type { DeskHold } from "../../MainWindow/chat/deskHold";
import type { AppServices } from "../../MainWindow/root/appServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import { ChatScreen } from "../../MainWindow/screens/chat/ChatScreen";
import { DEFAULT_SNAPSHOT, type ChatLine, type ChatState, type ViewSnapshot } from "../../shared/snapshot";
import { RoomThreadsStore } from "../../shared/threads/roomThreads";
import type { StatusDiscussion, ThreadsApi } from "../../shared/threads/threadsApi";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";

const NOW = Date.now();
const ago = (minutes: number) => new Date(NOW - minutes * 60_000).toISOString();

const AUTHORS: ChatState["authors"] = {
  me: { name: "Dana", avatarId: 4, look: null, seat: 1 },
  maya: { name: "Maya Chen", avatarId: 2, look: null, seat: 2 },
  leo: { name: "Leo", avatarId: 10, look: null, seat: 3 },
};

let lineNo = 0;
const line = (authorId: string | null, minutes: number, body: string, patch: Partial<ChatLine> = {}): ChatLine => ({
  id: `g-line-${++lineNo}`,
  roomId: "g-room",
  authorId,
  kind: "chat",
  systemEvent: null,
  body,
  createdAt: ago(minutes),
  status: "sent",
  ...patch,
});
const status = (id: string, authorId: string, minutes: number, event: "need_hand" | "celebrating", body: string) =>
  line(authorId, minutes, body, { id, kind: "system", systemEvent: event });

const CONVERSATION: ChatLine[] = [
  line("maya", 42, "Morning! Today I'm working on the onboarding copy."),
  line("maya", 41, "Anyone around later for a quick look?"),
  line("me", 30, "I am, after lunch. @Maya Chen ping me"),
  line("leo", 25, "@Dana can you send me the colour notes?"),
  status("g-stuck", "leo", 20, "need_hand", "The build fails on the tray icon"),
  status("g-party", "maya", 8, "celebrating", "Shipped the copy!"),
  line("me", 1, "Here they are", { status: "sending" }),
  line("me", 0, "And the second file", { status: "failed" }),
];

const post = (
  postId: string,
  authorId: string,
  event: "need_hand" | "celebrating",
  minutes: number,
  patch: Partial<StatusDiscussion> = {},
): StatusDiscussion => ({
  postId,
  roomId: "g-room",
  authorId,
  body: "",
  createdAt: ago(minutes),
  systemEvent: event,
  threadId: null,
  replyCount: 0,
  unreadCount: 0,
  lastReplyAt: null,
  closed: false,
  cheerNames: [],
  cheeredByMe: false,
  ...patch,
});

const DISCUSSIONS = [
  post("g-stuck", "leo", "need_hand", 20),
  post("g-party", "maya", "celebrating", 8, { cheerNames: ["Leo"] }),
];
const MANY_STUCK = [...DISCUSSIONS, post("g-stuck-2", "maya", "need_hand", 5, { replyCount: 2 })];

const quiet: ThreadsApi = new Proxy({} as ThreadsApi, {
  get: () => () => new Promise(() => {}),
});

function storeWith(discussions: StatusDiscussion[]): RoomThreadsStore {
  const store = new RoomThreadsStore(quiet);
  store.discussions = discussions;
  return store;
}

function services(chat: Partial<ChatState>, snapshot: Partial<ViewSnapshot>): AppServices {
  const view: ViewSnapshot = {
    ...DEFAULT_SNAPSHOT,
    auth: "signed_in",
    busy: false,
    ...snapshot,
    chat: {
      ...DEFAULT_SNAPSHOT.chat,
      roomId: "g-room",
      status: "ready",
      canPost: true,
      meId: "me",
      authors: AUTHORS,
      ...chat,
    },
  };
  return {
    snapshots: { current: () => view, subscribe: () => () => {}, send: () => {} },
    threads: quiet,
    backend: new Proxy({}, { get: () => () => new Promise(() => {}) }),
  } as unknown as AppServices;
}

function Panel({
  chat = {},
  snapshot = {},
  desk = { kind: "none" },
  discussions = [],
  expanded = false,
}: {
  chat?: Partial<ChatState>;
  snapshot?: Partial<ViewSnapshot>;
  desk?: DeskHold;
  discussions?: StatusDiscussion[];
  expanded?: boolean;
}) {
  return (
    <ServicesProvider services={services(chat, snapshot)}>
      <div className="gallery-chat-frame">
        <ChatScreen
          roomName="Studio"
          desk={desk}
          threads={storeWith(discussions)}
          stuckExpanded={expanded}
          onStuckExpanded={() => {}}
        />
      </div>
    </ServicesProvider>
  );
}

const framed = (label: string, panel: ReactNode) => <Specimen label={label}>{panel}</Specimen>;

export function RoomChatSheet() {
  return (
    <Sheet
      id="room-chat"
      title="Room chat"
      intro="The room's chat panel: the stuck strip, the lines with their status rows, and the text box or the desk's notice."
    >
      <Group title="Stages">
        <Specimens>
          {framed("Loading", <Panel chat={{ status: "loading" }} />)}
          {framed("Empty, seated: starters", <Panel />)}
          {framed("Empty, not seated", <Panel chat={{ canPost: false }} />)}
          {framed("Error, with Try again", <Panel chat={{ status: "error" }} />)}
        </Specimens>
      </Group>
      <Group title="Conversation">
        <Specimens>
          {framed(
            "Lines, mentions, status rows, sending and failed",
            <Panel chat={{ items: CONVERSATION }} discussions={DISCUSSIONS} />,
          )}
          {framed(
            "Loading earlier lines; a load failure keeps the lines",
            <Panel
              chat={{
                items: CONVERSATION.slice(0, 4),
                hasMore: true,
                loadingOlder: true,
                error: "That didn't work. Try again in a moment.",
              }}
            />,
          )}
          {framed(
            "Several people stuck, strip open",
            <Panel chat={{ items: CONVERSATION.slice(0, 5) }} discussions={MANY_STUCK} expanded />,
          )}
        </Specimens>
      </Group>
      <Group title="The foot">
        <Specimens>
          {framed(
            "Away, desk held",
            <Panel chat={{ items: CONVERSATION.slice(0, 3) }} desk={{ kind: "away", minutesLeft: 12 }} />,
          )}
          {framed(
            "Desk released",
            <Panel chat={{ items: CONVERSATION.slice(0, 3), canPost: false }} desk={{ kind: "released" }} />,
          )}
          {framed(
            "Not seated, busy",
            <Panel chat={{ items: CONVERSATION.slice(0, 3), canPost: false }} snapshot={{ busy: true }} />,
          )}
        </Specimens>
      </Group>
    </Sheet>
  );
}
