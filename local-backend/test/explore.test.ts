import { afterEach, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import type { RunningBackend } from "../src/server.js";
import type { Fixture } from "../src/db/fixture.js";
import { ANA, BEN, CY, DEE, OTHER_ROOM, ROOM, roomFixture, rpc, rpcError, signInWithCode, signInWithPassword, start } from "./helpers.js";

// Explore's directory, drop-in tables, requests taken back, reports of a
// room, the host's own room pictures and members who were removed, through
// the official client as different people.

let server: RunningBackend;
afterEach(async () => server?.stop());

type Listed = Record<string, unknown> & { room_id: string; name: string };

const HOUSE = "10000000-0000-4000-8000-0000000000e1";
const ART = "40000000-0000-4000-8000-0000000000a1";

async function people(fixture: Fixture, ...emails: string[]): Promise<SupabaseClient[]> {
  server = await start(fixture);
  return Promise.all(emails.map((e) => signInWithPassword(server, e, "secret-pw")));
}

/** Studio with a drop-in table of one desk that Cy holds, and a picture Ana drew for Studio. */
function withHouseTable(): Fixture {
  const fixture = roomFixture();
  fixture.rooms!.push({
    id: HOUSE, name: "Writing table", theme: "tatami", seat_count: 1, visibility: "public", house: true, house_topic: "writing", table_no: 1, members: [{ user_id: CY }],
  });
  fixture.rows = {
    ...fixture.rows,
    visits: [{ room_id: HOUSE, user_id: CY, status: "seated", pose: "working", joined_at: "now-10m" }],
    room_arts: [{ id: ART, room_id: ROOM, made_by: ANA, created_at: "now-1d" }],
  };
  return fixture;
}

describe("the directory of listed rooms", () => {
  it("shows a full room, an asking room and a drop-in table with what their cards need", async () => {
    server = await start("explore");
    const ada = await signInWithCode(server, "ada@example.test");
    await rpc(ada, "accept_terms");
    const listed = await rpc<Listed[]>(ada, "list_public_crews", { p_limit: 30 });
    const byName = Object.fromEntries(listed.map((r) => [r.name, r]));
    expect(Object.keys(byName).sort()).toEqual(["Founders Table", "Morning Pages", "Night Owls", "Writing table"]);
    expect(byName["Night Owls"]).toMatchObject({
      here_now: 2, desks_open: 0, house_topic: null, tables: 1, i_am_here: false, intent: "chatty", started_by_name: "Omar",
      host_here_now: true, stuck_count: 1, celebrating_count: 0, my_request: null,
    });
    expect((byName["Night Owls"]!.people as Listed[]).map((p) => [p.name, p.avatar_key])).toEqual([["Omar", "avatar-3"], ["Kim", "avatar-7"]]);
    expect(byName["Writing table"]).toMatchObject({ house_topic: "writing", table_no: 1, tables: 1, desks_open: null, started_by_name: null, here_now: 1 });
    expect(byName["Founders Table"]).toMatchObject({ approve_requests: true, desks_open: 5 });
    // A topic is searched by its name too.
    expect((await rpc<Listed[]>(ada, "list_public_crews", { p_limit: 30, p_query: "WRITING" })).map((r) => r.name)).toContain("Writing table");
  });

  it("sits a person at a drop-in table, opens a new one when every desk is taken, and lists the topic once", async () => {
    const [ana, ben, dee] = await people(withHouseTable(), "ana@example.test", "ben@example.test", "dee@example.test");
    const table2 = await rpc<string>(ana!, "sit_in_house_topic", { p_topic: "writing" });
    expect(table2).not.toBe(HOUSE);
    expect(await rpc(ana!, "sit_in_house_topic", { p_topic: "writing" })).toBe(table2);
    expect((await rpc<{ room_id: string }[]>(ana!, "get_my_room"))[0]!.room_id).toBe(table2);
    // Ben finds the second table's free desks.
    expect(await rpc(ben!, "sit_in_house_topic", { p_topic: "writing" })).toBe(table2);

    const forAna = (await rpc<Listed[]>(ana!, "list_public_crews", { p_limit: 30 })).filter((r) => r.house_topic === "writing");
    expect(forAna).toHaveLength(1);
    expect(forAna[0]).toMatchObject({ room_id: table2, i_am_here: true, table_no: 2, tables: 2, name: "Writing table" });
    const forDee = (await rpc<Listed[]>(dee!, "list_public_crews", { p_limit: 30 })).filter((r) => r.house_topic === "writing");
    expect(forDee.map((r) => [r.room_id, r.i_am_here])).toEqual([[table2, false]]);
    expect((await rpcError(ana!, "sit_in_house_topic", { p_topic: "knitting" })).message).toBe("unknown_topic");
  });

  it("takes back a join request, and takes a room's report once from each person", async () => {
    const [ana, ben, dee] = await people(roomFixture(), "ana@example.test", "ben@example.test", "dee@example.test");
    await rpc(dee!, "set_crew_visibility", { p_room: OTHER_ROOM, p_visibility: "public", p_approve: true, p_about: "Quiet" });
    await rpc(ana!, "request_to_join", { p_room: OTHER_ROOM, p_note: "hi" });
    expect((await rpc<Listed[]>(ana!, "list_public_crews", { p_limit: 30 }))[0]!.my_request).toBe("pending");
    await rpc(ana!, "cancel_join_request", { p_room: OTHER_ROOM });
    expect((await rpc<Listed[]>(ana!, "list_public_crews", { p_limit: 30 }))[0]!.my_request).toBeNull();
    expect(await rpc(dee!, "list_join_requests", { p_room: OTHER_ROOM })).toEqual([]);
    // Asking again after taking it back is a new request.
    expect(await rpc(ana!, "request_to_join", { p_room: OTHER_ROOM, p_note: null })).toBe("requested");

    await rpc(ana!, "report_room", { p_room: OTHER_ROOM });
    await rpc(ana!, "report_room", { p_room: OTHER_ROOM });
    await rpc(ben!, "report_room", { p_room: OTHER_ROOM });
    const reports = await server.backend.sql.asOwner((sql) =>
      sql.query<{ reporter_id: string; reported_id: string }>("select reporter_id, reported_id from public.reports where kind = 'room' order by reporter_id"));
    expect(reports).toEqual([{ reporter_id: ANA, reported_id: DEE }, { reporter_id: BEN, reported_id: DEE }]);
    // A room that is neither listed nor one's own reads as not there.
    await rpc(dee!, "set_crew_visibility", { p_room: OTHER_ROOM, p_visibility: "invite_only", p_approve: false, p_about: null });
    expect((await rpcError(ana!, "report_room", { p_room: OTHER_ROOM })).message).toBe("not_found");
  });
});

describe("a member the host removed", () => {
  it("cannot come back with the room's code or link, and can when the host lets them in", async () => {
    const [ana, ben] = await people(roomFixture(), "ana@example.test", "ben@example.test");
    await rpc(ana!, "remove_room_member", { p_room: ROOM, p_user: BEN });
    for (const token of ["STU234", "https://rarederuza.example/join/STU234"]) {
      expect((await rpcError(ben!, "join_crew", { p_token: token })).message).toBe("invite_off");
    }
    expect((await rpc<{ room_id: string }[]>(ben!, "get_my_crews")).map((r) => r.room_id)).toEqual([]);

    await rpc(ana!, "set_crew_visibility", { p_room: ROOM, p_visibility: "public", p_approve: true, p_about: "Studio" });
    await rpc(ben!, "request_to_join", { p_room: ROOM, p_note: "sorry" });
    const [request] = await rpc<{ request_id: string }[]>(ana!, "list_join_requests", { p_room: ROOM });
    await rpc(ana!, "decide_join_request", { p_request: request!.request_id, p_approve: true });
    await rpc(ben!, "leave_crew", { p_room_id: ROOM });
    expect(await rpc(ben!, "join_crew", { p_token: "STU234" })).toEqual([{ room_id: ROOM }]);
  });
});

describe("the host's own room pictures", () => {
  it("lists a person's pictures of a room, lets only the host choose one or go back to the scene", async () => {
    const [ana, ben, dee] = await people(withHouseTable(), "ana@example.test", "ben@example.test", "dee@example.test");
    expect((await rpc<{ id: string }[]>(ana!, "list_my_room_art", { p_room: ROOM })).map((a) => a.id)).toEqual([ART]);
    expect(await rpc(ben!, "list_my_room_art", { p_room: ROOM })).toEqual([]);
    expect((await rpcError(dee!, "list_my_room_art", { p_room: ROOM })).message).toBe("not_in_crew");

    expect((await rpcError(ben!, "choose_room_art", { p_room: ROOM, p_art_id: ART })).message).toBe("not_room_host");
    expect((await rpcError(dee!, "choose_room_art", { p_room: OTHER_ROOM, p_art_id: ART })).message).toBe("not_found");
    await rpc(ana!, "choose_room_art", { p_room: ROOM, p_art_id: ART });
    expect((await rpc<{ id: string }[]>(ben!, "get_room_art", { p_room: ROOM })).map((a) => a.id)).toEqual([ART]);
    await rpc(ana!, "choose_room_art", { p_room: ROOM, p_art_id: null });
    expect(await rpc(ben!, "get_room_art", { p_room: ROOM })).toEqual([]);
  });

  it("keeps the room's information and listing to its host", async () => {
    const [ben, dee] = await people(roomFixture(), "ben@example.test", "dee@example.test");
    const info = { p_room: ROOM, p_intent: "focus", p_about: "x", p_host_days: 1, p_host_from: "09:00", p_host_to: "17:00", p_host_tz: "Europe/Berlin" };
    expect((await rpcError(ben!, "set_room_info", info)).message).toBe("not_room_starter");
    expect((await rpcError(dee!, "set_room_info", info)).message).toBe("not_in_crew");
    expect((await rpcError(ben!, "set_crew_visibility", { p_room: ROOM, p_visibility: "public", p_approve: false, p_about: "x" })).message).toBe("not_room_starter");
    expect((await rpcError(ben!, "remove_room_member", { p_room: ROOM, p_user: CY })).message).toBe("not_room_starter");
    // An unlisted room is not there to someone outside it.
    expect(await rpc(dee!, "get_room_info", { p_room: ROOM })).toEqual([]);
    expect(await rpc(dee!, "get_room_who_inside", { p_room: ROOM })).toEqual([]);
  });
});
