import type { SupabaseClient } from "@supabase/supabase-js";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { RunningBackend } from "../src/server.js";
import { ANA, BEN, client, control, ROOM, roomFixture, rpc, signInWithPassword, sleep, start } from "./helpers.js";

// Who may read and change what, through the official client: A is Ana, a
// member of the Studio room; B is Dee, who belongs to another room; and an
// anonymous caller with only the public key. Each table and procedure group
// has its row.

let server: RunningBackend;
let a: SupabaseClient;
let ben: SupabaseClient;
let b: SupabaseClient;
let anon: SupabaseClient;
let thread: string;
let item: string;
let decor: string;
const DRAWN = "30000000-0000-4000-8000-0000000000a1";

beforeAll(async () => {
  server = await start(roomFixture());
  a = await signInWithPassword(server, "ana@example.test", "secret-pw");
  ben = await signInWithPassword(server, "ben@example.test", "secret-pw");
  b = await signInWithPassword(server, "dee@example.test", "secret-pw");
  anon = client(server);
  // The room's rows of every kind: a visit, a check-in, a stuck thread with its line, a mention, a today item and its
  // cheer, a drawn item and a placed thing.
  await rpc(a, "sit_down");
  await rpc(a, "check_in", { p_working_on: "the report" });
  await rpc(a, "set_pose", { p_pose: "need_hand", p_text: "charts" });
  await rpc(a, "send_message", { p_id: crypto.randomUUID(), p_body: "@Ben have a look", p_room_id: ROOM });
  [{ id: item }] = await rpc<{ id: string }[]>(a, "today_save", { p_done: [], p_add: ["draft"], p_order: null, p_drop: [], p_edit: [] });
  await rpc(ben, "today_cheer", { p_id: item, p_room: ROOM });
  [{ id: thread }] = (await a.from("stuck_threads").select("id")).data as { id: string }[];
  await control(server, "/rows", { table: "room_decor_items", rows: [{ id: DRAWN, room_id: ROOM, name: "Lamp", created_by: ANA }] });
  ({ id: decor } = await rpc<{ id: string }>(a, "place_decor", { p_room: ROOM, p_item_key: "tatami__koi_bowl", p_x: 0.5, p_y: 0.8 }));
});
afterAll(async () => server.stop());

type Who = "A" | "B" | "anon";
const as = (who: Who) => (who === "A" ? a : who === "B" ? b : anon);

describe("reading the room's tables", () => {
  // [table, the column that ties a row to the room or its person, the value for Studio's rows]
  const roomRows: [string, string, () => string][] = [
    ["messages", "room_id", () => ROOM],
    ["stuck_threads", "room_id", () => ROOM],
    ["visits", "room_id", () => ROOM],
    ["check_ins", "room_id", () => ROOM],
    ["rooms", "id", () => ROOM],
    ["profiles", "id", () => ANA],
    ["today_items", "user_id", () => ANA],
    ["today_item_cheers", "item_id", () => item],
    ["room_decor", "room_id", () => ROOM],
    ["room_decor_items", "room_id", () => ROOM],
  ];

  it.each(roomRows)("%s: a member reads the room's rows, a non-member none, an anonymous caller is refused", async (table, column, value) => {
    const mine = await a.from(table).select(column).eq(column, value());
    expect(mine.error).toBeNull();
    expect(mine.data!.length).toBeGreaterThan(0);
    const theirs = await b.from(table).select(column).eq(column, value());
    expect(theirs.error).toBeNull();
    expect(theirs.data).toEqual([]);
    const nobody = await anon.from(table).select(column).eq(column, value());
    expect(nobody.data).toBeNull();
    expect(nobody.error?.code).toBe("42501");
  });

  it("keeps a stuck thread's lines to the room, and notifications to their person", async () => {
    expect((await a.from("messages").select("id").eq("thread_id", thread)).data!.length).toBeGreaterThan(0);
    expect((await b.from("messages").select("id").eq("thread_id", thread)).data).toEqual([]);
    expect((await ben.from("notifications").select("kind").eq("user_id", BEN)).data).toEqual([{ kind: "mention" }]);
    expect((await a.from("notifications").select("kind").eq("user_id", BEN)).data).toEqual([]);
    expect((await anon.from("notifications").select("kind")).error?.code).toBe("42501");
  });

  it("shows nobody a profile's private columns or the room's invite code", async () => {
    expect((await a.from("profiles").select("struggles").eq("id", ANA)).error?.code).toBe("42501");
    expect((await a.from("rooms").select("invite_code").eq("id", ROOM)).error?.code).toBe("42501");
  });

  it.each([
    "room_members", "status_posts", "status_replies", "reply_actions", "push_prefs", "person_invites", "visit_beats", "app_versions",
    "quillmoor_links", "quillmoor_requests", "hidden_people", "reports", "crew_invites",
  ])(
    "%s stays behind the procedures for everyone",
    async (table) => {
      for (const who of ["A", "B", "anon"] as Who[]) {
        const { data, error } = await as(who).from(table).select("*");
        expect(data, `${who} reads ${table}`).toBeNull();
        expect(error?.code).toBe("42501");
      }
    },
  );
});

