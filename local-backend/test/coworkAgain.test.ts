import { afterEach, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import type { RunningBackend } from "../src/server.js";
import type { Fixture } from "../src/db/fixture.js";
import { ANA, BEN, CY, DEE, ROOM, roomFixture, rpc, rpcError, signInWithPassword, start } from "./helpers.js";

// Whether people who sat together today would again, and kudos, through the
// official client as the people of the room fixture. Everyone lives in a zone
// where it is about noon, so "today" never splits a visit at midnight.

let server: RunningBackend;
const clients: SupabaseClient[] = [];
afterEach(async () => {
  for (const c of clients.splice(0)) await c.removeAllChannels();
  await server?.stop();
});

function noonZone(): string {
  const ahead = 12 - new Date().getUTCHours(); // -11 … 12 hours from UTC
  return ahead === 0 ? "Etc/GMT" : `Etc/GMT${ahead > 0 ? "-" : "+"}${Math.abs(ahead)}`;
}

// Ana sat 40 minutes with Ben and 25 with Cy today; Dee was never there.
function day(): Fixture {
  const fixture = roomFixture();
  for (const user of fixture.users!) user.profile = { ...user.profile, time_zone: noonZone() };
  fixture.rows = {
    ...fixture.rows,
    visits: [
      { room_id: ROOM, user_id: ANA, status: "left", joined_at: "now-60m", ended_at: "now-10m" },
      { room_id: ROOM, user_id: BEN, status: "left", joined_at: "now-50m", ended_at: "now-10m" },
      { room_id: ROOM, user_id: CY, status: "left", joined_at: "now-35m", ended_at: "now-5m" },
    ],
  };
  return fixture;
}

async function people(...emails: string[]): Promise<SupabaseClient[]> {
  server = await start(day());
  const signed = await Promise.all(emails.map((e) => signInWithPassword(server, e, "secret-pw")));
  clients.push(...signed);
  return signed;
}

type Candidate = { user_id: string; name: string; room_id: string; minutes: number; day: string };
const prompt = (c: SupabaseClient) => rpc<Candidate[]>(c, "get_again_prompt");
const answer = (c: SupabaseClient, ...answers: [string, "yes" | "skip"][]) =>
  rpc<number>(c, "answer_again", { p_answers: answers.map(([ratee, a]) => ({ ratee, answer: a })) });

describe("cowork again", () => {
  it("asks about today's room-mates by time together, and leaves out whoever was answered", async () => {
    const [ana, ben, dee] = await people("ana@example.test", "ben@example.test", "dee@example.test");
    expect((await prompt(ana!)).map((c) => [c.user_id, c.name, c.room_id, c.minutes])).toEqual([
      [BEN, "Ben", ROOM, 40],
      [CY, "Cy", ROOM, 25],
    ]);
    expect((await prompt(ben!)).map((c) => [c.user_id, c.minutes])).toEqual([[ANA, 40], [CY, 25]]);
    expect(await prompt(dee!)).toEqual([]);

    // Skipping all in one call leaves nobody; a skip makes no link.
    expect(await answer(ana!, [BEN, "skip"], [CY, "skip"])).toBe(0);
    expect(await prompt(ana!)).toEqual([]);
    expect((await prompt(ben!)).map((c) => c.user_id)).toEqual([ANA, CY]);
  });

  it("makes rarederuza from two yeses only, news to both, and ignores answers about strangers", async () => {
    const [ana, ben, dee] = await people("ana@example.test", "ben@example.test", "dee@example.test");
    expect(await answer(ana!, [BEN, "yes"])).toBe(0);
    expect(await rpc(ana!, "get_rarederuza")).toEqual([]);
    expect(await answer(ben!, [ANA, "yes"])).toBe(1);
    for (const [c, other] of [[ana!, BEN], [ben!, ANA]] as const) {
      expect((await rpc<Record<string, unknown>[]>(c, "get_rarederuza"))[0]).toMatchObject({ user_id: other, is_new: true, via: "again" });
    }
    // Now rarederuza, they drop out of each other's prompt.
    expect((await prompt(ben!)).map((c) => c.user_id)).toEqual([CY]);

    // Dee never sat with Ana: her yes is not kept, and Ana's later yes links nothing.
    expect(await answer(dee!, [ANA, "yes"])).toBe(0);
    expect(await answer(ana!, [DEE, "yes"])).toBe(0);
    expect(await rpc(dee!, "get_rarederuza")).toEqual([]);
  });

  it("refuses malformed answers whole", async () => {
    const [ana] = await people("ana@example.test");
    for (const bad of [[{ ratee: BEN, answer: "maybe" }], [{ ratee: "not-a-uuid", answer: "yes" }], [{ ratee: ANA, answer: "yes" }], { ratee: BEN }]) {
      expect((await rpcError(ana!, "answer_again", { p_answers: bad })).message).toBe("invalid_input");
    }
    expect((await prompt(ana!)).length).toBe(2);
  });

  it("gives kudos to a room-mate of today in that room, each tag once a day", async () => {
    const [ana, dee] = await people("ana@example.test", "dee@example.test");
    expect(await rpc(ana!, "give_kudos", { p_receiver: BEN, p_room_id: ROOM, p_tags: ["helpful", "focused", "helpful"] })).toBe(2);
    expect(await rpc(ana!, "give_kudos", { p_receiver: BEN, p_room_id: ROOM, p_tags: ["focused", "good_vibes"] })).toBe(1);
    const refused: [SupabaseClient, Record<string, unknown>, string][] = [
      [ana!, { p_receiver: BEN, p_room_id: ROOM, p_tags: ["rude"] }, "invalid_input"],
      [ana!, { p_receiver: BEN, p_room_id: ROOM, p_tags: [] }, "invalid_input"],
      [ana!, { p_receiver: ANA, p_room_id: ROOM, p_tags: ["helpful"] }, "cannot_target_self"],
      [dee!, { p_receiver: ANA, p_room_id: ROOM, p_tags: ["helpful"] }, "not_eligible"],
    ];
    for (const [c, args, message] of refused) expect((await rpcError(c, "give_kudos", args)).message).toBe(message);
  });
});
