import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../../shared/snapshot";
import { RoomThreadsStore, type RoomThreadsView } from "../../../shared/threads/roomThreads";
import type { StatusDiscussion, StuckThread, ThreadsApi } from "../../../shared/threads/threadsApi";
import { makeBuddy, makeDiscussion } from "../../../testing/factories";
import { renderScreen } from "../../../testing/renderScreen";
import { ConversationCard } from "./ConversationCard";

afterEach(cleanup);

const snapshot: ViewSnapshot = {
  ...DEFAULT_SNAPSHOT,
  auth: "signed_in",
  buddies: [makeBuddy({ userId: "me", name: "Mia", isMe: true }), makeBuddy({ userId: "ana", name: "Ana" })],
  chat: { ...DEFAULT_SNAPSHOT.chat, meId: "me", canPost: true, status: "ready" },
};

const thread = (patch: Partial<StuckThread> = {}): StuckThread => ({
  id: "t1",
  roomId: "r1",
  userId: "ana",
  stuckSince: new Date(Date.now() - 5 * 60_000).toISOString(),
  solvedAt: null,
  closedAt: null,
  ...patch,
});

function api(patch: Partial<ThreadsApi> = {}): ThreadsApi {
  return {
    listStuckThread: async () => [],
    cheeredBy: async () => [],
    solvedStuckText: async () => null,
    getReplies: async () => [],
    markRepliesRead: async () => {},
    ...patch,
  } as ThreadsApi;
}

function renderCard(
  view: NonNullable<RoomThreadsView>,
  given: ThreadsApi,
  threads: StuckThread[],
  discussions: StatusDiscussion[] = [],
) {
  const store = new RoomThreadsStore({
    ...given,
    listStuckThreads: given.listStuckThreads ?? (async () => threads),
    getDiscussions: given.getDiscussions ?? (async () => discussions),
  } as ThreadsApi);
  store.update({ roomId: "r1", buddies: [], discussionsRev: 0 });
  store.threads = threads;
  store.discussions = discussions;
  store.view = view;
  return renderScreen(<ConversationCard store={store} />, { snapshot, services: { threads: given } });
}

describe("the stuck chat card", () => {
  it("resends a failed message with the same client id, and a changed one with a new id", async () => {
    const send = vi
      .fn<ThreadsApi["sendStuckMessage"]>()
      .mockRejectedValueOnce(new Error("Offline"))
      .mockRejectedValueOnce(new Error("Offline"))
      .mockResolvedValue({} as never);
    renderCard({ kind: "stuck", userId: "ana" }, api({ sendStuckMessage: send }), [thread()]);
    const box = await screen.findByRole("textbox", { name: "Help Ana out…" });
    fireEvent.change(box, { target: { value: "Try a clean build" } });
    fireEvent.click(screen.getByRole("button", { name: "Send" }));
    await screen.findByText("Offline");
    fireEvent.click(screen.getByRole("button", { name: "Send" }));
    await waitFor(() => expect(send).toHaveBeenCalledTimes(2));
    expect(send.mock.calls[1]![2]).toBe(send.mock.calls[0]![2]);
    await waitFor(() => expect(screen.getByRole("button", { name: "Send" })).toHaveProperty("disabled", false));
    fireEvent.change(box, { target: { value: "Try a clean build, please" } });
    fireEvent.click(screen.getByRole("button", { name: "Send" }));
    await waitFor(() => expect(send).toHaveBeenCalledTimes(3));
    expect(send.mock.calls[2]![2]).not.toBe(send.mock.calls[0]![2]);
    await waitFor(() => expect((box as HTMLTextAreaElement).value).toBe(""));
  });

  it("shows no action, composer or closed note when read-only", async () => {
    renderCard({ kind: "stuck", userId: "ana", threadId: "t1", readOnly: true }, api(), [
      thread({ solvedAt: new Date().toISOString() }),
    ]);
    await screen.findByText(/^Ana solved it · /);
    expect(screen.queryByRole("textbox")).toBeNull();
    expect(screen.queryByRole("button", { name: /Say congrats|Mark solved/ })).toBeNull();
    expect(screen.queryByText("This stuck chat closed")).toBeNull();
    expect(screen.queryByText(/No replies yet/)).toBeNull();
  });

  it("offers Try again without a thread, which refreshes the threads", async () => {
    const list = vi.fn(async () => []);
    renderCard({ kind: "stuck", userId: "ana" }, api({ listStuckThreads: list }), []);
    expect(screen.getByText("No stuck chat for this person right now.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    await waitFor(() => expect(list).toHaveBeenCalled());
  });

  it("records no helpers for Figured it out myself, and closes the picker", async () => {
    const record = vi.fn(async () => 0);
    let current = thread({ userId: "me" });
    renderCard(
      { kind: "stuck", userId: "me" },
      api({
        markSolved: async () => (current = thread({ userId: "me", solvedAt: new Date().toISOString() })),
        listStuckThreads: async () => [current],
        stuckHelperOptions: async () => [{ userId: "ana", name: "Ana", avatarId: 1 }],
        recordStuckHelpers: record,
      }),
      [thread({ userId: "me" })],
    );
    fireEvent.click(await screen.findByRole("button", { name: "Mark solved" }));
    const picker = await screen.findByRole("group", { name: "Who helped" });
    fireEvent.click(await screen.findByRole("button", { name: "Ana" }));
    fireEvent.click(screen.getByRole("button", { name: "Figured it out myself" }));
    expect(screen.getByRole("button", { name: "Ana" }).getAttribute("aria-pressed")).toBe("false");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Done" })));
    expect(record).toHaveBeenCalledWith("t1", []);
    await waitFor(() => expect(picker.isConnected).toBe(false));
  });
});

describe("the status conversation card", () => {
  it("keeps the replies and shows the error when a load fails, and cheers once", async () => {
    const toggle = vi.fn(async () => true);
    renderCard(
      { kind: "status", userId: "ana", postId: "p1", readOnly: false },
      api({ getReplies: async () => Promise.reject(new Error("Something went wrong.")), toggleCheer: toggle }),
      [],
      [makeDiscussion({ postId: "p1", authorId: "ana", systemEvent: "celebrating", body: "Shipped" })],
    );
    expect((await screen.findByRole("alert")).textContent).toBe("Something went wrong.");
    expect(screen.getByText("No replies yet. Be the first to respond.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Cheer" }));
    await waitFor(() => expect(toggle).toHaveBeenCalledWith("p1"));
  });

  it.each([
    ["a known post id", "p-gone", "Status details unavailable."],
    ["no post id", null, "This status is not in the room anymore."],
  ])("says so for a missing post with %s", async (_name, postId, text) => {
    renderCard({ kind: "status", userId: "ana", postId, readOnly: false }, api(), []);
    expect(await screen.findByText(text)).toBeTruthy();
  });
});
