import { afterEach, describe, expect, it, vi } from "vitest";
import type { Buddy } from "../snapshot";
import { publishStuckChat } from "../stuckChatBus";
import { joinNames } from "../threadRules";
import { arrivalsSince, departuresSince, OPEN_PERSON_EVENT, quietSummary, RoomThreadsStore } from "./roomThreads";
import type { StatusDiscussion, StuckThread, ThreadsApi } from "./threadsApi";
import { makeBuddy } from "../../testing/factories";

const buddy = (userId: string, over: Partial<Buddy> = {}): Buddy =>
  makeBuddy({ userId, name: userId.toUpperCase(), ...over });
const thread = (id: string, roomId: string): StuckThread => ({
  id,
  roomId,
  userId: "b",
  stuckSince: "",
  solvedAt: null,
  closedAt: null,
});
const post = (postId: string, roomId: string, authorId: string, unreadCount: number): StatusDiscussion => ({
  postId,
  roomId,
  authorId,
  body: "",
  createdAt: "2025-03-03T10:00:00Z",
  systemEvent: "celebrating",
  threadId: null,
  replyCount: 0,
  unreadCount,
  lastReplyAt: null,
  closed: false,
  cheerNames: [],
  cheeredByMe: false,
});

function fakeApi() {
  return {
    listStuckThreads: vi.fn(async () => [thread("t1", "r1"), thread("t2", "r2")]),
    getDiscussions: vi.fn(async () => [post("p1", "r1", "b", 3), post("p2", "r2", "b", 9)]),
  } as unknown as ThreadsApi & { listStuckThreads: ReturnType<typeof vi.fn>; getDiscussions: ReturnType<typeof vi.fn> };
}
const settle = () => new Promise((r) => setTimeout(r, 0));
let store: RoomThreadsStore | undefined;
afterEach(() => store?.dispose());

describe("room threads store", () => {
  it("keeps this room's lists and refreshes both on any buddy's status change, not on an equal render", async () => {
    const api = fakeApi();
    store = new RoomThreadsStore(api);
    const me = buddy("me", { isMe: true });
    store.update({ roomId: "r1", buddies: [me, buddy("b")], discussionsRev: 0 });
    await settle();
    expect(store.threads.map((t) => t.id)).toEqual(["t1"]);
    expect(store.badge("b")).toBe(3);
    store.update({ roomId: "r1", buddies: [me, buddy("b")], discussionsRev: 0 });
    expect(api.listStuckThreads).toHaveBeenCalledTimes(1);
    store.update({ roomId: "r1", buddies: [me, buddy("b", { status: "needs_hand" })], discussionsRev: 0 });
    expect(api.listStuckThreads).toHaveBeenCalledTimes(2);
    expect(api.getDiscussions).toHaveBeenCalledTimes(2);
    store.update({ roomId: "r1", buddies: [me, buddy("b", { status: "needs_hand" })], discussionsRev: 1 });
    expect(api.getDiscussions).toHaveBeenCalledTimes(3);
  });

  it("refreshes on stuck-chat news: discussions always, threads except for status replies", async () => {
    const api = fakeApi();
    store = new RoomThreadsStore(api);
    store.update({ roomId: "r1", buddies: [], discussionsRev: 0 });
    publishStuckChat({ kind: "status_reply" });
    publishStuckChat({ kind: "message", threadId: "t1" });
    expect(api.getDiscussions).toHaveBeenCalledTimes(3);
    expect(api.listStuckThreads).toHaveBeenCalledTimes(2);
    store.dispose();
    publishStuckChat({ kind: "message", threadId: "t1" });
    expect(api.listStuckThreads).toHaveBeenCalledTimes(2);
  });

  it("opens views from the person-opening event and records departures", () => {
    store = new RoomThreadsStore(fakeApi(), () => Date.parse("2025-03-03T10:00:00Z"));
    window.dispatchEvent(new CustomEvent(OPEN_PERSON_EVENT, { detail: { userId: "b", view: "stuck" } }));
    expect(store.view).toEqual({ kind: "stuck", userId: "b" });
    window.dispatchEvent(new CustomEvent(OPEN_PERSON_EVENT, { detail: { userId: "b", view: "status" } }));
    expect(store.view).toEqual({ kind: "status", userId: "b", postId: null, readOnly: false });
    store.close();
    expect(store.view).toBeNull();

    const me = buddy("me", { isMe: true });
    store.update({ roomId: "r1", buddies: [me, buddy("b"), buddy("c")], discussionsRev: 0 });
    store.update({ roomId: "r1", buddies: [], discussionsRev: 0 }); // an empty list is no news
    store.update({ roomId: "r1", buddies: [me, buddy("c")], discussionsRev: 0 });
    expect(store.departures).toEqual([{ userId: "b", name: "B", at: Date.parse("2025-03-03T10:00:00Z") }]);
    const since = Date.parse("2025-03-03T09:00:00Z");
    const lines = [
      ...arrivalsSince(
        [
          me,
          buddy("c", { visitJoinedAt: "2025-03-03T09:30:00Z" }),
          buddy("d", { visitJoinedAt: "2025-03-03T08:00:00Z" }),
        ],
        since,
      ),
      ...departuresSince(store.departures, [me, buddy("c")], since),
    ];
    expect(lines.map((l) => l.key)).toEqual(["sat_down-c-2025-03-03T09:30:00Z", "left-b-2025-03-03T10:00:00.000Z"]);
    expect(quietSummary(lines, joinNames)).toBe("C sat down · B left");
  });
});
