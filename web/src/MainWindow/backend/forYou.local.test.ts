// @vitest-environment node
// What needs someone, through the real facade against the local backend with
// the demo room: Leo asks for help, Maya mentions Dana and cheers her today
// item, and Ines joins the Greenhouse. Each person sees only what is theirs.

import type { SupabaseClient } from "@supabase/supabase-js";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { localBackendPerFile } from "../../testing/localBackend";
import { facadeReaders } from "../root/facadeReaders";
import { createBackendFacade, type BackendFacade } from "./backendFacade";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";
const LEO = "00000000-0000-4000-8000-000000000003";
const INES = "00000000-0000-4000-8000-000000000005";

const backend = localBackendPerFile();
let clients: SupabaseClient[] = [];
let dana: BackendFacade;
let maya: BackendFacade;
let ravi: BackendFacade;
let danaClient: SupabaseClient;
let mayaClient: SupabaseClient;

const facadeOf = (client: SupabaseClient) =>
  createBackendFacade({ client, clearStoredSession: async () => {}, readers: facadeReaders });

async function ok(client: SupabaseClient, name: string, args: Record<string, unknown> = {}) {
  const { data, error } = await client.rpc(name, args);
  expect(error, `${name}: ${error?.message}`).toBeNull();
  return data;
}

beforeAll(async () => {
  danaClient = await backend.signedIn("demo@rarederuza.test");
  mayaClient = await backend.signedIn("maya@rarederuza.test");
  const leoClient = await backend.signedIn("leo@rarederuza.test");
  const raviClient = await backend.signedIn("ravi@rarederuza.test");
  clients = [danaClient, mayaClient, leoClient, raviClient];
  dana = facadeOf(danaClient);
  maya = facadeOf(mayaClient);
  ravi = facadeOf(raviClient);

  await ok(leoClient, "sit_down");
  await ok(leoClient, "set_pose", { p_pose: "need_hand", p_text: "The ending of chapter three" });
  await ok(danaClient, "sit_down");
  await ok(danaClient, "today_save", { p_done: [], p_add: ["Ship the icons"], p_order: null, p_drop: [], p_edit: [] });
  const items = (await ok(danaClient, "today_get", { p_user: null })) as { id: string }[];
  await ok(mayaClient, "send_message", {
    p_id: crypto.randomUUID(),
    p_room_id: GREENHOUSE,
    p_body: "@Dana the icons look great",
  });
  await ok(mayaClient, "today_cheer", { p_id: items[0]!.id, p_room: GREENHOUSE });
  const joined = await fetch(`${backend.url}/__test/rows`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ table: "room_members", rows: [{ room_id: GREENHOUSE, user_id: INES, seat: 4 }] }),
  });
  expect(joined.status).toBe(200);
}, 120_000);

afterAll(async () => {
  for (const client of clients) await client?.removeAllChannels();
});

const shape = (items: Awaited<ReturnType<BackendFacade["getForYou"]>>) =>
  items.map((i) => [i.kind, i.actorId, i.actorName, i.body, i.roomName]).sort();

describe("for you", () => {
  it("gives Dana the stuck person, her mention and her cheer, and who joined after her", async () => {
    expect(shape(await dana.getForYou())).toEqual(
      [
        ["congrats", MAYA, "Maya", "Ship the icons", "The Greenhouse"],
        ["joined", INES, "Ines", null, "The Greenhouse"],
        ["mention", MAYA, "Maya", "@Dana the icons look great", "The Greenhouse"],
        ["stuck", LEO, "Leo", "The ending of chapter three", "The Greenhouse"],
      ].sort(),
    );
  });

  it("gives Maya only what is hers: no one mentioned or cheered her", async () => {
    expect(shape(await maya.getForYou()).map(([kind, actor]) => [kind, actor])).toEqual(
      [
        ["joined", INES],
        ["stuck", LEO],
      ].sort(),
    );
  });

  it("gives someone outside the room nothing of it", async () => {
    expect(await ravi.getForYou()).toEqual([]);
  });

  it("keeps to the limit, newest first, and refuses one outside 1 to 20", async () => {
    const { data } = await danaClient.rpc("get_for_you", { p_limit: 2 });
    const rows = data as { at: string }[];
    expect(rows).toHaveLength(2);
    expect(Date.parse(rows[0]!.at)).toBeGreaterThanOrEqual(Date.parse(rows[1]!.at));
    for (const p_limit of [0, 21]) {
      const { error } = await danaClient.rpc("get_for_you", { p_limit });
      expect(error?.message).toContain("invalid_input");
    }
  });

  it("leaves out someone Dana hid, and a mention once it was read", async () => {
    await ok(danaClient, "hide_person", { p_user_id: LEO, p_scope: "person" });
    const inbox = (await ok(danaClient, "get_notifications", { p_limit: 50 })) as { id: string; kind: string }[];
    await ok(danaClient, "mark_notifications_read", {
      p_ids: inbox.filter((n) => n.kind === "mention").map((n) => n.id),
    });
    const kinds = shape(await dana.getForYou()).map(([kind, actor]) => `${kind} ${actor}`);
    expect(kinds).toEqual([`congrats ${MAYA}`, `joined ${INES}`]);
  });
});
