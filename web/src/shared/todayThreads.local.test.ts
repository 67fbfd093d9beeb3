// @vitest-environment node
// Today lists and stuck threads against the local backend, a real server
// speaking the hosted service's protocols: two members of the demo room. It runs
// in Node rather than the page's test document so that the client uses Node's
// own WebSocket.

import type { SupabaseClient } from "@supabase/supabase-js";
import { afterEach, describe, expect, it } from "vitest";
import { localBackendPerFile } from "../testing/localBackend";
import { createThreadsApi } from "./threads/threadsApi";
import { TodayStore } from "./today/todayStore";

const ROOM = "10000000-0000-4000-8000-000000000001";
const DANA = "00000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";

const local = localBackendPerFile();

const clients: SupabaseClient[] = [];
const stops: (() => void)[] = [];
afterEach(async () => {
  for (const stop of stops.splice(0)) stop();
  for (const client of clients.splice(0)) await client.removeAllChannels();
});

async function signedIn(email: string): Promise<SupabaseClient> {
  const client = await local.signedIn(email);
  clients.push(client);
  return client;
}

function waitFor<T>(check: () => T | undefined | null | false, timeoutMs = 5000): Promise<T> {
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const tick = () => {
      const value = check();
      if (value) return resolve(value);
      if (Date.now() - started > timeoutMs) return reject(new Error("timed out waiting"));
      setTimeout(tick, 20);
    };
    tick();
  });
}

describe("two members of one room", () => {
  it("see an item ticked by one done in the other's store", async () => {
    const danaClient = await signedIn("demo@rarederuza.test");
    const mayaClient = await signedIn("maya@rarederuza.test");
    const dana = new TodayStore({ loadClient: async () => danaClient });
    const maya = new TodayStore({ loadClient: async () => mayaClient });
    stops.push(dana.followRoom(ROOM, [MAYA]), maya.followRoom(ROOM, [DANA]));
    await dana.add("Write the release notes");
    const saved = await waitFor(() =>
      dana.mine().items.find((i) => i.text === "Write the release notes" && !i.id.startsWith("t")),
    );
    await waitFor(() => maya.of(DANA)?.items.some((i) => i.id === saved.id));
    await dana.tick(saved.id);
    await waitFor(() => maya.of(DANA)?.items.find((i) => i.id === saved.id)?.state === "done", 10_000);
  }, 30_000);

  it("open, read, answer, solve and congratulate a stuck thread", async () => {
    const danaClient = await signedIn("demo@rarederuza.test");
    const mayaClient = await signedIn("maya@rarederuza.test");
    const danaApi = createThreadsApi(danaClient);
    const mayaApi = createThreadsApi(mayaClient);
    expect((await danaClient.rpc("sit_down")).error).toBeNull();
    expect((await danaClient.rpc("set_pose", { p_pose: "need_hand", p_text: "the tests hang" })).error).toBeNull();

    const thread = (await mayaApi.listStuckThreads()).find(
      (t) => t.userId === DANA && t.solvedAt === null && t.closedAt === null,
    )!;
    expect(thread.roomId).toBe(ROOM);
    expect((await mayaApi.listStuckThread(thread.id)).map((m) => m.systemEvent)).toContain("need_hand");
    const answer = await mayaApi.sendStuckMessage(thread.id, "Try running them one at a time");
    expect(answer).toMatchObject({ authorId: MAYA, kind: "chat", body: "Try running them one at a time" });
    expect((await danaApi.listStuckThread(thread.id)).map((m) => m.body)).toContain("Try running them one at a time");

    await expect(mayaApi.markSolved(thread.id, "not mine")).rejects.toMatchObject({ name: "BackendError" });
    const solved = await danaApi.markSolved(thread.id, "   ");
    expect(solved.id).toBe(thread.id);
    expect(await danaApi.solvedStuckText(thread.id)).toBeNull();
    expect((await danaApi.listStuckThread(thread.id)).some((m) => m.systemEvent === "stuck_solved")).toBe(false);

    const congrats = await mayaApi.sayCongrats(thread.id, "Nice one");
    expect(congrats.authorId).toBe(MAYA);
    expect(await danaApi.cheeredBy(thread.id)).toEqual([MAYA]);
    expect((await danaApi.stuckHelperOptions(thread.id))[0]).toMatchObject({ userId: MAYA, name: "Maya" });
    expect(await danaApi.recordStuckHelpers(thread.id, [MAYA])).toBe(1);
  }, 30_000);
});
