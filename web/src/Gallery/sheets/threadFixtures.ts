// Fixture people, threads and posts for the sheets of the room's side column
// and its conversation cards. Gallery builds have no backend: calls answer
// from these, or never, for the loading states.

import type { AppServices } from "../../MainWindow/root/appServices";
import { DEFAULT_SNAPSHOT, type Buddy, type ChatLine, type ChatState, type ViewSnapshot } from "../../shared/snapshot";
import type { StatusDiscussion, StuckThread, ThreadMessage, ThreadsApi } from "../../shared/threads/threadsApi";

export const NOW = Date.now();
export const ago = (minutes: number) => new Date(NOW - minutes * 60_000).toISOString();

const buddy = (userId: string, name: string, avatarId: number, patch: Partial<Buddy> = {}): Buddy => ({
  userId,
  name,
  avatarId,
  isMe: false,
  status: "working",
  text: "",
  profession: null,
  timeZone: null,
  awaySince: null,
  pet: null,
  visitJoinedAt: null,
  look: null,
  focusing: false,
  ...patch,
});

export const BUDDIES: Buddy[] = [
  buddy("me", "Dana", 4, { isMe: true, profession: "Designer" }),
  buddy("maya", "Maya Chen", 2, {
    profession: "Developer",
    status: "needs_hand",
    text: "The build fails on the tray icon",
  }),
  buddy("leo", "Leo", 10, { profession: "Writer", timeZone: "America/New_York" }),
];

export const AUTHORS: ChatState["authors"] = {
  me: { name: "Dana", avatarId: 4, look: null, seat: 1 },
  maya: { name: "Maya Chen", avatarId: 2, look: null, seat: 2 },
  leo: { name: "Leo", avatarId: 10, look: null, seat: 3 },
};

export const thread = (id: string, userId: string, patch: Partial<StuckThread> = {}): StuckThread => ({
  id,
  roomId: "g-room",
  userId,
  stuckSince: ago(24),
  solvedAt: null,
  closedAt: null,
  ...patch,
});

export const post = (
  postId: string,
  authorId: string,
  event: "need_hand" | "celebrating",
  body: string,
  patch: Partial<StatusDiscussion> = {},
): StatusDiscussion => ({
  postId,
  roomId: "g-room",
  authorId,
  body,
  createdAt: ago(24),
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

let n = 0;
export const reply = (
  authorId: string,
  minutes: number,
  body: string,
  patch: Partial<ThreadMessage> = {},
): ThreadMessage => ({
  id: `g-reply-${++n}`,
  authorId,
  kind: "chat",
  systemEvent: null,
  body,
  createdAt: ago(minutes),
  ...patch,
});

export const chatLine = (
  authorId: string | null,
  minutes: number,
  body: string,
  patch: Partial<ChatLine> = {},
): ChatLine => ({
  id: `g-side-${++n}`,
  roomId: "g-room",
  authorId,
  kind: "chat",
  systemEvent: null,
  body,
  createdAt: ago(minutes),
  status: "sent",
  ...patch,
});

const never = () => new Promise<never>(() => {});

/** Calls answer from `answers`; any other never answers. */
export function fixtureApi(answers: Partial<ThreadsApi> = {}): ThreadsApi {
  return new Proxy(answers as ThreadsApi, {
    get: (target, key) => (key in target ? target[key as keyof ThreadsApi] : never),
  });
}

export function fixtureServices(
  threads: ThreadsApi,
  snapshot: Partial<ViewSnapshot> = {},
  extra: Partial<AppServices> = {},
): AppServices {
  const view: ViewSnapshot = {
    ...DEFAULT_SNAPSHOT,
    auth: "signed_in",
    busy: false,
    room: { id: "g-room", name: "Studio" } as ViewSnapshot["room"],
    buddies: BUDDIES,
    ...snapshot,
    chat: {
      ...DEFAULT_SNAPSHOT.chat,
      roomId: "g-room",
      status: "ready",
      canPost: true,
      meId: "me",
      authors: AUTHORS,
      ...snapshot.chat,
    },
  };
  return {
    snapshots: { current: () => view, subscribe: () => () => {}, send: () => {} },
    threads,
    backend: new Proxy({}, { get: () => never }),
    ...extra,
  } as unknown as AppServices;
}
