import { afterEach, describe, expect, it } from "vitest";
import type { RealtimeChannel, SupabaseClient } from "@supabase/supabase-js";
import type { RunningBackend } from "../src/server.js";
import { control, OTHER_ROOM, ROOM, roomFixture, rpc, signInWithPassword, sleep, start, waitFor, ANA, BEN, DEE } from "./helpers.js";

let server: RunningBackend;
const clients: SupabaseClient[] = [];
afterEach(async () => {
  for (const c of clients.splice(0)) await c.removeAllChannels();
  await server?.stop();
});

async function person(email: string): Promise<SupabaseClient> {
  const c = await signInWithPassword(server, email, "secret-pw");
  // As the app does: the realtime connection gets the access token of the session.
  c.realtime.setAuth((await c.auth.getSession()).data.session!.access_token);
  clients.push(c);
  return c;
}

function subscribe(ch: RealtimeChannel): Promise<string> {
  return new Promise((resolve) => ch.subscribe((status, err) => (status === "SUBSCRIBED" || status === "CHANNEL_ERROR" ? resolve(err ? `${status}: ${err.message}` : status) : undefined)));
}

function roomChannel(c: SupabaseClient, userId: string, room = ROOM, sink: { events: string[]; rows: Record<string, unknown>[]; presence: Record<string, unknown> } = { events: [], rows: [], presence: {} }) {
  const ch = c.channel(`room:${room}`, { config: { private: true, presence: { key: userId } } });
  ch.on("presence", { event: "sync" }, () => (sink.presence = ch.presenceState()))
    .on("postgres_changes", { event: "INSERT", schema: "public", table: "messages", filter: `room_id=eq.${room}` }, (p) => sink.rows.push({ table: "messages", ...p.new }))
    .on("postgres_changes", { event: "*", schema: "public", table: "visits", filter: `room_id=eq.${room}` }, (p) => sink.rows.push({ table: "visits", type: p.eventType, ...p.new }))
    .on("broadcast", { event: "member_joined" }, (p) => sink.events.push(`member_joined:${p.payload.user_id}`))
    .on("broadcast", { event: "room_updated" }, () => sink.events.push("room_updated"));
  return { ch, sink };
}

