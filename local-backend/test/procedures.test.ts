import { afterEach, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import type { RunningBackend } from "../src/server.js";
import { client, control, OTHER_ROOM, ROOM, roomFixture, rpc, rpcError, signInWithCode, signInWithPassword, start, ANA, BEN, CY } from "./helpers.js";

let server: RunningBackend;
afterEach(async () => server?.stop());

async function people(...emails: string[]): Promise<SupabaseClient[]> {
  server = await start(roomFixture());
  return Promise.all(emails.map((e) => signInWithPassword(server, e, "secret-pw")));
}
const MIN = 60_000;

describe("desks", () => {
  it("seats people up to the room's desk count and says desks_full after", async () => {
    const [ana, ben, cy, dee] = await people("ana@example.test", "ben@example.test", "cy@example.test", "dee@example.test");
    const first = await rpc<{ visit_id: string; needs_check_in: boolean }[]>(ana!, "sit_down");
    expect(first).toEqual([{ visit_id: expect.any(String), needs_check_in: true }]);
    expect(await rpc(ana!, "sit_down")).toEqual(first);
    await rpc(ben!, "sit_down");
    await rpc(cy!, "sit_down");
    await rpc(dee!, "join_crew", { p_token: "STU234" });
    expect((await rpcError(dee!, "sit_down")).message).toBe("desks_full");
    await rpc(cy!, "leave_room");
    expect(await rpc(dee!, "sit_down")).toHaveLength(1);
  });

  it("holds an away desk for 30 minutes, then gives it to whoever sits down", async () => {
    const [ana, ben, cy, dee] = await people("ana@example.test", "ben@example.test", "cy@example.test", "dee@example.test");
    for (const c of [ana!, ben!, cy!]) await rpc(c, "sit_down");
    await rpc(dee!, "join_crew", { p_token: "STU234" });
    await rpc(ben!, "set_away", { p_away: true });
    // The two who stay keep beating while time passes.
    const pass = async (minutes: number) => {
      await control(server, "/clock", { advanceMs: minutes * MIN });
      await rpc(ana!, "heartbeat");
      await rpc(cy!, "heartbeat");
    };
    for (let i = 0; i < 3; i++) await pass(9);
    expect((await rpcError(dee!, "sit_down")).message).toBe("desks_full"); // 27 minutes away
    const members = await rpc<{ user_id: string; status: string; away_since: string | null }[]>(ana!, "get_room_members");
    expect(members.find((m) => m.user_id === BEN)).toMatchObject({ status: "away", away_since: expect.any(String) });

    await pass(4);
    expect(await rpc(dee!, "sit_down")).toHaveLength(1); // 31 minutes: the desk is free
    expect((await rpcError(ben!, "set_away", { p_away: false })).message).toBe("desks_full");
    expect(await rpc(ben!, "heartbeat")).toEqual([{ visit_open: false }]);
  });

  it("closes a seated visit whose app stopped beating, and answers the heartbeat", async () => {
    const [ana] = await people("ana@example.test");
    await rpc(ana!, "sit_down");
    expect(await rpc(ana!, "heartbeat")).toEqual([{ visit_open: true }]);
    await control(server, "/clock", { advanceMs: 9 * MIN });
    expect(await rpc(ana!, "heartbeat")).toEqual([{ visit_open: true }]);
    await control(server, "/clock", { advanceMs: 10 * MIN });
    expect(await rpc(ana!, "heartbeat")).toEqual([{ visit_open: false }]);
    const me = await rpc<{ visit_id: string | null }[]>(ana!, "get_me");
    expect(me[0]!.visit_id).toBeNull();
  });

  it("needs a desk for statuses and plays, and the room for everything", async () => {
    const [ana, ben] = await people("ana@example.test", "ben@example.test");
    expect((await rpcError(ana!, "set_pose", { p_pose: "need_hand", p_text: "help" })).message).toBe("not_seated");
    expect((await rpcError(ana!, "send_play", { p_kind: "poke", p_to: BEN, p_outcome: null })).message).toBe("not_seated");
    await rpc(ana!, "sit_down");
    expect((await rpcError(ana!, "send_play", { p_kind: "poke", p_to: ANA, p_outcome: null })).message).toBe("cannot_target_self");
    for (const args of [
      { p_kind: "poke", p_to: null, p_outcome: null },
      { p_kind: "ball", p_to: null, p_outcome: "hit" },
      { p_kind: "ball", p_to: BEN, p_outcome: "miss" },
      { p_kind: "wave", p_to: BEN, p_outcome: null },
    ]) {
      expect((await rpcError(ana!, "send_play", args)).message).toBe("invalid_input");
    }
    await rpc(ben!, "leave_crew", { p_room_id: ROOM });
    expect((await rpcError(ben!, "sit_down")).message).toBe("not_in_crew");
  });
});

describe("check-ins, statuses and the done list", () => {
  it("records the check-in and shows statuses in the member list", async () => {
    const [ana, ben] = await people("ana@example.test", "ben@example.test");
    await rpc(ana!, "check_in", { p_working_on: "  the big report " });
    expect((await rpc<{ needs_check_in: boolean }[]>(ana!, "sit_down"))[0]!.needs_check_in).toBe(false);
    expect((await rpc<{ checked_in_today: boolean }[]>(ana!, "get_me"))[0]!.checked_in_today).toBe(true);
    await rpc(ana!, "set_pose", { p_pose: "celebrating", p_text: "shipped it" });
    const members = await rpc<Record<string, unknown>[]>(ben!, "get_room_members");
    expect(members.map((m) => m.user_id)).toEqual([ANA, BEN, CY]);
    expect(members[0]).toEqual({
      user_id: ANA, name: "Ana", avatar_id: null, seat: 0, is_me: false, status: "seated", visit_id: expect.any(String), away_since: null,
      hidden_scope: null, pose: "celebrating", working_on: "the big report", stuck_with: null, celebrating: "shipped it",
      visit_joined_at: expect.any(String), profession: "Maker", time_zone: null, pet: null, pet_name: null,
      work_line: null, links: null, is_team: false,
    });
    expect(members[1]).toMatchObject({ is_me: true, status: "out", visit_id: null, pose: null });
    expect((await rpcError(ana!, "check_in", { p_working_on: "x".repeat(81) })).message).toBe("invalid_input");
    expect((await rpcError(ana!, "set_pose", { p_pose: "dancing" })).message).toBe("invalid_input");
  });

  it("marks up to twenty things done a day", async () => {
    const [ana, ben] = await people("ana@example.test", "ben@example.test");
    const first = await rpc<{ id: string; text: string; done_at: string }[]>(ana!, "mark_done", { p_text: " wrote tests " });
    expect(first).toEqual([{ id: expect.any(String), text: "wrote tests", done_at: expect.any(String) }]);
    for (let i = 1; i < 20; i++) await rpc(ana!, "mark_done", { p_text: `task ${i}` });
    expect((await rpcError(ana!, "mark_done", { p_text: "one more" })).message).toBe("rate_limited");
    expect((await rpcError(ana!, "mark_done", { p_text: "   " })).message).toBe("invalid_input");
    const list = await rpc<{ text: string }[]>(ben!, "get_done_today", { p_user: ANA });
    expect(list).toHaveLength(20);
    expect(list[0]!.text).toBe("wrote tests");
  });
});

describe("chat", () => {
  it("stores a message once however often it is sent, and counts it unread for the others", async () => {
    const [ana, ben] = await people("ana@example.test", "ben@example.test");
    await rpc(ana!, "sit_down");
    const id = crypto.randomUUID();
    const sent = await rpc<Record<string, unknown>[]>(ana!, "send_message", { p_id: id, p_body: "hi all", p_room_id: ROOM });
    expect(sent).toEqual([{ id, room_id: ROOM, author_id: ANA, kind: "chat", system_event: null, body: "hi all", created_at: expect.any(String) }]);
    expect(await rpc(ana!, "send_message", { p_id: id, p_body: "hi all", p_room_id: ROOM })).toEqual(sent);
    const { data } = await ben!.from("messages").select("id").eq("id", id);
    expect(data).toHaveLength(1);
    await rpc(ben!, "sit_down");
    expect((await rpcError(ben!, "send_message", { p_id: id, p_body: "mine now", p_room_id: ROOM })).code).toBe("23505");

    const crews = async () => (await rpc<{ unread_count: number }[]>(ben!, "get_my_crews"))[0]!.unread_count;
    expect(await crews()).toBe(1);
    await rpc(ben!, "mark_chat_read");
    expect(await crews()).toBe(0);
    expect((await rpcError(ana!, "send_message", { p_id: crypto.randomUUID(), p_body: "x".repeat(501), p_room_id: ROOM })).message).toBe("invalid_input");
  });

  it("refuses a message for a room the sender has switched away from", async () => {
    const [dee] = await people("dee@example.test");
    await rpc(dee!, "join_crew", { p_token: "STU234" });
    await rpc(dee!, "sit_down");
    expect((await rpcError(dee!, "send_message", { p_id: crypto.randomUUID(), p_body: "late", p_room_id: OTHER_ROOM })).message).toBe("crew_changed");
  });

  it("notifies the people a message mentions, telling namesakes apart by seat", async () => {
    server = await start({
      ...roomFixture(),
      users: [...roomFixture().users!, { id: "00000000-0000-4000-8000-0000000000e5", email: "ana2@example.test", password: "secret-pw", profile: { name: "ana", active_room_id: ROOM } }],
      rooms: [{ ...roomFixture().rooms![0]!, members: [{ user_id: ANA }, { user_id: BEN }, { user_id: CY }, { user_id: "00000000-0000-4000-8000-0000000000e5" }] }, roomFixture().rooms![1]!],
    });
    const ben = await signInWithPassword(server, "ben@example.test", "secret-pw");
    const other = await signInWithPassword(server, "ana2@example.test", "secret-pw");
    const ana = await signInWithPassword(server, "ana@example.test", "secret-pw");
    await rpc(ben, "sit_down");
    await rpc(ben, "send_message", { p_id: crypto.randomUUID(), p_body: "@ana2, and @Cyril not, @Ben me", p_room_id: ROOM });
    expect(await rpc(ana, "get_notifications", { p_limit: 30 })).toEqual([]);
    const got = await rpc<{ id: string; kind: string; read_at: string | null }[]>(other, "get_notifications", { p_limit: 30 });
    expect(got).toEqual([expect.objectContaining({ kind: "mention", read_at: null })]);
    expect((await rpc<{ unread_notifications: number }[]>(other, "get_people_summary"))[0]!.unread_notifications).toBe(1);
    await rpc(other, "mark_notifications_read", { p_ids: [got[0]!.id] });
    expect((await rpc<{ unread_notifications: number }[]>(other, "get_people_summary"))[0]!.unread_notifications).toBe(0);
  });
});

describe("quick replies", () => {
  it("goes on it, lists it and takes it back; a solved-off thread takes no more", async () => {
    const [ana, ben] = await people("ana@example.test", "ben@example.test");
    await rpc(ana!, "sit_down");
    await rpc(ben!, "sit_down");
    await rpc(ana!, "set_pose", { p_pose: "need_hand", p_text: "css grid" });
    const { data: threads } = await ben!.from("stuck_threads").select("id, room_id, user_id, stuck_since, solved_at, closed_at");
    expect(threads).toEqual([expect.objectContaining({ user_id: ANA, room_id: ROOM, solved_at: null, closed_at: null })]);
    const thread = threads![0]!.id as string;
    expect((await rpcError(ana!, "reply_on_it", { p_thread_id: thread })).message).toBe("cannot_target_self");
    const action = await rpc<string>(ben!, "reply_on_it", { p_thread_id: thread });
    expect(typeof action).toBe("string");
    expect(await rpc(ana!, "get_on_it", { p_thread_ids: [thread] })).toEqual([{ thread_id: thread, user_id: BEN, name: "Ben", created_at: expect.any(String) }]);
    const { data: lines } = await ana!.from("messages").select("system_event, body, author_id").eq("room_id", ROOM).not("system_event", "is", null).order("created_at");
    expect(lines).toEqual([
      { system_event: "need_hand", body: "css grid", author_id: ANA },
      { system_event: "on_it", body: "Ana", author_id: BEN },
    ]);
    await rpc(ben!, "undo_reply_action", { p_action_id: action });
    expect(await rpc(ana!, "get_on_it", { p_thread_ids: [thread] })).toEqual([]);
    expect((await rpcError(ben!, "undo_reply_action", { p_action_id: action })).message).toBe("not_found");
    await rpc(ana!, "set_pose", { p_pose: "working" });
    expect((await rpcError(ben!, "reply_on_it", { p_thread_id: thread })).message).toBe("thread_not_found");
    const posts = await rpc<{ thread_id: string | null; closed: boolean }[]>(ben!, "get_status_discussions");
    expect(posts.find((p) => p.thread_id === thread)?.closed).toBe(true);
  });

  it("toggles a cheer on a celebration and shows it in the status discussions", async () => {
    const [ana, ben] = await people("ana@example.test", "ben@example.test");
    await rpc(ana!, "sit_down");
    await rpc(ana!, "set_pose", { p_pose: "celebrating", p_text: "launched" });
    const [post] = await rpc<Record<string, unknown>[]>(ben!, "get_status_discussions");
    expect(post).toMatchObject({ room_id: ROOM, author_id: ANA, body: "launched", system_event: "celebrating", reply_count: 0, cheered_by_me: false, cheer_names: [] });
    expect((await rpcError(ben!, "reply_cheer", { p_post_id: post!.post_id })).message).toBe("not_seated");
    await rpc(ben!, "sit_down");
    expect(await rpc(ben!, "reply_cheer", { p_post_id: post!.post_id })).toBe(true);
    expect((await rpc<Record<string, unknown>[]>(ana!, "get_status_discussions"))[0]).toMatchObject({ cheer_names: ["Ben"], cheered_by_me: false });
    expect(await rpc(ben!, "reply_cheer", { p_post_id: post!.post_id })).toBe(false);
    expect((await rpc<Record<string, unknown>[]>(ben!, "get_status_discussions"))[0]).toMatchObject({ cheer_names: [], cheered_by_me: false });

    await rpc(ben!, "send_status_reply", { p_id: crypto.randomUUID(), p_post_id: post!.post_id, p_body: "congrats!" });
    expect((await rpc<Record<string, unknown>[]>(ana!, "get_status_discussions"))[0]).toMatchObject({ reply_count: 1, unread_count: 1 });
    expect(typeof (await rpc<string>(ana!, "reply_wave", { p_user: BEN }))).toBe("string");
  });

  it("keeps stuck-thread messages out of the room chat", async () => {
    const [ana, ben] = await people("ana@example.test", "ben@example.test");
    await rpc(ana!, "sit_down");
    await rpc(ana!, "set_pose", { p_pose: "need_hand", p_text: "tests" });
    const { data } = await ben!.from("stuck_threads").select("id");
    const id = crypto.randomUUID();
    const stored = await rpc<Record<string, unknown>[]>(ben!, "send_stuck_message", { p_id: id, p_thread_id: data![0]!.id, p_body: "try this" });
    expect(stored[0]).toMatchObject({ id, author_id: BEN, body: "try this" });
    const { data: chat } = await ana!.from("messages").select("body").eq("room_id", ROOM).eq("body", "try this");
    expect(chat).toEqual([]);
  });
});

describe("account, looks and rooms", () => {
  it("walks a new account through terms and onboarding", async () => {
    server = await start();
    const c = await signInWithCode(server, "fresh@example.test");
    await rpc(c, "accept_terms");
    await rpc(c, "accept_legal_version", { p_version: 2 });
    expect((await rpc<Record<string, unknown>[]>(c, "get_legal_status"))[0]).toMatchObject({ legal_version: 2, terms_accepted_at: expect.any(String), chat_review_consent: null });
    expect((await rpcError(c, "finish_onboarding")).message).toBe("not_onboarded");
    await rpc(c, "update_profile", { p_name: "Fresh", p_profession: "Painter", p_pet: "dog", p_pet_name: "Rex", p_time_zone: "Europe/Paris" });
    expect((await rpcError(c, "update_profile", { p_time_zone: "Mars/Olympus" })).message).toBe("invalid_input");
    expect((await rpcError(c, "set_struggle", { p_struggles: ["other"] })).message).toBe("invalid_input");
    await rpc(c, "set_struggle", { p_struggles: ["alone", "other"], p_other: "mornings" });
    await rpc(c, "finish_onboarding");
    const [room] = await rpc<{ room_id: string }[]>(c, "create_my_crew", { p_name: "  Fresh\u200b's   room ", p_theme: "space_deck" });
    const me = await rpc<Record<string, unknown>[]>(c, "get_me");
    expect(me[0]).toMatchObject({ name: "Fresh", room_id: room!.room_id, room_name: "Fresh's room", room_theme: "space_deck", time_zone: "Europe/Paris", onboarded_at: expect.any(String) });
    const invite = await rpc<{ invite_url: string; invite_code: string }[]>(c, "share_invite");
    expect(invite[0]!.invite_code).toMatch(/^[23456789ABCDEFGHJKLMNPQRSTUVWXYZ]{6}$/);
    expect(await rpc(c, "my_invite_code")).toBe(invite[0]!.invite_code);
    expect((await rpcError(c, "join_crew", { p_token: invite[0]!.invite_url })).message).toBe("already_in_crew");
  });

  it("saves classic and built looks for the people who may see them", async () => {
    const [ana, dee] = await people("ana@example.test", "dee@example.test");
    await rpc(ana!, "set_look", { p_gender: "m", p_hair: "fade", p_hair_colour: "black", p_facial: "beard", p_accessory: "cap", p_skin: "s4", p_outfit: "forest" });
    expect((await rpcError(ana!, "set_look", { p_gender: "f", p_hair: "bob", p_hair_colour: "black", p_facial: "beard", p_accessory: "none", p_skin: "s1", p_outfit: "grey" })).message).toBe("invalid_input");
    expect((await rpcError(ana!, "set_build", { p_style: "m-bald-none", p_skin: "tan", p_hair: "black", p_eye: "blue" })).message).toBe("invalid_input");
    const [look] = await rpc<Record<string, unknown>[]>(ana!, "get_looks", { p_user_ids: [ANA, BEN] }).then((rows) => rows.filter((r) => r.user_id === ANA));
    expect(look).toMatchObject({ gender: "m", hair: "fade", facial: "beard", outfit: "forest", build_style: null });
    await rpc(ana!, "set_build", { p_style: "m-bald-none", p_skin: "tan", p_hair: "none", p_eye: "blue" });
    const after = (await rpc<Record<string, unknown>[]>(ana!, "get_looks", { p_user_ids: [ANA] }))[0];
    expect(after).toMatchObject({ gender: null, build_style: "m-bald-none", build_hair: "none" });
    expect(await rpc(dee!, "get_looks", { p_user_ids: [ANA] })).toEqual([]);
    expect(await rpc(ana!, "get_looks_custom", { p_user_ids: [BEN] })).toEqual([{ user_id: BEN, character_kind: null, photo_character_id: null, custom_pet_id: null }]);
  });

  it("switches and leaves rooms, answering the next room", async () => {
    const [dee] = await people("dee@example.test");
    await rpc(dee!, "join_crew", { p_token: "stu 234" });
    expect((await rpc<{ room_id: string }[]>(dee!, "get_my_room"))[0]!.room_id).toBe(ROOM);
    await rpc(dee!, "sit_down");
    await rpc(dee!, "set_active_crew", { p_room_id: OTHER_ROOM });
    expect((await rpc<{ visit_id: string | null }[]>(dee!, "get_me"))[0]!.visit_id).toBeNull();
    const crews = await rpc<{ room_id: string; is_active: boolean; member_count: number }[]>(dee!, "get_my_crews");
    expect(crews.find((c) => c.is_active)!.room_id).toBe(OTHER_ROOM);
    expect(await rpc(dee!, "leave_crew", { p_room_id: OTHER_ROOM })).toBe(ROOM);
    expect(await rpc(dee!, "leave_crew", { p_room_id: ROOM })).toBeNull();
    expect(await rpc(dee!, "get_my_room")).toEqual([]);
    expect(await rpc(dee!, "get_room_members")).toEqual([]);
  });

  it("answers whether this app version must update", async () => {
    server = await start({ rows: { app_versions: [{ platform: "linux", min_version: "1.2.0", latest_version: "1.10.0", store_url: "https://example.test/get" }] } });
    const anon = client(server);
    expect(await rpc(anon, "app_requirement", { p_platform: "linux", p_version: "1.1.9" })).toEqual([
      { update_required: true, min_version: "1.2.0", latest_version: "1.10.0", store_url: "https://example.test/get", update_available: true },
    ]);
    expect((await rpc<Record<string, unknown>[]>(anon, "app_requirement", { p_platform: "linux", p_version: "1.10.0" }))[0]).toMatchObject({ update_required: false, update_available: false });
  });
});

describe("starter-only changes", () => {
  it("lets only whoever started the room change its theme or remove a member", async () => {
    const [ana, ben] = await people("ana@example.test", "ben@example.test");
    expect((await rpcError(ben!, "set_room_theme", { p_theme: "neon_city" })).message).toBe("not_room_starter");
    expect((await rpcError(ben!, "remove_room_member", { p_room: ROOM, p_user: CY })).message).toBe("not_room_starter");
    await rpc(ana!, "set_room_theme", { p_theme: "neon_city" });
    expect((await ana!.from("rooms").select("theme").single()).data).toEqual({ theme: "neon_city" });
    expect((await rpcError(ana!, "remove_room_member", { p_room: ROOM, p_user: ANA })).message).toBe("cannot_target_self");
    await rpc(ben!, "sit_down");
    await rpc(ana!, "remove_room_member", { p_room: ROOM, p_user: BEN });
    expect(await rpc(ben!, "get_my_room")).toEqual([]);
    expect((await rpc<{ user_id: string }[]>(ana!, "get_room_members")).map((m) => m.user_id)).toEqual([ANA, CY]);
    const { data } = await ben!.from("messages").select("body").eq("room_id", ROOM);
    expect(data).toEqual([]);
  });
});

describe("stuck threads", () => {
  it("is marked solved by its owner, tells the room and takes congratulations", async () => {
    const [ana, ben] = await people("ana@example.test", "ben@example.test");
    await rpc(ana!, "sit_down");
    await rpc(ben!, "sit_down");
    await rpc(ana!, "set_pose", { p_pose: "need_hand", p_text: "flaky test" });
    const thread = ((await ben!.from("stuck_threads").select("id")).data![0]!.id) as string;
    await rpc(ben!, "send_stuck_message", { p_id: crypto.randomUUID(), p_thread_id: thread, p_body: "retry it" });
    expect((await rpcError(ben!, "mark_solved", { p_thread_id: thread })).message).toBe("not_found");
    expect((await rpcError(ben!, "say_congrats", { p_thread_id: thread })).message).toBe("thread_not_found");
    const [solved] = await rpc<Record<string, unknown>[]>(ana!, "mark_solved", { p_thread_id: thread, p_text: "it was the clock" });
    expect(solved).toMatchObject({ id: thread, solved_at: expect.any(String), closed_at: null });
    const { data: note } = await ben!.from("messages").select("body").eq("thread_id", thread).eq("system_event", "stuck_solved").maybeSingle();
    expect(note).toEqual({ body: "it was the clock" });
    expect((await rpc<{ pose: string; user_id: string }[]>(ben!, "get_room_members")).find((m) => m.user_id === ANA)?.pose).toBe("working");
    await rpc(ben!, "say_congrats", { p_thread_id: thread, p_note: "nice" });
    expect((await rpcError(ana!, "say_congrats", { p_thread_id: thread })).message).toBe("cannot_target_self");
    const list = await rpc<{ system_event: string | null; body: string }[]>(ana!, "list_stuck_thread", { p_thread_id: thread });
    const lines = list.map((m) => `${m.system_event ?? "chat"}:${m.body}`);
    expect(lines.slice(0, 2)).toEqual(["need_hand:flaky test", "chat:retry it"]);
    // The solve writes the room's line and the thread's own at one time, so their order is the ids'.
    expect(lines.slice(2, 4).sort()).toEqual(["stuck_solved:it was the clock", "thread_solved:"]);
    expect(lines.slice(4)).toEqual(["congrats:nice"]);
  });
});
