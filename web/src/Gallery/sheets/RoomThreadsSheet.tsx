// The stuck chat and the status conversation cards in each of their states,
// on fixture threads, posts and replies.

import type { ReactNode } from "react";
import { ServicesProvider } from "../../MainWindow/root/services";
import { ConversationCard } from "../../MainWindow/screens/threads/ConversationCard";
import { HelperPicker } from "../../MainWindow/screens/threads/HelperPicker";
import type { ViewSnapshot } from "../../shared/snapshot";
import { RoomThreadsStore, type RoomThreadsView } from "../../shared/threads/roomThreads";
import type { StatusDiscussion, StuckThread, ThreadMessage, ThreadsApi } from "../../shared/threads/threadsApi";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";
import { ago, fixtureApi, fixtureServices, post, reply, thread } from "./threadFixtures";

const OPEN = thread("g-t-open", "maya");
const MINE = thread("g-t-mine", "me");
const SOLVED = thread("g-t-solved", "maya", { solvedAt: ago(3) });
const STUCK_POST = post("g-p-stuck", "maya", "need_hand", "The build fails on the tray icon", { threadId: OPEN.id });
const MY_POST = post("g-p-mine", "me", "need_hand", "Export keeps cropping the icons", { threadId: MINE.id });
const SOLVED_POST = post("g-p-solved", "maya", "need_hand", "The build fails on the tray icon", {
  threadId: SOLVED.id,
  closed: true,
});
const WIN = post("g-p-win", "maya", "celebrating", "Shipped the onboarding copy!", { cheerNames: ["Leo"] });
const CHEERED_WIN = post("g-p-win", "maya", "celebrating", "Shipped the onboarding copy!", {
  cheerNames: ["Leo", "Dana"],
  cheeredByMe: true,
});

const HELPING: ThreadMessage[] = [
  reply("maya", 22, "It only breaks on the release build"),
  reply("leo", 18, "Hit this too"),
  reply("leo", 17, "Is it the icon cache? @Dana saw that last week"),
  reply("me", 12, "Try clearing build/icons first"),
  reply("maya", 10, "That was it, thank you!"),
];
const SOLVED_LINES: ThreadMessage[] = [
  ...HELPING,
  reply("maya", 3, "", { kind: "system", systemEvent: "thread_solved" }),
];
const STATUS_REPLIES: ThreadMessage[] = [
  reply("leo", 20, "Congrats!"),
  reply("me", 15, "It reads so much better"),
  reply("leo", 9, "How did you do it?"),
];
const FULL_PAGE: ThreadMessage[] = Array.from({ length: 100 }, (_, i) =>
  reply(i % 2 ? "leo" : "me", 100 - i, `Reply ${i + 1}`),
);

function Card({
  view,
  threads = [],
  discussions = [],
  api = fixtureApi(),
  snapshot = {},
}: {
  view: NonNullable<RoomThreadsView>;
  threads?: StuckThread[];
  discussions?: StatusDiscussion[];
  api?: ThreadsApi;
  snapshot?: Partial<ViewSnapshot>;
}) {
  const store = new RoomThreadsStore(api);
  store.threads = threads;
  store.discussions = discussions;
  store.view = view;
  return (
    <ServicesProvider services={fixtureServices(api, snapshot)}>
      <div className="gallery-chat-frame gallery-side-frame">
        <ConversationCard store={store} />
      </div>
    </ServicesProvider>
  );
}

const stuckApi = (lines: ThreadMessage[], patch: Partial<ThreadsApi> = {}) =>
  fixtureApi({
    listStuckThread: async () => lines,
    cheeredBy: async () => [],
    solvedStuckText: async () => null,
    getReplies: async () => lines,
    markRepliesRead: async () => {},
    ...patch,
  });
const framed = (label: string, card: ReactNode) => <Specimen label={label}>{card}</Specimen>;
const notSeated = { chat: { canPost: false } } as Partial<ViewSnapshot>;

