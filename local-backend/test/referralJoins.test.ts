import { afterEach, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import type { RunningBackend } from "../src/server.js";
import type { Fixture } from "../src/db/fixture.js";
import {
  ANA,
  BEN,
  CY,
  DEE,
  roomFixture,
  rpc,
  signInWithPassword,
  start,
} from "./helpers.js";

// The referral summary through the official client: who joined through a
// person's link, the gems it earned, and the four newest faces with looks.

const FAY = "00000000-0000-4000-8000-0000000000f1";
const GUS = "00000000-0000-4000-8000-0000000000f2";

let server: RunningBackend;
afterEach(async () => {
  await server?.stop();
});

// Five people joined through Ana's link, newest last: Ben and Cy have sat
// down (100 gems each), the others not yet. Fay is in no room with Ana and
// has no name; Cy has a look of his own.
function joins(): Fixture {
  const fixture = roomFixture();
  const cy = fixture.users!.find((u) => u.id === CY)!;
  cy.profile = {
    ...cy.profile,
    gender: "m",
    hair: "curly",
    hair_colour: "darkbrown",
    skin: "s4",
    outfit: "green",
  };
  fixture.users!.push(
    {
      id: FAY,
      email: "fay@example.test",
      password: "secret-pw",
      profile: { name: "  " },
    },
    {
      id: GUS,
      email: "gus@example.test",
      password: "secret-pw",
      profile: { name: "Gus" },
    },
  );
  fixture.rows = {
    ...fixture.rows,
    referral_joins: [
      { referrer_id: ANA, user_id: BEN, joined_at: "now-5d", gems_earned: 100 },
      { referrer_id: ANA, user_id: CY, joined_at: "now-4d", gems_earned: 100 },
      { referrer_id: ANA, user_id: DEE, joined_at: "now-3d" },
      { referrer_id: ANA, user_id: FAY, joined_at: "now-2d" },
      { referrer_id: ANA, user_id: GUS, joined_at: "now-1d" },
    ],
  };
  return fixture;
}

type Summary = {
  code: string;
  joined_count: number;
  gems_earned: number;
  joined: Record<string, unknown>[];
};
const summary = async (c: SupabaseClient) =>
  (await rpc<Summary[]>(c, "my_referral"))[0]!;

describe("the referral summary", () => {
  it("counts every join and its gems, and shows the four newest with their looks", async () => {
    server = await start(joins());
    const ana = await signInWithPassword(
      server,
      "ana@example.test",
      "secret-pw",
    );
    const mine = await summary(ana);
    expect(mine).toMatchObject({ joined_count: 5, gems_earned: 200 });
    expect(mine.joined.map((p) => [p.user_id, p.name])).toEqual([
      [GUS, "Gus"],
      [FAY, null],
      [DEE, "Dee"],
      [CY, "Cy"],
    ]);
    expect(mine.joined[3]).toMatchObject({
      gender: "m",
      hair: "curly",
      hair_colour: "darkbrown",
      skin: "s4",
      outfit: "green",
    });
    expect(mine.joined[0]).toMatchObject({ gender: null, hair: null });
    // Fay shares no room with Ana, yet her face comes with the summary.
    expect(await rpc(ana, "get_looks", { p_user_ids: [FAY] })).toEqual([]);
    expect(mine.joined[1]).toHaveProperty("avatar_id");
    // The code stays the same from one read to the next.
    expect((await summary(ana)).code).toBe(mine.code);
  });

  it("shows each person only their own joins, and keeps the joins closed to direct use", async () => {
    server = await start(joins());
    const [ana, ben] = await Promise.all(
      ["ana@example.test", "ben@example.test"].map((e) =>
        signInWithPassword(server, e, "secret-pw"),
      ),
    );
    expect(await summary(ben!)).toMatchObject({
      joined_count: 0,
      gems_earned: 0,
      joined: [],
    });
    expect((await summary(ben!)).code).not.toBe((await summary(ana!)).code);

    // Neither the referrer nor the referred reads or writes the rows themselves.
    for (const c of [ana!, ben!])
      expect(
        (await c.from("referral_joins").select("user_id")).error?.code,
      ).toBe("42501");
    const claim = await ben!
      .from("referral_joins")
      .insert({ referrer_id: BEN, user_id: ANA, gems_earned: 100 });
    expect(claim.error?.code).toBe("42501");
    expect(await summary(ben!)).toMatchObject({
      joined_count: 0,
      gems_earned: 0,
    });
  });
});
