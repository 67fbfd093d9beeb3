import { act, renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { ViewSnapshot } from "../snapshot";
import { RoomThreadsStore } from "./roomThreads";
import type { StuckThread, ThreadsApi } from "./threadsApi";

// The window's own threads, on a fake API: the hook must load them by itself.
const windowThreads = vi.hoisted(() => ({
  made: 0,
  solved: [] as Array<[string, string]>,
  threads: [] as StuckThread[],
}));
vi.mock("./viewThreads", () => {
  let shared: { store: RoomThreadsStore; api: Pick<ThreadsApi, "markSolved"> } | null = null;
  return {
    viewThreads() {
      if (!shared) {
        windowThreads.made += 1;
        const api = {
          listStuckThreads: async () => windowThreads.threads,
          getDiscussions: async () => [],
          markSolved: async (threadId: string, text: string) => void windowThreads.solved.push([threadId, text]),
        } as unknown as ThreadsApi;
        shared = { store: new RoomThreadsStore(api), api };
      }
      return shared;
    },
  };
});

const { useStuckChat } = await import("./stuckChat");

const thread = (id: string, userId: string, patch: Partial<StuckThread> = {}): StuckThread => ({
  id,
  roomId: "room-1",
  userId,
  stuckSince: "2026-12-27T09:00:00Z",
  solvedAt: null,
  closedAt: null,
  ...patch,
});

const snapshot = (myPose: string) =>
  ({
    auth: "signed_in",
    room: { id: "room-1" },
    me: { userId: "me" },
    myPose,
    buddies: [],
    discussionsRev: 0,
  }) as unknown as ViewSnapshot;

describe("useStuckChat", () => {
  it("loads the window's threads only once the user is stuck, then offers their open thread to be solved", async () => {
    windowThreads.threads = [
      thread("t-other", "someone"),
      thread("t-old", "me", { solvedAt: "x" }),
      thread("t-1", "me"),
    ];
    const { result, rerender } = renderHook(({ pose }) => useStuckChat(snapshot(pose)), {
      initialProps: { pose: "working" },
    });
    await act(async () => {});
    expect(result.current).toBeUndefined();
    expect(windowThreads.made).toBe(0);

    rerender({ pose: "need_hand" });
    await waitFor(() => expect(result.current?.openThreadId).toBe("t-1"));
    expect(windowThreads.made).toBe(1);

    await act(() => result.current!.solve("t-1", "Fixed the build"));
    expect(windowThreads.solved).toEqual([["t-1", "Fixed the build"]]);

    rerender({ pose: "working" });
    expect(result.current).toBeUndefined();
  });
});