describe("the room channel", () => {
  it("carries presence between members, keyed by their user ids", async () => {
    server = await start(roomFixture());
    const ana = await person("ana@example.test");
    const ben = await person("ben@example.test");
    const a = roomChannel(ana, ANA);
    const b = roomChannel(ben, BEN);
    expect(await subscribe(a.ch)).toBe("SUBSCRIBED");
    expect(await subscribe(b.ch)).toBe("SUBSCRIBED");
    expect(await a.ch.track({ user_id: ANA, visit_id: "v1", state: "seated", at: new Date().toISOString() })).toBe("ok");
    const seen = await waitFor(() => (b.sink.presence as Record<string, { visit_id: string }[]>)[ANA]);
    expect(seen[0]!.visit_id).toBe("v1");
    expect(await a.ch.untrack()).toBe("ok");
    await waitFor(() => !(ANA in b.sink.presence));
  });

  it("refuses a presence entry under someone else's key or naming someone else", async () => {
    server = await start(roomFixture());
    const ana = await person("ana@example.test");
    const ben = await person("ben@example.test");
    const watcher = roomChannel(ben, BEN);
    await subscribe(watcher.ch);
    const forged = ana.channel(`room:${ROOM}`, { config: { private: true, presence: { key: BEN } } });
    forged.on("presence", { event: "sync" }, () => {});
    expect(await subscribe(forged)).toBe("SUBSCRIBED");
    expect(await forged.track({ user_id: BEN, visit_id: "fake", state: "seated", at: new Date().toISOString() })).toBe("error");
    await ana.removeChannel(forged);
    const own = roomChannel(ana, ANA);
    await subscribe(own.ch);
    expect(await own.ch.track({ user_id: BEN, visit_id: "fake", state: "seated", at: new Date().toISOString() })).toBe("error");
    await sleep(100);
    expect(watcher.sink.presence).toEqual({});
  });

  it("delivers row changes of the room and the service's broadcasts", async () => {
    server = await start(roomFixture());
    const ana = await person("ana@example.test");
    const ben = await person("ben@example.test");
    const a = roomChannel(ana, ANA);
    await subscribe(a.ch);
    await rpc(ben, "sit_down");
    const id = crypto.randomUUID();
    await rpc(ben, "send_message", { p_id: id, p_body: "hello room", p_room_id: ROOM });
    const msg = await waitFor(() => a.sink.rows.find((r) => r.table === "messages"));
    expect(msg).toMatchObject({ id, author_id: BEN, body: "hello room", kind: "chat", room_id: ROOM });
    expect(a.sink.rows.find((r) => r.table === "visits")).toMatchObject({ type: "INSERT", user_id: BEN, status: "seated" });

    const dee = await person("dee@example.test");
    await rpc(dee, "join_crew", { p_token: "stu-234" });
    await waitFor(() => a.sink.events.includes(`member_joined:${DEE}`));
  });

  it("keeps non-members out of a room's channel and its row changes", async () => {
    server = await start(roomFixture());
    const dee = await person("dee@example.test");
    const spy = roomChannel(dee, DEE, ROOM);
    expect(await subscribe(spy.ch)).toMatch(/^CHANNEL_ERROR: .*Unauthorized/);

    // A public channel following the room's rows still only sees what the reader may read.
    const rows: unknown[] = [];
    const open = dee.channel("peek").on("postgres_changes", { event: "*", schema: "public", table: "messages" }, (p) => rows.push(p.new));
    expect(await subscribe(open)).toBe("SUBSCRIBED");
    const ben = await person("ben@example.test");
    await rpc(ben, "sit_down");
    await rpc(ben, "send_message", { p_id: crypto.randomUUID(), p_body: "members only", p_room_id: ROOM });
    await rpc(dee, "sit_down");
    await rpc(dee, "send_message", { p_id: crypto.randomUUID(), p_body: "mine", p_room_id: OTHER_ROOM });
    await waitFor(() => rows.length === 1);
    await sleep(100);
    expect(rows).toEqual([expect.objectContaining({ body: "mine" })]);
  });

  it("closes a channel on request, and closes it when its token expires", async () => {
    server = await start(roomFixture(), { settings: { accessTokenSeconds: 120 } });
    const ana = await person("ana@example.test");
    const statuses: string[] = [];
    const ch = ana.channel(`room:${ROOM}`, { config: { private: true, presence: { key: ANA } } });
    ch.subscribe((s) => statuses.push(s));
    await waitFor(() => statuses.includes("SUBSCRIBED"));
    expect(await (await control(server, "/channels/close", { topic: `room:${ROOM}` })).json()).toEqual({ closed: 1 });
    await waitFor(() => statuses.includes("CLOSED"));

    const again: string[] = [];
    const ch2 = ana.channel(`room:${ROOM}`, { config: { private: true, presence: { key: ANA } } });
    ch2.subscribe((s) => again.push(s));
    await waitFor(() => again.includes("SUBSCRIBED"));
    await control(server, "/clock", { advanceMs: 121_000 });
    await waitFor(() => again.includes("CLOSED"));
  });

  it("refuses joins of a held topic until it is opened again", async () => {
    server = await start(roomFixture());
    const ana = await person("ana@example.test");
    await control(server, "/channels/close", { topic: `room:${ROOM}`, hold: true });
    const held: string[] = [];
    const ch = ana.channel(`room:${ROOM}`, { config: { private: true, presence: { key: ANA } } });
    ch.subscribe((s) => held.push(s));
    await waitFor(() => held.includes("CHANNEL_ERROR"));
    expect(held).not.toContain("SUBSCRIBED");
    await ana.removeChannel(ch);

    await control(server, "/channels/open", { topic: `room:${ROOM}` });
    const again: string[] = [];
    ana.channel(`room:${ROOM}`, { config: { private: true, presence: { key: ANA } } }).subscribe((s) => again.push(s));
    await waitFor(() => again.includes("SUBSCRIBED"));
  });

  it("holds a topic for a given time only, then takes joins again", async () => {
    server = await start(roomFixture());
    const ana = await person("ana@example.test");
    const statuses: string[] = [];
    ana.channel(`room:${ROOM}`, { config: { private: true, presence: { key: ANA } } }).subscribe((s) => statuses.push(s));
    await waitFor(() => statuses.includes("SUBSCRIBED"));
    const closedAt = Date.now();
    expect(await (await control(server, "/channels/close", { topic: `room:${ROOM}`, holdMs: 1500, error: true })).json()).toEqual({ closed: 1 });
    // The client's own retries are refused while the hold lasts, and the channel comes back after it.
    await waitFor(() => statuses.filter((s) => s === "SUBSCRIBED").length === 2, 15_000);
    expect(Date.now() - closedAt).toBeGreaterThanOrEqual(1500);
    expect((await control(server, "/channels/close", { topic: `room:${ROOM}`, holdMs: -1 })).status).toBe(400);
  });

  it("takes a fresh access token on an open channel", async () => {
    server = await start(roomFixture());
    const ana = await person("ana@example.test");
    const a = roomChannel(ana, ANA);
    await subscribe(a.ch);
    const { data } = await ana.auth.refreshSession();
    await ana.realtime.setAuth(data.session!.access_token);
    const ben = await person("ben@example.test");
    await rpc(ben, "sit_down");
    await rpc(ben, "send_message", { p_id: crypto.randomUUID(), p_body: "still here", p_room_id: ROOM });
    await waitFor(() => a.sink.rows.find((r) => r.body === "still here"));
  });
});

