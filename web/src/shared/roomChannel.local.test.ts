// @vitest-environment node
// The room channel against the local backend, a real server speaking the
// hosted service's realtime protocol: two members of the demo room. It runs
// in Node rather than the page's test document so that the client uses Node's
// own WebSocket.

import type { SupabaseClient } from "@supabase/supabase-js";
import { afterEach, describe, expect, it } from "vitest";
import { localBackendPerFile } from "../testing/localBackend";
import type { MessageLine } from "./messageRows";
import type { ParsedPresence } from "./presence";
import { openChannel, type ChannelStatus, type RoomChannel, type RoomChannelHandlers } from "./roomChannel";

const ROOM = "10000000-0000-4000-8000-000000000001";
const DANA = "00000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";

const local = localBackendPerFile();

const clients: SupabaseClient[] = [];
const open: RoomChannel[] = [];
afterEach(async () => {
  for (const channel of open.splice(0)) channel.close();
  for (const client of clients.splice(0)) await client.removeAllChannels();
});

async function control(path: string, body: unknown): Promise<unknown> {
  const answer = await fetch(`${local.url}/__test${path}`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify(body),
  });
  expect(answer.ok).toBe(true);
  return answer.json();
}

async function signedIn(email: string): Promise<SupabaseClient> {
  const client = await local.signedIn(email);
  clients.push(client);
  return client;
}

function listener() {
  const seen = {
    statuses: [] as ChannelStatus[],
    presence: {} as ParsedPresence,
    members: 0,
    room: 0,
    messages: [] as MessageLine[],
  };
  const handlers: RoomChannelHandlers = {
    onPresence: (p) => (seen.presence = p),
    onMembersChanged: () => (seen.members += 1),
    onRoomChanged: () => (seen.room += 1),
    onMessage: (line) => seen.messages.push(line),
    onMessageUpdated: () => {},
    onPlay: () => {},
    onStatus: (s) => seen.statuses.push(s),
  };
  return { seen, handlers };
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

function joined(client: SupabaseClient, userId: string) {
  const { seen, handlers } = listener();
  const channel = openChannel(ROOM, userId, handlers, { client });
  open.push(channel);
  return { seen, channel };
}

describe("two members on the room channel", () => {
  it("see each other's presence come and go, a row change and a server broadcast", async () => {
    const dana = joined(await signedIn("demo@rarederuza.test"), DANA);
    const mayaClient = await signedIn("maya@rarederuza.test");
    const maya = joined(mayaClient, MAYA);
    await waitFor(() => dana.seen.statuses.includes("SUBSCRIBED") && maya.seen.statuses.includes("SUBSCRIBED"));

    maya.channel.track({
      visit_id: "visit-maya",
      state: "seated",
      focus: { started: new Date().toISOString(), until: null },
    });
    const seenMaya = await waitFor(() => dana.seen.presence[MAYA]);
    expect(seenMaya).toMatchObject({ userId: MAYA, visitId: "visit-maya", state: "seated", focus: { until: null } });

    maya.channel.untrack();
    await waitFor(() => !(MAYA in dana.seen.presence));

    // A message row and a visit row from Dana reach Maya.
    expect((await clients[0]!.rpc("sit_down")).error).toBeNull();
    await waitFor(() => maya.seen.members > 0);
    const id = crypto.randomUUID();
    expect(
      (await clients[0]!.rpc("send_message", { p_id: id, p_body: "hello room", p_room_id: ROOM })).error,
    ).toBeNull();
    const line = await waitFor(() => maya.seen.messages.find((m) => m.id === id));
    expect(line).toMatchObject({ roomId: ROOM, authorId: DANA, kind: "chat", body: "hello room" });

    // The starter changes the theme; the service broadcasts room_updated.
    expect((await mayaClient.rpc("set_room_theme", { p_theme: "tatami" })).error).toBeNull();
    await waitFor(() => dana.seen.room > 0);
  }, 30_000);

  it("opens again after the service closed the channel", async () => {
    const danaClient = await signedIn("demo@rarederuza.test");
    const first = joined(danaClient, DANA);
    await waitFor(() => first.seen.statuses.includes("SUBSCRIBED"));
    expect(await control("/channels/close", { topic: `room:${ROOM}` })).toMatchObject({ closed: expect.any(Number) });
    await waitFor(() => first.seen.statuses.includes("CLOSED"));
    first.channel.close();

    const again = joined(danaClient, DANA);
    again.channel.track({ visit_id: "visit-dana", state: "away" });
    await waitFor(() => again.seen.statuses.includes("SUBSCRIBED"));
    const maya = joined(await signedIn("maya@rarederuza.test"), MAYA);
    await waitFor(() => maya.seen.presence[DANA]?.state === "away");
  }, 30_000);
});
