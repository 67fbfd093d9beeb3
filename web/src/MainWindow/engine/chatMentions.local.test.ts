// @vitest-environment node
// Two people's engines over the real facade against the local backend: chat
// lines reach the other person, mentions reach their inbox, and nothing is
// lost while a channel was down.

import type { SupabaseClient } from "@supabase/supabase-js";
import { describe, expect, it } from "vitest";
import { localBackendPerFile, until } from "../../testing/localBackend";
import { createBackendFacade } from "../backend/backendFacade";
import { facadeReaders } from "../root/facadeReaders";
import { AppEngine } from "./appEngine";

const MAYA = "00000000-0000-4000-8000-000000000002";

const local = localBackendPerFile();

/** With `firstPageLagMs`, the newest page's answer reaches the engine that much later, as over a slow link. */
function engineFor(
  client: SupabaseClient,
  quitReady: () => Promise<void> = async () => {},
  firstPageLagMs = 0,
): AppEngine {
  const backend = createBackendFacade({ client, clearStoredSession: async () => {}, readers: facadeReaders });
  const listMessages = backend.listMessages;
  backend.listMessages = async (roomId, page) => {
    const lines = await listMessages(roomId, page);
    if (!page?.before && firstPageLagMs > 0) await new Promise((r) => setTimeout(r, firstPageLagMs));
    return lines;
  };
  return new AppEngine({
    backend,
    shell: { setTrayTitle: async () => {}, showMain: async () => {}, quitReady },
    timeZone: () => "Europe/Berlin",
    lookStore: { read: () => null, write: () => {} },
  });
}
/** Dana (seated, so she may write) and Maya, both in the demo room with their channels up. */
async function twoInTheRoom(mayaFirstPageLagMs = 0) {
  const danaClient = await local.signedIn("demo@rarederuza.test");
  const mayaClient = await local.signedIn("maya@rarederuza.test");
  const dana = engineFor(danaClient);
  const maya = engineFor(mayaClient, undefined, mayaFirstPageLagMs);
  await Promise.all([dana.start(), maya.start()]);
  await until(
    () => dana.getSnapshot().chat.status === "ready" && maya.getSnapshot().chat.status === "ready",
    "both chats",
  );
  await until(
    () => dana.getSnapshot().connection === "SUBSCRIBED" && maya.getSnapshot().connection === "SUBSCRIBED",
    "both channels",
  );
  if (dana.getSnapshot().mySeat !== "seated") await dana.dispatch({ type: "sit_down" });
  expect(dana.getSnapshot()).toMatchObject({ mySeat: "seated", error: null });
  return { dana, maya, danaClient, mayaClient, roomId: dana.getSnapshot().room!.id };
}

const has = (engine: AppEngine, id: string) => engine.getSnapshot().chat.items.some((line) => line.id === id);

