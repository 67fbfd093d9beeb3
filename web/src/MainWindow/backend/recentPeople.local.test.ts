// @vitest-environment node
// Who one recently sat beside, through the real facade against the local
// backend with the demo room: Dana sat in the Greenhouse from two hours ago
// to one hour ago, beside Leo (at his desk for 90 minutes, away from it for
// the last 5); Maya has been at her desk for 40 minutes, beside Leo only.

import type { SupabaseClient } from "@supabase/supabase-js";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { localBackendPerFile } from "../../testing/localBackend";
import { facadeReaders } from "../root/facadeReaders";
import { createBackendFacade, type BackendFacade } from "./backendFacade";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const DANA = "00000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";
const LEO = "00000000-0000-4000-8000-000000000003";
const HOUR = 3_600_000;

const backend = localBackendPerFile();
let danaClient: SupabaseClient;
let leoClient: SupabaseClient;
let dana: BackendFacade;
let leo: BackendFacade;

const facadeOf = (client: SupabaseClient) =>
  createBackendFacade({ client, clearStoredSession: async () => {}, readers: facadeReaders });

beforeAll(async () => {
  const clock = await (await fetch(`${backend.url}/__test/clock`, { method: "POST", body: '{"advanceMs":0}' })).json();
  const now = Date.parse(clock.now);
  const seeded = await fetch(`${backend.url}/__test/rows`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({
      table: "visits",
      rows: [
        {
          room_id: GREENHOUSE,
          user_id: DANA,
          status: "left",
          joined_at: new Date(now - 2 * HOUR).toISOString(),
          ended_at: new Date(now - HOUR).toISOString(),
        },
      ],
    }),
  });
  expect(seeded.status).toBe(200);
  danaClient = await backend.signedIn("demo@rarederuza.test");
  leoClient = await backend.signedIn("leo@rarederuza.test");
  dana = facadeOf(danaClient);
  leo = facadeOf(leoClient);
}, 120_000);

afterAll(async () => {
  for (const client of [danaClient, leoClient]) await client?.removeAllChannels();
});

describe("recent people", () => {
  it("lists each person one overlapped with, latest first, with when and where", async () => {
    const danas = await dana.getRecentPeople();
    expect(danas.map((p) => [p.userId, p.name, p.roomName, p.here])).toEqual([[LEO, "Leo", "The Greenhouse", true]]);

    const leos = await leo.getRecentPeople();
    expect(leos.map((p) => [p.userId, p.roomId, p.here])).toEqual([
      [MAYA, GREENHOUSE, true],
      [DANA, GREENHOUSE, false],
    ]);
    // Dana and Leo last overlapped when Dana left; Maya and Leo still do.
    const [withMaya, withDana] = leos.map((p) => Date.parse(p.lastTogetherAt));
    expect(withMaya! - withDana!).toBeGreaterThanOrEqual(HOUR);
    expect(Date.parse(danas[0]!.lastTogetherAt)).toBe(withDana);
  });

  it("leaves out someone the user hid, for the user only", async () => {
    const hidden = await danaClient.rpc("hide_person", { p_user_id: LEO, p_scope: "person" });
    expect(hidden.error).toBeNull();
    expect(await dana.getRecentPeople()).toEqual([]);
    expect((await leo.getRecentPeople()).map((p) => p.userId)).toContain(DANA);
  });

  it("refuses a span outside one to thirty days", async () => {
    const { error } = await leoClient.rpc("get_recent_people", { p_days: 0 });
    expect(error?.message).toContain("invalid_input");
    const wide = await leoClient.rpc("get_recent_people", { p_days: 31 });
    expect(wide.error?.message).toContain("invalid_input");
  });
});
