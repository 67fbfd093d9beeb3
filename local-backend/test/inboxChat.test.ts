import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import type { RunningBackend } from "../src/server.js";
import { control, ROOM, roomFixture, rpc, rpcError, signInWithPassword, start } from "./helpers.js";

let server: RunningBackend;
let ana: SupabaseClient;
let ben: SupabaseClient;

beforeAll(async () => {
  server = await start(roomFixture());
  ana = await signInWithPassword(server, "ana@example.test", "secret-pw");
  ben = await signInWithPassword(server, "ben@example.test", "secret-pw");
});
afterAll(async () => server.stop());

describe("push preferences", () => {
  it("reads defaults, keeps each person's choices apart and refuses unknown kinds and bad times", async () => {
    expect(await rpc(ana, "get_push_prefs")).toEqual([
      expect.objectContaining({ chat: true, mentions: true, quiet_on: false, quiet_start: "22:00:00", quiet_end: "08:00:00", share_usual_hours: true }),
    ]);
    await rpc(ana, "set_push_pref", { p_kind: "chat", p_on: false });
    await rpc(ana, "set_quiet_hours", { p_on: true, p_start: "23:30", p_end: "07:00" });
    await rpc(ana, "set_share_usual_hours", { p_on: false });
    expect(await rpc(ana, "get_push_prefs")).toEqual([
      expect.objectContaining({ chat: false, quiet_on: true, quiet_start: "23:30:00", quiet_end: "07:00:00", share_usual_hours: false }),
    ]);
    expect(await rpc(ben, "get_push_prefs")).toEqual([expect.objectContaining({ chat: true, quiet_on: false })]);
    expect((await rpcError(ana, "set_push_pref", { p_kind: "secrets", p_on: true })).message).toBe("invalid_input");
    expect((await rpcError(ana, "set_quiet_hours", { p_on: true, p_start: "25:00", p_end: "07:00" })).message).toBe("invalid_input");
  });
});

describe("paging by time and id", () => {
  it("skips no message when several share the timestamp at a page edge", async () => {
    const at = "2024-06-01T09:00:00.000Z";
    const ids = ["a", "b", "c", "d", "e"].map((c) => `20000000-0000-4000-8000-00000000000${c}`);
    await control(server, "/rows", { table: "messages", rows: ids.map((id) => ({ id, room_id: ROOM, author_id: null, kind: "chat", body: id, created_at: at })) });
    const seen: string[] = [];
    let cursor: { createdAt: string; id: string } | null = null;
    for (let round = 0; round < 5; round++) {
      let query = ana.from("messages").select("id, created_at").eq("room_id", ROOM).lte("created_at", at);
      if (cursor) query = query.or(`created_at.lt."${cursor.createdAt}",and(created_at.eq."${cursor.createdAt}",id.lt.${cursor.id})`);
      const { data, error } = await query.order("created_at", { ascending: false }).order("id", { ascending: false }).limit(2);
      expect(error).toBeNull();
      if (!data || data.length === 0) break;
      seen.push(...data.map((m) => m.id as string));
      const last = data[data.length - 1]!;
      cursor = { createdAt: last.created_at as string, id: last.id as string };
    }
    expect(seen).toEqual([...ids].reverse());
  });

  it("answers a parse error for a broken logic tree", async () => {
    const { error } = await ana.from("messages").select("id").or("created_at.lt");
    expect(error?.code).toBe("PGRST100");
  });
});