describe("room chat between two engines", () => {
  it("a message sent by one client arrives in the other's snapshot", async () => {
    const { dana, maya } = await twoInTheRoom();
    try {
      const clientId = crypto.randomUUID();
      await dana.dispatch({ type: "send_message", text: "  morning all  ", clientId });
      expect(dana.getSnapshot().chat.error).toBeNull();
      await until(() => has(maya, clientId), "dana's line in maya's chat");
      const line = maya.getSnapshot().chat.items.find((l) => l.id === clientId)!;
      expect(line).toMatchObject({ body: "morning all" });
      // Maya's chat is not on screen, so the line counts as unread there; not for Dana.
      expect(maya.getSnapshot().chat.unread).toBeGreaterThan(0);
      expect(dana.getSnapshot().chat.items.filter((l) => l.id === clientId)).toHaveLength(1);
    } finally {
      dana.stop();
      maya.stop();
    }
  }, 30_000);

  it("a mention raises an inbox row and the unread count for the person named", async () => {
    const { dana, maya, mayaClient } = await twoInTheRoom();
    try {
      const before = maya.getSnapshot().mentionUnread;
      const unreadOf = async () => {
        const { data, error } = await mayaClient.rpc("get_people_summary");
        if (error) throw error;
        const row = (Array.isArray(data) ? data[0] : data) as { unread_notifications: number };
        return row.unread_notifications;
      };
      const unreadBefore = await unreadOf();
      const clientId = crypto.randomUUID();
      await dana.dispatch({ type: "send_message", text: "@Maya can you look at the build?", clientId });
      await until(() => maya.getSnapshot().mentionUnread === before + 1, "maya's unread mention");
      const { data: rows, error } = await mayaClient.rpc("get_notifications", { p_limit: 30 });
      if (error) throw error;
      const row = (
        rows as Array<{
          kind: string;
          read_at: string | null;
          payload: { message_id: string; author_name: string; author_id: string };
        }>
      ).find((r) => r.payload?.message_id === clientId);
      expect(row).toMatchObject({ kind: "mention", read_at: null, payload: { author_name: "Dana" } });
      expect(row!.payload.author_id).not.toBe(MAYA);
      expect(await unreadOf()).toBe(unreadBefore + 1);

      // Reading the chat marks the mention read on the backend too.
      await maya.dispatch({ type: "chat_view", visible: true });
      await until(() => maya.getSnapshot().mentionUnread === before, "the mention read");
      await until(async () => (await unreadOf()) === unreadBefore, "the backend's count back down");
    } finally {
      dana.stop();
      maya.stop();
    }
  }, 30_000);

  it("120 messages sent while a channel was closed all appear after it reopens and pages back", async () => {
    const { dana, maya, danaClient, roomId } = await twoInTheRoom();
    try {
      // Held closed while the lines are sent, however long sending takes on a busy machine.
      const closed = await fetch(`${local.url}/__test/channels/close`, {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify({ topic: `room:${roomId}`, hold: true }),
      });
      expect(((await closed.json()) as { closed: number }).closed).toBeGreaterThan(0);
      await until(() => maya.getSnapshot().connection !== "SUBSCRIBED", "maya's channel down");
      const ids = Array.from({ length: 120 }, () => crypto.randomUUID());
      const sent = await Promise.all(
        ids.map((id, i) => danaClient.rpc("send_message", { p_id: id, p_body: `while away ${i}`, p_room_id: roomId })),
      );
      expect(sent.filter((answer) => answer.error)).toEqual([]);
      expect(maya.getSnapshot().connection).not.toBe("SUBSCRIBED");
      await fetch(`${local.url}/__test/channels/open`, {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify({ topic: `room:${roomId}` }),
      });
      await until(() => maya.getSnapshot().connection === "SUBSCRIBED", "maya's channel back", 10_000);
      await until(() => has(maya, ids[119]!), "the newest line after the reopen");
      for (let round = 0; round < 10 && !ids.every((id) => has(maya, id)); round += 1) {
        await until(() => !maya.getSnapshot().chat.loadingOlder, "paging to settle");
        expect(maya.getSnapshot().chat.hasMore).toBe(true);
        await maya.dispatch({ type: "chat_load_older" });
        await until(() => !maya.getSnapshot().chat.loadingOlder, "an older page");
      }
      expect(ids.filter((id) => !has(maya, id))).toEqual([]);
      const items = maya.getSnapshot().chat.items;
      expect(new Set(items.map((l) => l.id)).size).toBe(items.length);
    } finally {
      dana.stop();
      maya.stop();
    }
  }, 60_000);

  it("120 messages sent one after another across the channel's reopen are all delivered, in the first page or by paging", async () => {
    // Maya's newest page takes a while to come back, so that lines sent just
    // after her channel is back arrive live before it.
    const { dana, maya, danaClient, roomId } = await twoInTheRoom(150);
    try {
      const closed = await fetch(`${local.url}/__test/channels/close`, {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify({ topic: `room:${roomId}`, hold: true }),
      });
      expect(((await closed.json()) as { closed: number }).closed).toBeGreaterThan(0);
      await until(() => maya.getSnapshot().connection !== "SUBSCRIBED", "maya's channel down");
      // The channel stays shut until a run longer than a page has landed
      // (however slow the machine sends), then lines keep coming while it
      // comes back and its first page is on the way, and after. The run goes
      // on until 20 lines were sent with the channel back.
      const ids: string[] = [];
      let sentWhileDown = 0;
      for (let i = 0; ids.length < 120 || ids.length < sentWhileDown + 20; i += 1) {
        const id = crypto.randomUUID();
        const down = maya.getSnapshot().connection !== "SUBSCRIBED";
        const answer = await danaClient.rpc("send_message", { p_id: id, p_body: `one by one ${i}`, p_room_id: roomId });
        expect(answer.error).toBeNull();
        ids.push(id);
        if (down) sentWhileDown = ids.length;
        if (ids.length === 60)
          await fetch(`${local.url}/__test/channels/open`, {
            method: "POST",
            headers: { "content-type": "application/json" },
            body: JSON.stringify({ topic: `room:${roomId}` }),
          });
        if (i >= 70) await new Promise((r) => setTimeout(r, 10));
        expect(i).toBeLessThan(2_000);
      }
      expect(sentWhileDown).toBeGreaterThan(50);
      await until(() => has(maya, ids.at(-1)!), "the newest line");
      for (let round = 0; round < 10 && !ids.every((id) => has(maya, id)); round += 1) {
        await until(
          () => !maya.getSnapshot().chat.loadingOlder && maya.getSnapshot().chat.status === "ready",
          "paging to settle",
        );
        expect(maya.getSnapshot().chat.hasMore).toBe(true);
        await maya.dispatch({ type: "chat_load_older" });
        await until(() => !maya.getSnapshot().chat.loadingOlder, "an older page");
      }
      expect(ids.filter((id) => !has(maya, id))).toEqual([]);
      const items = maya.getSnapshot().chat.items;
      expect(new Set(items.map((l) => l.id)).size).toBe(items.length);
    } finally {
      dana.stop();
      maya.stop();
    }
  }, 60_000);
});