describe("changing rows directly", () => {
  it.each(["A", "B", "anon"] as Who[])("%s can insert, change or delete no row of any table", async (who) => {
    const c = as(who);
    const attempts = [
      c.from("messages").insert({ room_id: ROOM, author_id: ANA, kind: "chat", body: "forged" }),
      c.from("messages").update({ body: "changed" }).eq("room_id", ROOM),
      c.from("messages").delete().eq("room_id", ROOM),
      c.from("profiles").update({ name: "Mallory" }).eq("id", BEN),
      c.from("visits").update({ status: "left" }).eq("room_id", ROOM),
      c.from("today_items").delete().eq("id", item),
      c.from("notifications").insert({ user_id: BEN, kind: "mention" }),
      c.from("room_decor").insert({ room_id: ROOM, item_key: "ficus", x: 0.5, y: 0.5, z: 9 }),
      c.from("room_decor").update({ x: 0.1 }).eq("id", decor),
      c.from("room_decor_items").delete().eq("id", DRAWN),
    ];
    for (const attempt of attempts) expect((await attempt).error?.code).toBe("42501");
    const members = await rpc<{ user_id: string; name: string }[]>(ben, "get_room_members");
    expect(members.find((m) => m.user_id === BEN)?.name).toBe("Ben");
  });
});

