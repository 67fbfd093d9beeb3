import { afterEach, describe, expect, it } from "vitest";
import WebSocket from "ws";
import type { RunningBackend } from "../src/server.js";
import { client, control, ROOM, roomFixture, signInWithPassword, start, waitFor, ANA } from "./helpers.js";

// The realtime socket spoken frame by frame, for what the official client does
// rarely or only after long waits (heartbeats, server errors, protocol 1.0.0).

let server: RunningBackend;
afterEach(async () => server?.stop());

type Frame = [string | null, string | null, string, string, Record<string, unknown>];

async function socket(vsn = "2.0.0", key = server.anonKey) {
  const ws = new WebSocket(`${server.url.replace("http", "ws")}/realtime/v1/websocket?apikey=${key}&vsn=${vsn}`);
  const frames: unknown[] = [];
  ws.on("message", (data) => frames.push(JSON.parse(data.toString())));
  await new Promise((resolve, reject) => {
    ws.once("open", resolve);
    ws.once("error", reject);
  });
  return { ws, frames, send: (f: unknown) => ws.send(JSON.stringify(f)) };
}

describe("the realtime socket", () => {
  it("answers heartbeats and unknown topics, and speaks protocol 1.0.0 as objects", async () => {
    server = await start();
    const s = await socket();
    s.send([null, "1", "phoenix", "heartbeat", {}]);
    s.send([null, "2", "realtime:nowhere", "presence", { type: "presence", event: "track", payload: {} }]);
    await waitFor(() => s.frames.length === 2);
    expect(s.frames[0]).toEqual([null, "1", "phoenix", "phx_reply", { status: "ok", response: {} }]);
    expect((s.frames[1] as Frame)[4]).toEqual({ status: "error", response: { reason: "unmatched topic" } });
    s.ws.close();

    const old = await socket("1.0.0");
    old.send({ topic: "phoenix", event: "heartbeat", payload: {}, ref: "9" });
    await waitFor(() => old.frames.length === 1);
    expect(old.frames[0]).toMatchObject({ topic: "phoenix", event: "phx_reply", ref: "9", payload: { status: "ok" } });
    old.ws.close();
  });

  it("refuses a socket without this service's API key", async () => {
    server = await start();
    const ws = new WebSocket(`${server.url.replace("http", "ws")}/realtime/v1/websocket?apikey=forged&vsn=2.0.0`);
    const status = await new Promise<number>((resolve) => ws.on("unexpected-response", (_req, res) => resolve(res.statusCode ?? 0)));
    expect(status).toBe(403);
  });

  it("reports a dropped channel as an error the client rejoins after", async () => {
    server = await start(roomFixture());
    const ana = await signInWithPassword(server, "ana@example.test", "secret-pw");
    ana.realtime.setAuth((await ana.auth.getSession()).data.session!.access_token);
    const statuses: string[] = [];
    const ch = ana.channel(`room:${ROOM}`, { config: { private: true, presence: { key: ANA } } });
    ch.subscribe((st) => statuses.push(st));
    await waitFor(() => statuses.includes("SUBSCRIBED"));
    await control(server, "/channels/close", { topic: `room:${ROOM}`, error: true });
    await waitFor(() => statuses.includes("CHANNEL_ERROR"));
    await waitFor(() => statuses.filter((st) => st === "SUBSCRIBED").length === 2, 8000);
    await ana.removeAllChannels();
  });

  it("relays client broadcasts on open channels to the others only", async () => {
    server = await start(roomFixture());
    const a = client(server);
    const b = client(server);
    const got: { a: unknown[]; b: unknown[] } = { a: [], b: [] };
    const subscribed = (c: typeof a, sink: unknown[]) =>
      new Promise<ReturnType<typeof a.channel>>((resolve) => {
        const ch = c.channel("lobby").on("broadcast", { event: "wave" }, (p) => sink.push(p.payload));
        ch.subscribe((st) => st === "SUBSCRIBED" && resolve(ch));
      });
    const ca = await subscribed(a, got.a);
    await subscribed(b, got.b);
    expect(await ca.send({ type: "broadcast", event: "wave", payload: { hi: 1 } })).toBe("ok");
    await waitFor(() => got.b.length === 1);
    expect(got).toEqual({ a: [], b: [{ hi: 1 }] });
    await a.removeAllChannels();
    await b.removeAllChannels();
  });

  it("sends rows inserted through the control API as row changes", async () => {
    server = await start(roomFixture());
    const ana = await signInWithPassword(server, "ana@example.test", "secret-pw");
    ana.realtime.setAuth((await ana.auth.getSession()).data.session!.access_token);
    const got: Record<string, unknown>[] = [];
    await new Promise<void>((resolve) =>
      ana
        .channel(`inbox:${ANA}:1`)
        .on("postgres_changes", { event: "INSERT", schema: "public", table: "notifications", filter: `user_id=eq.${ANA}` }, (p) => got.push(p.new))
        .subscribe((st) => st === "SUBSCRIBED" && resolve()),
    );
    const res = await control(server, "/rows", { table: "notifications", rows: [{ user_id: ANA, kind: "session_soon", silent: false, payload: { session_id: "s" }, created_at: new Date().toISOString() }] });
    expect(res.status).toBe(200);
    await waitFor(() => got.length === 1);
    expect(got[0]).toMatchObject({ kind: "session_soon", payload: { session_id: "s" } });
    expect((await control(server, "/rows", { table: "nope", rows: [] })).status).toBe(400);
    await ana.removeAllChannels();
  });
});

describe("http", () => {
  it("answers browsers' preflight requests for the headers the client sends", async () => {
    server = await start();
    const res = await fetch(`${server.url}/rest/v1/rpc/get_me`, { method: "OPTIONS", headers: { origin: "rarederuza://app", "access-control-request-headers": "apikey,authorization,x-client-info,content-type" } });
    expect(res.status).toBe(204);
    expect(res.headers.get("access-control-allow-origin")).toBe("*");
    for (const h of ["apikey", "authorization", "x-client-info", "content-type"]) expect(res.headers.get("access-control-allow-headers")).toContain(h);
  });
});
