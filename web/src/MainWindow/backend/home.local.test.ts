// @vitest-environment node
// The home page's reads through the real facade against the local backend,
// as two people of the demo room: Maya's list (one item stuck with a note,
// one finished, one being celebrated) as Dana reads it for her rooms, and a
// cheer that only the one who gave it sees as theirs.

import type { SupabaseClient } from "@supabase/supabase-js";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { todaySave, todayStuck } from "../../shared/today/todayApi";
import { localBackendPerFile } from "../../testing/localBackend";
import { facadeReaders } from "../root/facadeReaders";
import { createBackendFacade, type BackendFacade } from "./backendFacade";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const DANA = "00000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";

const backend = localBackendPerFile();
let danaClient: SupabaseClient;
let mayaClient: SupabaseClient;
let inesClient: SupabaseClient;
let dana: BackendFacade;
let maya: BackendFacade;
let ines: BackendFacade;
let doneId: string;

const facadeOf = (client: SupabaseClient) =>
  createBackendFacade({ client, clearStoredSession: async () => {}, readers: facadeReaders });

beforeAll(async () => {
  danaClient = await backend.signedIn("demo@rarederuza.test");
  mayaClient = await backend.signedIn("maya@rarederuza.test");
  inesClient = await backend.signedIn("ines@rarederuza.test");
  dana = facadeOf(danaClient);
  maya = facadeOf(mayaClient);
  ines = facadeOf(inesClient);
  const list = await todaySave(mayaClient, { add: ["Fix the login bug", "Ship the fix", "Write the notes"] });
  const [fix, ship] = list.items;
  await todayStuck(mayaClient, fix!.id, "the token never refreshes");
  doneId = ship!.id;
  await todaySave(mayaClient, { done: [doneId] });
  const clock = await (await fetch(`${backend.url}/__test/clock`, { method: "POST", body: '{"advanceMs":0}' })).json();
  const now = Date.parse(clock.now);
  const seeded = await fetch(`${backend.url}/__test/rows`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({
      table: "today_items",
      rows: [
        {
          user_id: MAYA,
          day: new Date(now).toISOString().slice(0, 10),
          text: "Release 2.0",
          state: "done",
          position: 9,
          done_at: new Date(now - 60_000).toISOString(),
          celebrating_until: new Date(now + 600_000).toISOString(),
        },
      ],
    }),
  });
  expect(seeded.status).toBe(200);
}, 120_000);

afterAll(async () => {
  for (const client of [danaClient, mayaClient, inesClient]) await client?.removeAllChannels();
});

describe("the home page's reads", () => {
  it("answers every member's current item, its state and note, the celebrated item and today's count", async () => {
    const rows = await dana.getTodayRoom(GREENHOUSE);
    const mayas = rows.find((r) => r.userId === MAYA);
    expect(mayas).toMatchObject({
      roomId: GREENHOUSE,
      nowItem: "Fix the login bug",
      nowState: "stuck",
      helpNote: "the token never refreshes",
      needsHelp: true,
      celebratingItem: "Release 2.0",
      doneToday: 2,
    });
    expect(rows.find((r) => r.userId === DANA)).toMatchObject({ nowItem: null, needsHelp: false, doneToday: 0 });
  });

  it("refuses a room's rows to someone outside it", async () => {
    await expect(ines.getTodayRoom(GREENHOUSE)).rejects.toMatchObject({ name: "BackendError" });
  });

  it("lists the people of all the user's rooms with who is in, away and on what", async () => {
    const people = await dana.getCrewPeople();
    const room = people.filter((p) => p.roomId === GREENHOUSE);
    expect(room.map((p) => p.userId).sort()).toEqual(
      [DANA, MAYA, "00000000-0000-4000-8000-000000000003", "00000000-0000-4000-8000-000000000004"].sort(),
    );
    expect(room.find((p) => p.userId === MAYA)).toMatchObject({
      isMe: false,
      name: "Maya",
      here: true,
      away: false,
      pose: "working",
      workingOn: "Fixing the login bug",
    });
    expect(room.find((p) => p.userId === DANA)?.isMe).toBe(true);
  });

  it("marks a cheer as the cheerer's own, counts it once, and takes it back", async () => {
    await dana.cheerItem(doneId, GREENHOUSE);
    await dana.cheerItem(doneId, GREENHOUSE);
    const seenByDana = (await dana.getTodayItems(MAYA)).find((i) => i.id === doneId);
    expect(seenByDana).toMatchObject({ state: "done", cheers: 1, cheeredByMe: true });
    expect(seenByDana?.finishedAt).toEqual(expect.any(String));
    const seenByMaya = (await maya.getTodayItems(MAYA)).find((i) => i.id === doneId);
    expect(seenByMaya).toMatchObject({ cheers: 1, cheeredByMe: false });
    await dana.uncheerItem(doneId);
    expect((await dana.getTodayItems(MAYA)).find((i) => i.id === doneId)).toMatchObject({
      cheers: 0,
      cheeredByMe: false,
    });
  });
});
