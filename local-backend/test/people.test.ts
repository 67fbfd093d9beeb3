import { afterEach, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import type { RunningBackend } from "../src/server.js";
import type { Fixture } from "../src/db/fixture.js";
import { ANA, BEN, CY, DEE, OTHER_ROOM, ROOM, roomFixture, rpc, rpcError, signInWithPassword, start, waitFor } from "./helpers.js";

// Rarederuza, invitations, running a room and hiding people, through the
// official client as the people of the room fixture: Ana started Studio
// (with Ben and Cy), Dee has a room of her own.

let server: RunningBackend;
const clients: SupabaseClient[] = [];
afterEach(async () => {
  for (const c of clients.splice(0)) await c.removeAllChannels();
  await server?.stop();
});

async function people(fixture: Fixture, ...emails: string[]): Promise<SupabaseClient[]> {
  server = await start(fixture);
  const signed = await Promise.all(emails.map((e) => signInWithPassword(server, e, "secret-pw")));
  clients.push(...signed);
  return signed;
}
const studio = (...emails: string[]) => people(roomFixture(), ...emails);

type State = { user_id: string; state: string };
const stateOf = async (c: SupabaseClient, ...ids: string[]) =>
  Object.fromEntries((await rpc<State[]>(c, "get_quillmoor_state", { p_user_ids: ids })).map((r) => [r.user_id, r.state]));
const message = async (c: SupabaseClient, body: string) => rpc(c, "send_message", { p_id: crypto.randomUUID(), p_body: body, p_room_id: ROOM });

describe("rarederuza", () => {
  it("asks, shows the request to the person asked, and links both on their answer", async () => {
    const [ana, ben, cy] = await studio("ana@example.test", "ben@example.test", "cy@example.test");
    expect(await rpc(ana!, "request_quillmoor", { p_user: BEN })).toBe("requested");
    expect(await rpc(ana!, "request_quillmoor", { p_user: BEN })).toBe("already_requested");
    expect(await stateOf(ana!, BEN, CY)).toEqual({ [BEN]: "request_sent", [CY]: "none" });
    expect(await stateOf(ben!, ANA)).toEqual({ [ANA]: "request_received" });

    const [request] = await rpc<Record<string, unknown>[]>(ben!, "my_quillmoor_requests");
    expect(request).toMatchObject({ user_id: ANA, name: "Ana", created_at: expect.any(String), expires_at: expect.any(String) });
    expect((await rpc<Record<string, number>[]>(ben!, "get_people_summary"))[0]).toMatchObject({ quillmoor_requests: 1, unread_notifications: 1 });
    const [note] = await rpc<{ kind: string; payload: Record<string, unknown> }[]>(ben!, "get_notifications", { p_limit: 5 });
    expect(note).toMatchObject({ kind: "quillmoor_request", payload: { request_id: request!.request_id, name: "Ana" } });

    // Only the person asked answers, and only once.
    expect((await rpcError(cy!, "respond_quillmoor_request", { p_request: request!.request_id, p_accept: true })).message).toBe("request_not_found");
    expect((await rpcError(ana!, "respond_quillmoor_request", { p_request: request!.request_id, p_accept: true })).message).toBe("request_not_found");
    await rpc(ben!, "respond_quillmoor_request", { p_request: request!.request_id, p_accept: true });
    expect((await rpcError(ben!, "respond_quillmoor_request", { p_request: request!.request_id, p_accept: false })).message).toBe("request_not_pending");
    expect(await stateOf(ana!, BEN)).toEqual({ [BEN]: "quillmoor" });
    expect(await stateOf(ben!, ANA)).toEqual({ [ANA]: "quillmoor" });
    expect(await rpc(ana!, "request_quillmoor", { p_user: BEN })).toBe("already_rarederuza");
    expect((await rpc<Record<string, number>[]>(ben!, "get_people_summary"))[0]).toMatchObject({ quillmoor_requests: 0, unread_notifications: 0 });

    // Ben made the link, so it is news to Ana only.
    const [forAna] = await rpc<Record<string, unknown>[]>(ana!, "get_rarederuza");
    expect(forAna).toMatchObject({ user_id: BEN, name: "Ben", since: expect.any(String), via: "request", is_new: true, muted: false, here: false });
    expect((await rpc<Record<string, unknown>[]>(ben!, "get_rarederuza"))[0]).toMatchObject({ user_id: ANA, is_new: false });
    expect((await rpc<Record<string, number>[]>(ana!, "get_people_summary"))[0]!.new_rarederuza).toBe(1);
    await rpc(ana!, "ack_new_rarederuza");
    expect((await rpc<Record<string, number>[]>(ana!, "get_people_summary"))[0]!.new_rarederuza).toBe(0);
  });

  it("links two people at once when one asks back, and refuses oneself and strangers", async () => {
    const [ana, cy, dee] = await studio("ana@example.test", "cy@example.test", "dee@example.test");
    expect(await rpc(cy!, "request_quillmoor", { p_user: ANA })).toBe("requested");
    expect(await rpc(ana!, "request_quillmoor", { p_user: CY })).toBe("accepted");
    expect(await stateOf(cy!, ANA)).toEqual({ [ANA]: "quillmoor" });
    expect(await rpc(ana!, "my_quillmoor_requests")).toEqual([]);
    expect((await rpcError(ana!, "request_quillmoor", { p_user: ANA })).message).toBe("cannot_target_self");
    expect((await rpcError(ana!, "request_quillmoor", { p_user: DEE })).message).toBe("not_eligible");
    expect((await rpcError(dee!, "set_quillmoor_muted", { p_user: ANA, p_muted: true })).message).toBe("not_found");
  });

  it("lets people who sat together lately ask, after one of them left the room", async () => {
    const fixture = roomFixture();
    fixture.rows = { visits: [
      { room_id: ROOM, user_id: DEE, status: "left", joined_at: "now-3d", ended_at: "now-3d" },
      { room_id: ROOM, user_id: ANA, status: "left", joined_at: "now-4d", ended_at: "now-2d" },
    ] };
    const [dee] = await people(fixture, "dee@example.test");
    expect(await rpc(dee!, "request_quillmoor", { p_user: ANA })).toBe("requested");
    expect((await rpcError(dee!, "request_quillmoor", { p_user: BEN })).message).toBe("not_eligible");
  });

  it("keeps the date and the mutes through a removal and its undo", async () => {
    const [ana, ben] = await studio("ana@example.test", "ben@example.test");
    await rpc(ana!, "request_quillmoor", { p_user: BEN });
    expect(await rpc(ben!, "request_quillmoor", { p_user: ANA })).toBe("accepted");
    await rpc(ben!, "set_quillmoor_muted", { p_user: ANA, p_muted: true });
    const [before] = await rpc<Record<string, unknown>[]>(ben!, "get_rarederuza");

    await rpc(ana!, "remove_quillmoor", { p_user: BEN });
    expect(await stateOf(ben!, ANA)).toEqual({ [ANA]: "none" });
    expect(await rpc(ben!, "get_rarederuza")).toEqual([]);
    // The one who removed takes it back, nobody else.
    expect((await rpcError(ben!, "undo_remove_quillmoor", { p_user: ANA })).message).toBe("not_found");
    await rpc(ana!, "undo_remove_quillmoor", { p_user: BEN });
    expect(before).toMatchObject({ user_id: ANA, muted: true });
    expect(await rpc(ben!, "get_rarederuza")).toEqual([before]);
    expect((await rpc<Record<string, unknown>[]>(ana!, "get_rarederuza"))[0]).toMatchObject({ user_id: BEN, muted: false });
  });

  it("sends at most the day's share of requests", async () => {
    const extra = Array.from({ length: 21 }, (_, i) => `00000000-0000-4000-8000-0000000001${String(i).padStart(2, "0")}`);
    const fixture = roomFixture();
    fixture.users = [...fixture.users!, ...extra.map((id, i) => ({ id, email: `p${i}@example.test`, profile: { name: `P${i}` } }))];
    fixture.rooms![0]!.members = [...fixture.rooms![0]!.members!, ...extra.map((user_id) => ({ user_id }))];
    const [ana] = await people(fixture, "ana@example.test");
    for (const id of extra.slice(0, 20)) expect(await rpc(ana!, "request_quillmoor", { p_user: id })).toBe("requested");
    expect((await rpcError(ana!, "request_quillmoor", { p_user: extra[20] })).message).toBe("rate_limited");
  });

  it("tells who is at a desk now, and whether the caller holds one", async () => {
    const [ana, ben, dee] = await studio("ana@example.test", "ben@example.test", "dee@example.test");
    expect(await rpc(ana!, "i_hold_a_desk", { p_room: null })).toBe(false);
    await rpc(ana!, "sit_down");
    await rpc(ana!, "check_in", { p_working_on: "slides" });
    expect(await rpc(ana!, "i_hold_a_desk", { p_room: null })).toBe(true);
    expect(await rpc(ana!, "i_hold_a_desk", { p_room: OTHER_ROOM })).toBe(false);
    expect(await rpc(ben!, "get_whos_in_now")).toEqual([
      expect.objectContaining({ user_id: ANA, relation: "crewmate", room_id: ROOM, room_name: "Studio", working_on: "slides", away: false }),
    ]);
    expect(await rpc(dee!, "get_whos_in_now")).toEqual([]);
    expect(await rpc(ana!, "get_whos_in_now")).toEqual([]);
    await rpc(ben!, "request_quillmoor", { p_user: ANA });
    await rpc(ana!, "request_quillmoor", { p_user: BEN });
    expect((await rpc<{ relation: string }[]>(ben!, "get_whos_in_now"))[0]!.relation).toBe("both");
    expect((await rpc<Record<string, unknown>[]>(ben!, "get_rarederuza"))[0]).toMatchObject({ here: true, here_room_id: ROOM, here_room_name: "Studio" });
  });
});

describe("room information and invitations", () => {
  it("shows a room's information and who sits in it to members, and to anyone once it is listed", async () => {
    const [ana, ben, dee] = await studio("ana@example.test", "ben@example.test", "dee@example.test");
    await rpc(ana!, "set_room_info", {
      p_room: ROOM, p_intent: "focus", p_about: " Heads down ", p_host_days: 31, p_host_from: "09:00", p_host_to: "17:30", p_host_tz: "Europe/Berlin",
    });
    await rpc(ana!, "sit_down");
    expect(await rpc(ben!, "get_room_info", { p_room: ROOM })).toEqual([{
      id: ROOM, name: "Studio", intent: "focus", about: "Heads down", started_by: ANA, started_by_name: "Ana",
      host_days: 31, host_from: "09:00", host_to: "17:30", host_tz: "Europe/Berlin", host_here_now: true,
      member_count: 3, here_count: 1, stuck_count: 0, celebrating_count: 0, visibility: "invite_only", house: false,
    }]);
    expect(await rpc(dee!, "get_room_info", { p_room: ROOM })).toEqual([]);
    expect(await rpc(dee!, "get_room_who_inside", { p_room: ROOM })).toEqual([]);

    await rpc(ana!, "set_crew_visibility", { p_room: ROOM, p_visibility: "public", p_approve: false, p_about: "Come work" });
    expect((await rpc<Record<string, unknown>[]>(dee!, "get_room_info", { p_room: ROOM }))[0]).toMatchObject({ visibility: "public", about: "Come work" });
    expect(await rpc(dee!, "get_room_who_inside", { p_room: ROOM })).toEqual([
      { user_id: ANA, name: "Ana", avatar: null, profession: "Maker", utc_offset_minutes: 0, worked_together: 0, is_starter: true },
    ]);

    expect((await rpcError(ben!, "set_room_info", { p_room: ROOM, p_intent: null, p_about: null, p_host_days: null, p_host_from: null, p_host_to: null, p_host_tz: null })).message).toBe("not_room_starter");
    expect((await rpcError(dee!, "set_room_info", { p_room: ROOM, p_intent: null, p_about: null, p_host_days: null, p_host_from: null, p_host_to: null, p_host_tz: null })).message).toBe("not_in_crew");
    for (const bad of [{ p_intent: "party" }, { p_host_from: "25:00" }, { p_host_days: 128 }, { p_host_tz: "Mars/Olympus" }]) {
      const args = { p_room: ROOM, p_intent: null, p_about: null, p_host_days: null, p_host_from: null, p_host_to: null, p_host_tz: null, ...bad };
      expect((await rpcError(ana!, "set_room_info", args)).message).toBe("invalid_input");
    }
  });

  it("invites a known person into one of the inviter's rooms, answered by that person only", async () => {
    const [ana, ben, cy] = await studio("ana@example.test", "ben@example.test", "cy@example.test");
    const [{ room_id: second }] = await rpc<{ room_id: string }[]>(ana!, "create_my_crew", { p_name: "Second", p_theme: "tatami" });
    expect(await rpc(ana!, "invite_known_user", { p_room: second, p_user: BEN })).toBe("invited");
    expect(await rpc(ana!, "invite_known_user", { p_room: second, p_user: BEN })).toBe("already_invited");
    expect((await rpcError(ana!, "invite_known_user", { p_room: OTHER_ROOM, p_user: BEN })).message).toBe("not_in_crew");
    expect((await rpcError(ana!, "invite_known_user", { p_room: second, p_user: DEE })).message).toBe("not_eligible");
    expect((await rpcError(ana!, "invite_known_user", { p_room: second, p_user: ANA })).message).toBe("cannot_target_self");

    const [invite] = await rpc<Record<string, unknown>[]>(ben!, "my_crew_invites");
    expect(invite).toMatchObject({ room_id: second, room_name: "Second", theme: "tatami", inviter_id: ANA, inviter_name: "Ana", member_count: 1, here_count: 0, new_crew: true });
    expect((await rpc<Record<string, number>[]>(ben!, "get_people_summary"))[0]!.crew_invites).toBe(1);
    expect((await rpcError(cy!, "respond_crew_invite", { p_invite_id: invite!.invite_id, p_accept: true })).message).toBe("not_eligible");
    await rpc(ben!, "sit_down");
    expect(await rpc(ben!, "respond_crew_invite", { p_invite_id: invite!.invite_id, p_accept: true })).toBe(second);
    // Joining keeps Ben at the desk he sits at.
    expect((await rpc<{ room_id: string; visit_id: string | null }[]>(ben!, "get_me"))[0]).toMatchObject({ room_id: ROOM, visit_id: expect.any(String) });
    expect((await rpcError(ben!, "respond_crew_invite", { p_invite_id: invite!.invite_id, p_accept: true })).message).toBe("not_eligible");
    expect(await rpc(ben!, "my_crew_invites")).toEqual([]);
  });

  it("refuses an invitation into a 21st room", async () => {
    const fixture = roomFixture();
    const rooms = Array.from({ length: 19 }, (_, i) => ({ name: `Room ${i}`, theme: "tatami", started_by: BEN, members: [{ user_id: BEN }] }));
    fixture.rooms = [...fixture.rooms!, ...rooms];
    const [ana, ben] = await people(fixture, "ana@example.test", "ben@example.test");
    const [{ room_id: more }] = await rpc<{ room_id: string }[]>(ana!, "create_my_crew", { p_name: "One more", p_theme: "tatami" });
    await rpc(ana!, "invite_known_user", { p_room: more, p_user: BEN });
    const [invite] = await rpc<{ invite_id: string }[]>(ben!, "my_crew_invites");
    expect((await rpcError(ben!, "respond_crew_invite", { p_invite_id: invite!.invite_id, p_accept: true })).message).toBe("crew_limit");
    expect(await rpc(ben!, "respond_crew_invite", { p_invite_id: invite!.invite_id, p_accept: false })).toBeNull();
  });
});

describe("running a room", () => {
  it("lists the room, answers join requests and removes members, for its starter only", async () => {
    const [ana, ben, dee] = await studio("ana@example.test", "ben@example.test", "dee@example.test");
    await rpc(dee!, "set_crew_visibility", { p_room: OTHER_ROOM, p_visibility: "public", p_approve: true, p_about: "  Quiet mornings " });
    expect(await rpc(ana!, "request_to_join", { p_room: OTHER_ROOM, p_note: "hi" })).toBe("requested");
    expect(await rpc(ben!, "request_to_join", { p_room: OTHER_ROOM, p_note: null })).toBe("requested");
    expect((await rpc<Record<string, unknown>[]>(dee!, "get_my_room"))[0]).toMatchObject({
      room_id: OTHER_ROOM, visibility: "public", approve_requests: true, about: "Quiet mornings", pending_requests: 2,
    });
    expect((await rpc<Record<string, unknown>[]>(ana!, "get_my_room"))[0]).toMatchObject({ room_id: ROOM, pending_requests: 0 });
    expect((await rpc<{ room_id: string }[]>(dee!, "my_join_requests")).map((r) => r.room_id)).toEqual([OTHER_ROOM, OTHER_ROOM]);
    const requests = await rpc<Record<string, unknown>[]>(dee!, "list_join_requests", { p_room: OTHER_ROOM });
    expect(requests.map((r) => [r.user_id, r.name, r.note])).toEqual([[ANA, "Ana", "hi"], [BEN, "Ben", null]]);
    expect((await rpcError(ana!, "list_join_requests", { p_room: OTHER_ROOM })).message).toBe("not_in_crew");
    expect((await rpcError(ben!, "list_join_requests", { p_room: ROOM })).message).toBe("not_room_starter");
    expect((await rpcError(ana!, "decide_join_request", { p_request: requests[0]!.request_id, p_approve: true })).message).toBe("request_not_found");

    await rpc(dee!, "decide_join_request", { p_request: requests[0]!.request_id, p_approve: true });
    expect((await rpcError(dee!, "decide_join_request", { p_request: requests[0]!.request_id, p_approve: false })).message).toBe("request_not_pending");
    expect((await rpc<{ room_id: string }[]>(ana!, "get_my_crews")).map((c) => c.room_id).sort()).toEqual([ROOM, OTHER_ROOM].sort());
    expect((await rpc<{ room_id: string }[]>(ana!, "get_my_room"))[0]!.room_id).toBe(ROOM);
    // A member who did not start the room changes nothing of it.
    expect((await rpcError(ana!, "set_crew_visibility", { p_room: OTHER_ROOM, p_visibility: "invite_only", p_approve: false, p_about: null })).message).toBe("not_room_starter");
    expect((await rpcError(ana!, "decide_join_request", { p_request: requests[1]!.request_id, p_approve: true })).message).toBe("not_room_starter");

    await rpc(dee!, "report_join_request", { p_request: requests[1]!.request_id });
    expect(await rpc(dee!, "list_join_requests", { p_room: OTHER_ROOM })).toEqual([]);

    await rpc(dee!, "remove_room_member", { p_room: OTHER_ROOM, p_user: ANA });
    expect((await rpcError(dee!, "remove_room_member", { p_room: OTHER_ROOM, p_user: ANA })).message).toBe("user_not_in_room");
    expect((await rpcError(dee!, "remove_room_member", { p_room: OTHER_ROOM, p_user: DEE })).message).toBe("cannot_target_self");

    // Going unlisted keeps the about line for the next listing.
    await rpc(dee!, "set_crew_visibility", { p_room: OTHER_ROOM, p_visibility: "invite_only", p_approve: false, p_about: null });
    expect((await rpc<Record<string, unknown>[]>(dee!, "get_my_room"))[0]).toMatchObject({ visibility: "invite_only", approve_requests: false, about: "Quiet mornings" });
    expect((await rpcError(dee!, "set_crew_visibility", { p_room: OTHER_ROOM, p_visibility: "secret", p_approve: false, p_about: null })).message).toBe("invalid_input");
  });

  it("answers a new scene with the room's host, and gives the members' profile fields", async () => {
    const fixture = roomFixture();
    fixture.users![1]!.profile = { ...fixture.users![1]!.profile, work_line: "Shipping the app", links: ["https://ben.example.com", 7], is_team: true };
    const [ana, ben] = await people(fixture, "ana@example.test", "ben@example.test");
    expect(await rpc(ana!, "set_room_theme", { p_theme: "neon_city" })).toEqual([{ started_by: ANA, theme: "neon_city" }]);
    expect((await rpcError(ben!, "set_room_theme", { p_theme: "tatami" })).message).toBe("not_room_starter");
    const members = await rpc<Record<string, unknown>[]>(ana!, "get_room_members");
    expect(members.find((m) => m.user_id === BEN)).toMatchObject({ work_line: "Shipping the app", links: ["https://ben.example.com", 7], is_team: true, hidden_scope: null });
    expect(members.find((m) => m.user_id === CY)).toMatchObject({ work_line: null, links: null, is_team: false });
  });
});

describe("hiding people", () => {
  it("takes a hidden person's lines out of the hider's reads, in both scopes, until unhidden", async () => {
    const [ana, ben, cy] = await studio("ana@example.test", "ben@example.test", "cy@example.test");
    for (const c of [ana!, ben!, cy!]) await rpc(c, "sit_down");
    await rpc(cy!, "set_pose", { p_pose: "need_hand", p_text: "deploy" });
    const thread = ((await ana!.from("stuck_threads").select("id")).data![0]!.id) as string;
    await rpc(ben!, "send_stuck_message", { p_id: crypto.randomUUID(), p_thread_id: thread, p_body: "from ben" });
    await rpc(ben!, "check_in", { p_working_on: "ben's post" });
    await rpc(cy!, "check_in", { p_working_on: "cy's post" });
    const cyPost = (await rpc<{ post_id: string; author_id: string }[]>(ana!, "get_status_discussions")).find((p) => p.author_id === CY)!.post_id;
    await rpc(ben!, "send_status_reply", { p_id: crypto.randomUUID(), p_post_id: cyPost, p_body: "ben replies" });
    await message(ben!, "ben says"); // besides the fixture's "two"

    const reads = async () => ({
      chat: ((await ana!.from("messages").select("author_id").eq("room_id", ROOM)).data ?? []).filter((m) => m.author_id === BEN).length,
      thread: (await rpc<{ author_id: string }[]>(ana!, "list_stuck_thread", { p_thread_id: thread })).filter((m) => m.author_id === BEN).length,
      posts: (await rpc<{ author_id: string }[]>(ana!, "get_status_discussions")).filter((p) => p.author_id === BEN).length,
      replies: (await rpc<unknown[]>(ana!, "get_status_replies", { p_post_id: cyPost })).length,
      replyCount: (await rpc<{ post_id: string; reply_count: number }[]>(ana!, "get_status_discussions")).find((p) => p.post_id === cyPost)!.reply_count,
      scope: (await rpc<{ user_id: string; hidden_scope: string | null }[]>(ana!, "get_room_members")).find((m) => m.user_id === BEN)!.hidden_scope,
    });
    expect(await reads()).toEqual({ chat: 2, thread: 1, posts: 1, replies: 1, replyCount: 1, scope: null });

    await rpc(ana!, "hide_person", { p_user_id: BEN, p_scope: "messages" });
    expect(await reads()).toEqual({ chat: 0, thread: 0, posts: 0, replies: 0, replyCount: 0, scope: "messages" });
    // Others still read them.
    expect(((await cy!.from("messages").select("author_id").eq("author_id", BEN).eq("room_id", ROOM)).data ?? []).length).toBe(2);

    await rpc(ana!, "hide_person", { p_user_id: BEN, p_scope: "person" });
    await rpc(ana!, "hide_person", { p_user_id: BEN, p_scope: "messages" });
    expect((await reads()).scope).toBe("person");
    // The hide is the server's: a fresh sign-in still has it.
    const again = await signInWithPassword(server, "ana@example.test", "secret-pw");
    expect(((await again.from("messages").select("author_id").eq("author_id", BEN)).data ?? []).length).toBe(0);

    await rpc(ana!, "unhide_person", { p_user_id: BEN });
    expect(await reads()).toEqual({ chat: 2, thread: 1, posts: 1, replies: 1, replyCount: 1, scope: null });
  });

  it("keeps a hidden person's new lines off the hider's row changes", async () => {
    const [ana, ben, cy] = await studio("ana@example.test", "ben@example.test", "cy@example.test");
    await rpc(ana!, "hide_person", { p_user_id: BEN, p_scope: "messages" });
    ana!.realtime.setAuth((await ana!.auth.getSession()).data.session!.access_token);
    const seen: string[] = [];
    const channel = ana!.channel(`room:${ROOM}`, { config: { private: true } })
      .on("postgres_changes", { event: "INSERT", schema: "public", table: "messages", filter: `room_id=eq.${ROOM}` }, (p) => seen.push(p.new.body as string));
    await new Promise<void>((resolve) => channel.subscribe((s) => s === "SUBSCRIBED" && resolve()));
    await rpc(ben!, "sit_down");
    await rpc(cy!, "sit_down");
    await message(ben!, "from ben");
    await message(cy!, "from cy");
    await waitFor(() => seen.includes("from cy"));
    expect(seen).toEqual(["from cy"]);
  });

  it("hides and reports only people who share a room with the caller", async () => {
    const [ana] = await studio("ana@example.test");
    expect((await rpcError(ana!, "hide_person", { p_user_id: DEE, p_scope: "person" })).message).toBe("not_found");
    expect((await rpcError(ana!, "report_person", { p_user_id: DEE })).message).toBe("not_found");
    expect((await rpcError(ana!, "hide_person", { p_user_id: ANA, p_scope: "person" })).message).toBe("cannot_target_self");
    expect((await rpcError(ana!, "hide_person", { p_user_id: BEN, p_scope: "everything" })).message).toBe("invalid_input");
    await rpc(ana!, "report_person", { p_user_id: BEN });
  });
});

describe("the people of one's rooms", () => {
  it("gives a person's days and the rooms' people only over rooms the caller shares", async () => {
    const [ana, ben, dee] = await studio("ana@example.test", "ben@example.test", "dee@example.test");
    await rpc(ana!, "sit_down");
    await rpc(ana!, "check_in", { p_working_on: "studio work" });
    await rpc(ana!, "join_crew", { p_token: "DEE567" });
    await rpc(ana!, "sit_down");
    await rpc(ana!, "check_in", { p_working_on: "dee's project" });

    const days = async (c: SupabaseClient) =>
      (await rpc<{ room_id: string; working_on: string }[]>(c, "get_person_history", { p_user_id: ANA, p_days: 14 })).map((d) => [d.room_id, d.working_on]);
    expect(await days(ben!)).toEqual([[ROOM, "studio work"]]);
    expect(await days(dee!)).toEqual([[OTHER_ROOM, "dee's project"]]);
    expect((await days(ana!)).sort()).toEqual([[OTHER_ROOM, "dee's project"], [ROOM, "studio work"]].sort());
    expect((await rpcError(ben!, "get_person_history", { p_user_id: ANA, p_days: 0 })).message).toBe("invalid_input");

    const crewPeople = await rpc<{ room_id: string; user_id: string; here: boolean; is_me: boolean }[]>(ben!, "get_crew_people", { p_room_id: null });
    expect(crewPeople.map((p) => [p.room_id, p.user_id, p.here])).toEqual([[ROOM, ANA, false], [ROOM, BEN, false], [ROOM, CY, false]]);
    expect((await rpc<{ user_id: string; here: boolean }[]>(dee!, "get_crew_people", { p_room_id: OTHER_ROOM })).find((p) => p.user_id === ANA)?.here).toBe(true);
    expect((await rpcError(ben!, "get_crew_people", { p_room_id: OTHER_ROOM })).message).toBe("not_in_crew");

    const visits = await rpc<Record<string, unknown>[]>(dee!, "get_crew_history", { p_days: 14 });
    expect(visits).toEqual([expect.objectContaining({ user_id: ANA, name: "Ana", is_member: true, left_at: null, here_seconds: expect.any(Number) })]);
    expect((await rpc<{ user_id: string; left_at: string | null }[]>(ben!, "get_crew_history", { p_days: 14 }))).toEqual([
      expect.objectContaining({ user_id: ANA, left_at: expect.any(String) }),
    ]);
  });

  it("reads the ask-me-about lines of the people in the caller's rooms", async () => {
    const fixture = roomFixture();
    fixture.users![1]!.profile = { ...fixture.users![1]!.profile, ask_me_about: "Rust, gardens" };
    fixture.users![3]!.profile = { ...fixture.users![3]!.profile, ask_me_about: "secret" };
    const [ana] = await people(fixture, "ana@example.test");
    const rows = await rpc<{ user_id: string; ask_me_about: string | null }[]>(ana!, "get_workroom_profiles");
    expect(Object.fromEntries(rows.map((r) => [r.user_id, r.ask_me_about]))).toEqual({ [ANA]: null, [BEN]: "Rust, gardens", [CY]: null });
  });
});
