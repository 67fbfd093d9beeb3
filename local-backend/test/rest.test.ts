import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import type { RunningBackend } from "../src/server.js";
import { client, control, OTHER_ROOM, ROOM, roomFixture, rpc, rpcError, signInWithPassword, start, ANA, DEE } from "./helpers.js";

let server: RunningBackend;
let ana: SupabaseClient;
let dee: SupabaseClient;

beforeAll(async () => {
  server = await start(roomFixture());
  ana = await signInWithPassword(server, "ana@example.test", "secret-pw");
  dee = await signInWithPassword(server, "dee@example.test", "secret-pw");
});
afterAll(async () => server.stop());

describe("table reads", () => {
  it("reads a room's messages newest first before a cursor, with a limit", async () => {
    const all = await ana.from("messages").select("id, room_id, author_id, kind, system_event, body, created_at").eq("room_id", ROOM).order("created_at", { ascending: false });
    expect(all.error).toBeNull();
    expect(all.data!.map((m) => m.body)).toEqual(["three", "two", "one"]);
    expect(Object.keys(all.data![0]!).sort()).toEqual(["author_id", "body", "created_at", "id", "kind", "room_id", "system_event"]);

    const page = await ana.from("messages").select("body").eq("room_id", ROOM).lt("created_at", all.data![0]!.created_at).order("created_at", { ascending: false }).limit(1);
    expect(page.data).toEqual([{ body: "two" }]);
  });

  it("filters with in and is.null, and answers single and maybe-single", async () => {
    const some = await ana.from("messages").select("body").in("body", ["one", "three", "private"]).is("thread_id", null).order("body");
    expect(some.data).toEqual([{ body: "one" }, { body: "three" }]);
    const one = await ana.from("rooms").select("started_by, theme").single();
    expect(one.data).toEqual({ started_by: ANA, theme: "tatami" });
    const none = await ana.from("rooms").select("theme").eq("id", OTHER_ROOM).maybeSingle();
    expect(none).toMatchObject({ data: null, error: null });
    const many = await ana.from("messages").select("body").eq("room_id", ROOM).single();
    expect(many.error?.code).toBe("PGRST116");
  });

  it("shows each person only the rows of their own rooms", async () => {
    const mine = await dee.from("messages").select("body");
    expect(mine.data).toEqual([{ body: "private" }]);
    const theirs = await dee.from("messages").select("body").eq("room_id", ROOM);
    expect(theirs.data).toEqual([]);
    const profiles = await dee.from("profiles").select("id, pet").eq("id", ANA);
    expect(profiles.data).toEqual([]);
    // Anonymous callers have no grant on the tables at all.
    const anon = await client(server).from("messages").select("body");
    expect(anon.data).toBeNull();
    expect(anon.error).toMatchObject({ code: "42501" });
  });

  it("answers PostgREST errors for unknown columns and tables, and refuses writes", async () => {
    const col = await ana.from("messages").select("nope");
    expect(col.error).toMatchObject({ code: "42703", message: "column messages.nope does not exist" });
    const table = await ana.from("secrets").select("*");
    expect(table.error?.code).toBe("PGRST205");
    const write = await ana.from("messages").insert({ body: "x" });
    expect(write.error?.code).toBe("42501");
  });
});

describe("remote procedures", () => {
  it("answers PGRST202 for a missing function and for unknown or missing argument names", async () => {
    const missing = await rpcError(ana, "no_such_procedure", { p_limit: 30 });
    expect(missing.code).toBe("PGRST202");
    expect(missing.message).toBe("Could not find the function public.no_such_procedure(p_limit) in the schema cache");
    expect((await rpcError(ana, "set_away", { away: true })).code).toBe("PGRST202");
    expect((await rpcError(ana, "set_away")).code).toBe("PGRST202");
  });

  it("puts the procedure's error word in the message of a PostgREST error body", async () => {
    const res = await fetch(`${server.url}/rest/v1/rpc/join_crew`, {
      method: "POST",
      headers: { apikey: server.anonKey, authorization: `Bearer ${(await dee.auth.getSession()).data.session!.access_token}`, "content-type": "application/json" },
      body: JSON.stringify({ p_token: "ZZZZZZ" }),
    });
    expect(res.status).toBe(400);
    expect(await res.json()).toEqual({ code: "P0001", message: "invite_not_found", details: null, hint: null });
  });

  it("refuses anonymous callers and broken tokens", async () => {
    expect((await rpcError(client(server), "get_me")).message).toBe("not authenticated");
    const res = await fetch(`${server.url}/rest/v1/rpc/get_me`, {
      method: "POST",
      headers: { apikey: server.anonKey, authorization: "Bearer a.b.c", "content-type": "application/json" },
      body: "{}",
    });
    expect(((await res.json()) as { code: string }).code).toBe("PGRST301");
    const nokey = await fetch(`${server.url}/rest/v1/rpc/get_me`, { method: "POST", body: "{}" });
    expect(nokey.status).toBe(401);
  });

  it("refuses a non-member's read and write of a room", async () => {
    expect((await rpcError(dee, "set_active_crew", { p_room_id: ROOM })).message).toBe("not_in_crew");
    expect((await rpcError(dee, "get_room_art", { p_room: ROOM })).message).toBe("not_in_crew");
    const send = await rpcError(dee, "send_message", { p_id: crypto.randomUUID(), p_body: "hi", p_room_id: ROOM });
    expect(send.message).toBe("not_in_crew");
    expect(await rpc(dee, "get_done_today", { p_user: ANA })).toEqual([]);
  });

  it("fails or delays a named procedure on request of a test", async () => {
    await control(server, "/faults", { procedure: "get_my_room", error: { message: "rate_limited", details: "slow down" }, times: 1 });
    const err = await rpcError(ana, "get_my_room");
    expect(err).toMatchObject({ message: "rate_limited", details: "slow down" });
    expect(await rpc(ana, "get_my_room")).toEqual([
      { room_id: ROOM, name: "Studio", seat_count: 3, chat_muted: false, visibility: "invite_only", approve_requests: false, about: null, pending_requests: 0 },
    ]);

    await control(server, "/faults", { procedure: "get_my_room", delayMs: 300 });
    const started = Date.now();
    await rpc(ana, "get_my_room");
    expect(Date.now() - started).toBeGreaterThanOrEqual(280);
    await control(server, "/faults?procedure=get_my_room", undefined, "DELETE");
  });
});