describe("the play channel", () => {
  it("carries plays that the service sends for the caller, and refuses plays that clients send", async () => {
    server = await start(roomFixture());
    const ana = await person("ana@example.test");
    const ben = await person("ben@example.test");
    const plays: Record<string, unknown>[] = [];
    const watch = ben.channel(`play:${ROOM}`, { config: { private: true } }).on("broadcast", { event: "play" }, (p) => plays.push(p.payload));
    expect(await subscribe(watch)).toBe("SUBSCRIBED");
    const forger = ana.channel(`play:${ROOM}`, { config: { private: true, broadcast: { ack: true } } });
    expect(await subscribe(forger)).toBe("SUBSCRIBED");
    expect(await forger.send({ type: "broadcast", event: "play", payload: { kind: "poke", from: BEN, to: ANA, at: new Date().toISOString() } })).toBe("error");

    await rpc(ana, "sit_down");
    await rpc(ben, "sit_down");
    await rpc(ana, "send_play", { p_kind: "poke", p_to: BEN, p_outcome: null });
    await rpc(ana, "send_play", { p_kind: "ball", p_to: null, p_outcome: "miss", p_land_x: 1.4, p_land_y: 0.25 });
    await waitFor(() => plays.length === 2);
    expect(plays[0]).toMatchObject({ kind: "poke", from: ANA, to: BEN });
    expect(plays[1]).toMatchObject({ kind: "ball", from: ANA, to: null, outcome: "miss", land: { x: 1, y: 0.25 } });
    expect(plays.some((p) => p.from === BEN)).toBe(false);
  });
});

describe("the inbox channel", () => {
  it("delivers a person's own new notifications only", async () => {
    server = await start(roomFixture());
    const ana = await person("ana@example.test");
    const ben = await person("ben@example.test");
    const got: Record<string, unknown>[] = [];
    const ch = ana.channel(`inbox:${ANA}:1`).on("postgres_changes", { event: "INSERT", schema: "public", table: "notifications", filter: `user_id=eq.${ANA}` }, (p) => got.push(p.new));
    expect(await subscribe(ch)).toBe("SUBSCRIBED");
    const sneaky: unknown[] = [];
    const ch2 = ben.channel(`inbox:${ANA}:2`).on("postgres_changes", { event: "INSERT", schema: "public", table: "notifications", filter: `user_id=eq.${ANA}` }, (p) => sneaky.push(p.new));
    expect(await subscribe(ch2)).toBe("SUBSCRIBED");
    await rpc(ben, "sit_down");
    await rpc(ben, "send_message", { p_id: crypto.randomUUID(), p_body: "@Ana look at this", p_room_id: ROOM });
    const n = await waitFor(() => got[0]);
    expect(n).toMatchObject({ kind: "mention", user_id: ANA, payload: expect.objectContaining({ author_id: BEN, author_name: "Ben", snippet: "@Ana look at this", room_name: "Studio" }) });
    await sleep(100);
    expect(sneaky).toEqual([]);
  });
});
