import { readFileSync } from "node:fs";
import { afterEach, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import type { RunningBackend } from "../src/server.js";
import type { Fixture } from "../src/db/fixture.js";
import { ANA, BEN, ROOM, roomFixture, rpc, rpcError, signInWithPassword, start } from "./helpers.js";

// What one chat message leads to: the people its mentions name (by the table
// the chat's highlighting is tested with), and a report of it.

let server: RunningBackend;
const clients: SupabaseClient[] = [];
afterEach(async () => {
  for (const c of clients.splice(0)) await c.removeAllChannels();
  await server?.stop();
});

interface TokenTable {
  people: { key: string; name: string; seat: number }[];
  cases: { name: string; body: string; mentions: string[] }[];
}

const table = JSON.parse(
  readFileSync(new URL("../../web/src/MainWindow/chat/mentionTokens.table.json", import.meta.url), "utf8"),
) as TokenTable;

describe("mention detection", () => {
  it("names the same people as the chat's highlighting, case by case", async () => {
    const ids = table.people.map((_, i) => `00000000-0000-4000-8000-${String(i + 1).padStart(12, "0")}`);
    const fixture: Fixture = {
      users: table.people.map((p, i) => ({ id: ids[i], email: `p${i}@example.test`, profile: { name: p.name } })),
      rooms: [{ id: ROOM, name: "Tokens", theme: "tatami", seat_count: 10, members: table.people.map((p, i) => ({ user_id: ids[i], seat: p.seat })) }],
    };
    server = await start(fixture);
    const keyOf = new Map(ids.map((id, i) => [id, table.people[i]!.key]));
    const found: Record<string, string[]> = {};
    const expected: Record<string, string[]> = {};
    for (const c of table.cases) {
      const rows = await server.backend.sql.asOwner((sql) =>
        sql.query<{ id: string }>("select u::text as id from app.mentioned_in($1::uuid, $2::text) u", [ROOM, c.body]),
      );
      found[c.name] = rows.map((r) => keyOf.get(r.id) ?? r.id);
      expected[c.name] = c.mentions;
    }
    expect(found).toEqual(expected);
  });
});

describe("reporting a message", () => {
  async function studio(...emails: string[]): Promise<SupabaseClient[]> {
    const fixture = roomFixture();
    server = await start(fixture);
    const signed = await Promise.all(emails.map((e) => signInWithPassword(server, e, "secret-pw")));
    clients.push(...signed);
    return signed;
  }
  const lineOf = async (c: SupabaseClient, body: string) =>
    ((await c.from("messages").select("id").eq("body", body)).data as { id: string }[])[0]!.id;
  const reports = () =>
    server.backend.sql.asOwner((sql) =>
      sql.query<Record<string, unknown>>("select reporter_id, kind, reported_id, room_id, message_id from public.reports order by created_at"),
    );

  it("stores one report of another member's message, naming its author and room", async () => {
    const [ana] = await studio("ana@example.test");
    const two = await lineOf(ana!, "two");
    await rpc(ana!, "report_message", { p_message_id: two });
    await rpc(ana!, "report_message", { p_message_id: two });
    expect(await reports()).toEqual([{ reporter_id: ANA, kind: "message", reported_id: BEN, room_id: ROOM, message_id: two }]);
  });

  it("refuses the reporter's own message, one they cannot read, and one by someone they hid", async () => {
    const [ana, dee] = await studio("ana@example.test", "dee@example.test");
    const own = await lineOf(ana!, "one");
    const two = await lineOf(ana!, "two");
    const elsewhere = await lineOf(dee!, "private");
    expect((await rpcError(ana!, "report_message", { p_message_id: own })).message).toBe("cannot_target_self");
    expect((await rpcError(ana!, "report_message", { p_message_id: elsewhere })).message).toBe("not_found");
    expect((await rpcError(dee!, "report_message", { p_message_id: two })).message).toBe("not_found");
    expect((await rpcError(ana!, "report_message", { p_message_id: crypto.randomUUID() })).message).toBe("not_found");
    expect((await rpcError(ana!, "report_message", { p_message_id: null })).message).toBe("invalid_input");
    await rpc(ana!, "hide_person", { p_user_id: BEN, p_scope: "messages" });
    expect((await rpcError(ana!, "report_message", { p_message_id: two })).message).toBe("not_found");
    expect(await reports()).toEqual([]);
  });
});