describe("procedures by group", () => {
  // [group, procedure, arguments, what B (not in the room) gets]
  const outsider: [string, string, () => Record<string, unknown>, RegExp | unknown[] | boolean][] = [
    ["chat", "send_message", () => ({ p_id: crypto.randomUUID(), p_body: "hi", p_room_id: ROOM }), /not_in_crew/],
    ["desk", "get_done_today", () => ({ p_user: ANA }), []],
    ["room", "set_active_crew", () => ({ p_room_id: ROOM }), /not_in_crew/],
    ["room", "remove_room_member", () => ({ p_room: ROOM, p_user: BEN }), /not_in_crew/],
    ["art", "get_room_art", () => ({ p_room: ROOM }), /not_in_crew/],
    ["looks", "get_looks", () => ({ p_user_ids: [ANA, BEN] }), []],
    ["threads", "list_stuck_thread", () => ({ p_thread_id: thread }), /thread_not_found/],
    ["threads", "send_stuck_message", () => ({ p_id: crypto.randomUUID(), p_thread_id: thread, p_body: "hi" }), /thread_not_found/],
    ["threads", "reply_on_it", () => ({ p_thread_id: thread }), /thread_not_found/],
    ["threads", "get_on_it", () => ({ p_thread_ids: [thread] }), []],
    ["discussions", "get_status_discussions", () => ({}), []],
    ["today", "today_get", () => ({ p_user: ANA }), []],
    ["today", "today_room", () => ({ p_room: ROOM }), /not_in_crew/],
    ["today", "today_cheer", () => ({ p_id: item, p_room: ROOM }), /not_in_crew/],
    ["today", "today_stuck", () => ({ p_id: item, p_note: null }), /not_found/],
    ["today", "task_timeline", () => ({ p_item: item }), /not_found/],
    ["inbox", "get_notifications", () => ({ p_limit: 50 }), []],
    ["decor", "can_decorate", () => ({ p_room: ROOM }), false],
    ["decor", "list_room_decor_v2", () => ({ p_room: ROOM }), /not_in_room/],
    ["decor", "list_room_items", () => ({ p_room: ROOM }), /not_in_room/],
    ["decor", "place_decor", () => ({ p_room: ROOM, p_item_key: "ficus", p_x: 0.9, p_y: 0.9 }), /not_in_room/],
    ["decor", "move_decor", () => ({ p_id: decor, p_x: 0.9, p_y: 0.9 }), /not_found/],
    ["decor", "delete_custom_item", () => ({ p_item: DRAWN }), /not_found/],
    ["people", "request_quillmoor", () => ({ p_user: ANA }), /not_eligible/],
    ["people", "hide_person", () => ({ p_user_id: ANA, p_scope: "person" }), /not_found/],
    ["people", "report_person", () => ({ p_user_id: ANA }), /not_found/],
    ["people", "get_person_history", () => ({ p_user_id: ANA, p_days: 14 }), []],
    ["people", "get_crew_people", () => ({ p_room_id: ROOM }), /not_in_crew/],
    ["people", "get_whos_in_now", () => ({}), []],
    ["room info", "get_room_info", () => ({ p_room: ROOM }), []],
    ["room info", "get_room_who_inside", () => ({ p_room: ROOM }), []],
    ["room info", "set_room_info", () => ({ p_room: ROOM, p_intent: null, p_about: null, p_host_days: null, p_host_from: null, p_host_to: null, p_host_tz: null }), /not_in_crew/],
    ["invites", "invite_known_user", () => ({ p_room: ROOM, p_user: BEN }), /not_in_crew/],
    ["admin", "set_crew_visibility", () => ({ p_room: ROOM, p_visibility: "public", p_approve: false, p_about: "x" }), /not_in_crew/],
    ["admin", "list_join_requests", () => ({ p_room: ROOM }), /not_in_crew/],
    ["desk", "i_hold_a_desk", () => ({ p_room: ROOM }), false],
  ];

  it.each(outsider)("%s: %s gives someone outside the room nothing of it", async (_group, name, args, expected) => {
    const { data, error } = await b.rpc(name, args());
    if (expected instanceof RegExp) expect(error?.message).toMatch(expected);
    else {
      expect(error).toBeNull();
      expect(data).toEqual(expected);
    }
  });

  it("answers the same calls for a member", async () => {
    expect(await rpc(a, "get_done_today", { p_user: ANA })).toEqual([]);
    expect((await rpc<unknown[]>(a, "list_stuck_thread", { p_thread_id: thread })).length).toBeGreaterThan(0);
    expect((await rpc<unknown[]>(ben, "today_get", { p_user: ANA })).length).toBe(1);
    expect((await rpc<unknown[]>(a, "today_room", { p_room: ROOM })).length).toBe(3);
  });

  it.each(["get_me", "sit_down", "get_my_crews", "get_room_members", "get_notifications", "today_get", "list_public_crews", "set_heads_up", "delete_account"])(
    "refuses an anonymous caller of %s",
    async (name) => {
      const args =
        name === "get_notifications" || name === "list_public_crews"
          ? { p_limit: 5 }
          : name === "today_get"
            ? { p_user: ANA }
            : name === "set_heads_up"
              ? { p_on: true }
              : {};
      const { error } = await anon.rpc(name, args);
      expect(error).toMatchObject({ code: "42501", message: "not authenticated" });
    },
  );

  it("answers an anonymous caller only the update gate and an invite link's preview", async () => {
    expect((await anon.rpc("app_requirement", { p_platform: "linux", p_version: "9.9.9" })).error).toBeNull();
    const [made] = await rpc<{ invite_url: string }[]>(a, "create_person_invite", {
      p_room: ROOM, p_ranges: [{ starts_at: new Date(Date.now() + 3600_000).toISOString(), ends_at: new Date(Date.now() + 7200_000).toISOString() }],
      p_minutes: 30, p_note: null, p_tz: null,
    });
    const [preview] = await rpc<Record<string, unknown>[]>(anon, "preview_person_invite", { p_token: made!.invite_url.split("/d/")[1] });
    expect(preview).toMatchObject({ status: "ok", sender_first_name: "Ana", is_self: false, already_in_room: false });
    // The preview tells what the sender chose to share, and nothing to find them by.
    expect(Object.keys(preview!)).not.toContain("sender_id");
  });
});

describe("the room's presence", () => {
  it("reaches members only, on the private channel", async () => {
    for (const c of [a, b]) c.realtime.setAuth((await c.auth.getSession()).data.session!.access_token);
    const track = a.channel(`room:${ROOM}`, { config: { private: true, presence: { key: ANA } } });
    await new Promise<void>((resolve) => track.subscribe((s) => s === "SUBSCRIBED" && resolve()));
    expect(await track.track({ user_id: ANA, visit_id: "v", state: "seated", at: new Date().toISOString() })).toBe("ok");

    const denied = await new Promise<string>((resolve) =>
      b.channel(`room:${ROOM}`, { config: { private: true, presence: { key: "x" } } }).subscribe((s) => (s === "CHANNEL_ERROR" || s === "SUBSCRIBED") && resolve(s)),
    );
    expect(denied).toBe("CHANNEL_ERROR");
    // A public channel of the same name is another channel: the room's presence is not in it.
    const b2 = await signInWithPassword(server, "dee@example.test", "secret-pw");
    const open = b2.channel(`room:${ROOM}`, { config: { presence: { key: "x" } } });
    let seen: Record<string, unknown> = {};
    open.on("presence", { event: "sync" }, () => (seen = open.presenceState()));
    await new Promise<void>((resolve) => open.subscribe((s) => s === "SUBSCRIBED" && resolve()));
    await sleep(150);
    expect(seen).toEqual({});
    for (const c of [a, b, b2]) await c.removeAllChannels();
  });
});
