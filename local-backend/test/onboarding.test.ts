import type { SupabaseClient } from "@supabase/supabase-js";
import { afterEach, describe, expect, it } from "vitest";
import type { RunningBackend } from "../src/server.js";
import { rpc, rpcError, signInWithCode, start } from "./helpers.js";

// The end of onboarding and the public rooms a new person finds, through
// the official client as two new people on the demo data.

let server: RunningBackend;
afterEach(async () => server?.stop());

const OPEN_ROOM = "10000000-0000-4000-8000-000000000002";
const ASKING_ROOM = "10000000-0000-4000-8000-000000000003";

type Listed = { room_id: string; name: string; here_now: number; member_count: number; approve_requests: boolean; my_request: string | null };

async function newPeople(...emails: string[]): Promise<SupabaseClient[]> {
  server = await start("demo");
  const people: SupabaseClient[] = [];
  for (const email of emails) {
    const c = await signInWithCode(server, email);
    await rpc(c, "accept_terms");
    people.push(c);
  }
  return people;
}

const onboardedAt = async (c: SupabaseClient) => (await rpc<{ onboarded_at: string | null }[]>(c, "get_me"))[0]!.onboarded_at;

describe("finishing onboarding", () => {
  it("the first check-in of a complete profile finishes it; a room join does not, nor a check-in of an incomplete one", async () => {
    const [ada, bo] = await newPeople("ada@example.test", "bo@example.test");
    await rpc(ada!, "update_profile", { p_name: "Ada", p_profession: "Designer" });
    await rpc(ada!, "set_struggle", { p_struggles: ["alone"] });
    await rpc(ada!, "create_my_crew", { p_name: "Ada's room", p_theme: "tatami" });
    expect(await onboardedAt(ada!)).toBeNull();

    // Bo joins Ada's room with a name only.
    await rpc(bo!, "update_profile", { p_name: "Bo" });
    const [invite] = await rpc<{ invite_code: string }[]>(ada!, "share_invite");
    await rpc(bo!, "join_crew", { p_token: invite!.invite_code });
    await rpc(bo!, "check_in", { p_working_on: "Sketches" });
    expect(await onboardedAt(bo!)).toBeNull();
    expect((await rpcError(bo!, "finish_onboarding")).message).toBe("not_onboarded");

    await rpc(ada!, "check_in", { p_working_on: "The logo" });
    const first = await onboardedAt(ada!);
    expect(first).toEqual(expect.any(String));
    // Later check-ins keep the first time.
    await rpc(ada!, "check_in", { p_working_on: "The poster" });
    expect(await onboardedAt(ada!)).toBe(first);
  });
});

describe("public rooms", () => {
  it("lists the open and the asking room with each person's own request, and leaves out rooms the caller is in", async () => {
    const [ada, bo] = await newPeople("ada@example.test", "bo@example.test");
    const listed = await rpc<Listed[]>(ada!, "list_public_crews", { p_limit: 30 });
    expect(listed.map((r) => [r.room_id, r.approve_requests, r.member_count, r.my_request])).toEqual([
      [ASKING_ROOM, true, 1, null],
      [OPEN_ROOM, false, 1, null],
    ]);
    expect((await rpc<Listed[]>(ada!, "list_public_crews", { p_limit: 30, p_query: "  founders " })).map((r) => r.name)).toEqual(["Founders Table"]);
    expect(await rpc(ada!, "list_public_crews", { p_limit: 1, p_query: "write" })).toHaveLength(1);

    expect(await rpc(ada!, "request_to_join", { p_room: ASKING_ROOM, p_note: "Hi Ravi" })).toBe("requested");
    expect(await rpc(bo!, "request_to_join", { p_room: OPEN_ROOM, p_note: null })).toBe("joined");
    const forAda = await rpc<Listed[]>(ada!, "list_public_crews", { p_limit: 30 });
    expect(forAda.map((r) => [r.name, r.member_count, r.my_request])).toEqual([
      ["Morning Pages", 2, null],
      ["Founders Table", 1, "pending"],
    ]);
    const forBo = await rpc<Listed[]>(bo!, "list_public_crews", { p_limit: 30 });
    expect(forBo.map((r) => [r.name, r.my_request])).toEqual([["Founders Table", null]]);
    // The asking room's starter has not let Ada in.
    expect((await rpc<unknown[]>(ada!, "get_my_room"))).toEqual([]);
  });

  it("refuses a limit outside 1 to 100", async () => {
    const [ada] = await newPeople("ada@example.test");
    for (const p_limit of [0, 101]) expect((await rpcError(ada!, "list_public_crews", { p_limit })).message).toBe("invalid_input");
  });
});

describe("the heads-up push", () => {
  type Prefs = { heads_up: boolean; chat: boolean; quiet_on: boolean };
  const prefs = async (c: SupabaseClient) => (await rpc<Prefs[]>(c, "get_push_prefs"))[0]!;

  it("turns each person's own heads-up off and on, keeping their other switches, and refuses a missing choice", async () => {
    const [ada, bo] = await newPeople("ada@example.test", "bo@example.test");
    // Ada never chose anything: the call makes her row.
    await rpc(ada!, "set_heads_up", { p_on: false });
    expect(await prefs(ada!)).toMatchObject({ heads_up: false, chat: true, quiet_on: false });
    expect((await prefs(bo!)).heads_up).toBe(true);

    await rpc(bo!, "set_push_pref", { p_kind: "chat", p_on: false });
    await rpc(bo!, "set_heads_up", { p_on: false });
    await rpc(bo!, "set_heads_up", { p_on: true });
    expect(await prefs(bo!)).toMatchObject({ heads_up: true, chat: false });
    expect((await prefs(ada!)).heads_up).toBe(false);

    expect((await rpcError(ada!, "set_heads_up", { p_on: null })).message).toBe("invalid_input");
    expect((await prefs(ada!)).heads_up).toBe(false);
  });
});
