// @vitest-environment node
// Two people's engines over the real facade against the local backend: what
// one does at their desk reaches the other through the room's channel.

import type { SupabaseClient } from "@supabase/supabase-js";
import { describe, expect, it } from "vitest";
import { localBackendPerFile, until } from "../../testing/localBackend";
import { createBackendFacade } from "../backend/backendFacade";
import { AppEngine } from "./appEngine";

const DANA = "00000000-0000-4000-8000-000000000001";

const local = localBackendPerFile();

function engineFor(client: SupabaseClient, quitReady: () => Promise<void> = async () => {}): AppEngine {
  const backend = createBackendFacade({
    client,
    clearStoredSession: async () => {},
    readers: { chatLine: () => null, looks: () => ({}) },
  });
  return new AppEngine({
    backend,
    shell: { setTrayTitle: async () => {}, showMain: async () => {}, quitReady },
    timeZone: () => "Europe/Berlin",
    lookStore: { read: () => null, write: () => {} },
  });
}

describe("two engines in one room", () => {
  it("one sits down and the other's engine shows them seated; standing up reaches it too", async () => {
    const dana = engineFor(await local.signedIn("demo@rarederuza.test"));
    const maya = engineFor(await local.signedIn("maya@rarederuza.test"));
    try {
      await Promise.all([dana.start(), maya.start()]);
      await until(() => dana.getSnapshot().room && maya.getSnapshot().room, "both in the room");
      await until(() => maya.getSnapshot().connection === "SUBSCRIBED", "maya's channel");
      await until(() => dana.getSnapshot().connection === "SUBSCRIBED", "dana's channel");
      expect(maya.getSnapshot().room?.id).toBe(dana.getSnapshot().room?.id);

      await dana.dispatch({ type: "sit_down" });
      expect(dana.getSnapshot()).toMatchObject({ mySeat: "seated", error: null });
      await until(
        () => maya.getSnapshot().buddies.some((b) => b.userId === DANA),
        "dana seated in maya's snapshot",
        10_000,
      );

      await dana.dispatch({ type: "stand_up" });
      await until(
        () => !maya.getSnapshot().buddies.some((b) => b.userId === DANA),
        "dana gone from maya's snapshot",
        10_000,
      );
    } finally {
      dana.stop();
      maya.stop();
    }
  }, 30_000);

  it("quitting while seated stands the user up on the backend before quit-ready", async () => {
    let ready = false;
    const client = await local.signedIn("demo@rarederuza.test");
    const dana = engineFor(client, async () => void (ready = true));
    try {
      await dana.start();
      await until(() => dana.getSnapshot().room, "the room");
      await dana.dispatch({ type: "sit_down" });
      expect([dana.getSnapshot().mySeat, dana.getSnapshot().error]).toEqual(["seated", null]);
      const visitOf = async () => {
        const { data } = await client.rpc("get_room_members");
        return (
          (data as Array<{ user_id: string; visit_id: string | null }>).find((row) => row.user_id === DANA)?.visit_id ??
          null
        );
      };
      expect(await visitOf()).not.toBeNull();
      (
        dana as unknown as { deps: { session: { onSystemEvent(e: { kind: string }): void } } }
      ).deps.session.onSystemEvent({ kind: "quit" });
      await until(() => ready, "quit-ready", 1_500);
      expect(await visitOf()).toBeNull();
    } finally {
      dana.stop();
    }
  }, 30_000);
});
