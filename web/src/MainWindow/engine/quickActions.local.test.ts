// @vitest-environment node
// Two people's engines over the real facade against the local backend: a
// cheer and its undo, and a poke that reaches the other as the server's play.

import type { SupabaseClient } from "@supabase/supabase-js";
import { describe, expect, it } from "vitest";
import { localBackendPerFile, until } from "../../testing/localBackend";
import { createThreadsApi, type ThreadsApi } from "../../shared/threads/threadsApi";
import { createBackendFacade } from "../backend/backendFacade";
import { facadeReaders } from "../root/facadeReaders";
import { AppEngine } from "./appEngine";

const DANA = "00000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";

const local = localBackendPerFile();

async function moveClock(advanceMs: number): Promise<number> {
  const answer = await fetch(`${local.url}/__test/clock`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ advanceMs }),
  });
  return Date.parse(((await answer.json()) as { now: string }).now);
}

/**
 * Engines run on the backend's clock, which the sign-ins moved ahead, in the
 * person's own zone: an engine in another zone moves the person there, and
 * near midnight that moves their "today" past the seeded check-in.
 */
function engineFor(client: SupabaseClient, threads: ThreadsApi, offsetMs: number, zone: string): AppEngine {
  const backend = createBackendFacade({ client, clearStoredSession: async () => {}, readers: facadeReaders });
  return new AppEngine({
    backend,
    threads,
    shell: { setTrayTitle: async () => {}, showMain: async () => {} },
    now: () => Date.now() + offsetMs,
    timeZone: () => zone,
    lookStore: { read: () => null, write: () => {} },
  });
}

describe("quick replies and play between two engines", () => {
  it("a cheer reaches the other's snapshot and undo takes it back; a poke arrives with the server's sender", async () => {
    const danaClient = await local.signedIn("demo@rarederuza.test");
    const mayaClient = await local.signedIn("maya@rarederuza.test");
    const offset = (await moveClock(0)) - Date.now();
    const mayaThreads = createThreadsApi(mayaClient);
    const dana = engineFor(danaClient, createThreadsApi(danaClient), offset, "Europe/Berlin");
    const maya = engineFor(mayaClient, mayaThreads, offset, "Europe/London");
    try {
      await Promise.all([dana.start(), maya.start()]);
      await until(
        () => dana.getSnapshot().connection === "SUBSCRIBED" && maya.getSnapshot().connection === "SUBSCRIBED",
        "both channels",
      );
      await dana.dispatch({ type: "sit_down" });
      await maya.dispatch({ type: "sit_down" });
      expect([dana.getSnapshot().mySeat, maya.getSnapshot().mySeat]).toEqual(["seated", "seated"]);
      await maya.dispatch({ type: "set_pose", pose: "celebrating", text: "Shipped the beta" });
      expect(maya.getSnapshot().error).toBeNull();

      await dana.dispatch({ type: "cheer", userId: MAYA, requestId: "ov-1-1" });
      expect(dana.getSnapshot().overlayResult).toEqual({
        requestId: "ov-1-1",
        kind: "cheer",
        userId: MAYA,
        ok: true,
        cheered: true,
      });
      expect(dana.getSnapshot().cheeredUsers).toEqual([MAYA]);
      const cheerLine = await until(
        () => maya.getSnapshot().chat.items.find((line) => line.systemEvent === "cheer" && line.authorId === DANA),
        "dana's cheer in maya's chat",
      );
      const mine = async () =>
        (await mayaThreads.getDiscussions()).find((d) => d.authorId === MAYA && d.systemEvent === "celebrating");
      expect((await mine())?.cheerNames).toEqual(["Dana"]);

      await dana.dispatch({ type: "undo_reply", requestId: "ov-1-1" });
      expect(dana.getSnapshot().overlayResult).toEqual({
        requestId: "ov-1-1",
        kind: "undo",
        userId: MAYA,
        ok: true,
        cheered: false,
      });
      expect(dana.getSnapshot().cheeredUsers).toEqual([]);
      expect((await mine())?.cheerNames).toEqual([]);
      const { data } = await mayaClient.from("messages").select("id").eq("id", cheerLine.id);
      expect(data).toEqual([]);

      await maya.dispatch({ type: "set_pose", pose: "working" });
      await dana.dispatch({ type: "refresh_room" });
      await dana.dispatch({ type: "poke", to: MAYA });
      expect(dana.getSnapshot().plays.map((p) => [p.kind, p.from, p.to])).toEqual([["poke", DANA, MAYA]]);
      const arrived = await until(
        () => maya.getSnapshot().plays.find((p) => p.kind === "poke"),
        "the poke at maya",
        3_000,
      );
      expect(arrived).toMatchObject({ kind: "poke", from: DANA, to: MAYA, outcome: null });
    } finally {
      dana.stop();
      maya.stop();
    }
  }, 30_000);
});