export function RoomThreadsSheet() {
  return (
    <Sheet
      id="room-threads"
      title="Stuck chats and status conversations"
      intro="The cards the side column shows in place of the chat: a stuck chat until it is solved and cheered, and the replies under a status."
    >
      <Group title="Stuck chat">
        <Specimens>
          {framed(
            "Loading",
            <Card view={{ kind: "stuck", userId: "maya" }} threads={[OPEN]} discussions={[STUCK_POST]} />,
          )}
          {framed(
            "Open, helping: quick chips, no replies yet",
            <Card
              view={{ kind: "stuck", userId: "maya" }}
              threads={[OPEN]}
              discussions={[STUCK_POST]}
              api={stuckApi([])}
            />,
          )}
          {framed(
            "Open, the user is stuck: Mark solved",
            <Card
              view={{ kind: "stuck", userId: "me" }}
              threads={[MINE]}
              discussions={[MY_POST]}
              api={stuckApi(HELPING)}
              snapshot={{ onIt: { [MINE.id]: [{ userId: "leo", name: "Leo" }] } }}
            />,
          )}
          {framed(
            "Solved: Say congrats with a note",
            <Card
              view={{ kind: "stuck", userId: "maya" }}
              threads={[SOLVED]}
              discussions={[SOLVED_POST]}
              api={stuckApi(SOLVED_LINES)}
            />,
          )}
          {framed(
            "Solved, congrats sent",
            <Card
              view={{ kind: "stuck", userId: "maya" }}
              threads={[SOLVED]}
              discussions={[SOLVED_POST]}
              api={stuckApi(SOLVED_LINES, { cheeredBy: async () => ["me"] })}
            />,
          )}
          {framed(
            "Read-only, opened from the solved line",
            <Card
              view={{ kind: "stuck", userId: "maya", threadId: SOLVED.id, readOnly: true }}
              threads={[SOLVED]}
              discussions={[SOLVED_POST]}
              api={stuckApi(SOLVED_LINES)}
            />,
          )}
          {framed(
            "Not seated: Sit down to reply",
            <Card
              view={{ kind: "stuck", userId: "maya" }}
              threads={[OPEN]}
              discussions={[STUCK_POST]}
              api={stuckApi(HELPING)}
              snapshot={notSeated}
            />,
          )}
          {framed(
            "Closed",
            <Card
              view={{ kind: "stuck", userId: "maya", threadId: "g-t-closed" }}
              threads={[thread("g-t-closed", "maya", { closedAt: ago(1) })]}
              api={stuckApi(HELPING)}
            />,
          )}
          {framed("No stuck chat: Try again", <Card view={{ kind: "stuck", userId: "leo" }} api={stuckApi([])} />)}
          {framed(
            "Who helped?",
            <div className="gallery-chat-frame gallery-side-frame hm-thread">
              <HelperPicker
                api={{
                  stuckHelperOptions: async () => [
                    { userId: "leo", name: "Leo", avatarId: 10 },
                    { userId: "maya", name: "Maya Chen", avatarId: 2 },
                  ],
                  recordStuckHelpers: async () => 1,
                }}
                threadId={MINE.id}
                onClose={() => {}}
              />
            </div>,
          )}
        </Specimens>
      </Group>
      <Group title="Status conversation">
        <Specimens>
          {framed(
            "Loading",
            <Card view={{ kind: "status", userId: "maya", postId: WIN.postId, readOnly: false }} discussions={[WIN]} />,
          )}
          {framed(
            "Empty, with the reply box",
            <Card
              view={{ kind: "status", userId: "maya", postId: WIN.postId, readOnly: false }}
              discussions={[WIN]}
              api={stuckApi([])}
            />,
          )}
          {framed(
            "Replies, cheered",
            <Card
              view={{ kind: "status", userId: "maya", postId: WIN.postId, readOnly: false }}
              discussions={[CHEERED_WIN]}
              api={stuckApi(STATUS_REPLIES)}
            />,
          )}
          {framed(
            "A full page: Earlier replies",
            <Card
              view={{ kind: "status", userId: "maya", postId: WIN.postId, readOnly: false }}
              discussions={[WIN]}
              api={stuckApi(FULL_PAGE)}
            />,
          )}
          {framed(
            "Closed",
            <Card
              view={{ kind: "status", userId: "maya", postId: WIN.postId, readOnly: true }}
              discussions={[WIN]}
              api={stuckApi(STATUS_REPLIES)}
            />,
          )}
          {framed(
            "Load failed",
            <Card
              view={{ kind: "status", userId: "maya", postId: WIN.postId, readOnly: false }}
              discussions={[WIN]}
              api={stuckApi([], {
                getReplies: async () => Promise.reject(new Error("Something went wrong. Try again.")),
              })}
            />,
          )}
          {framed(
            "Post gone",
            <Card view={{ kind: "status", userId: "maya", postId: null, readOnly: false }} api={stuckApi([])} />,
          )}
          {framed(
            "Not seated",
            <Card
              view={{ kind: "status", userId: "maya", postId: WIN.postId, readOnly: false }}
              discussions={[WIN]}
              api={stuckApi(STATUS_REPLIES)}
              snapshot={notSeated}
            />,
          )}
        </Specimens>
      </Group>
    </Sheet>
  );
}
