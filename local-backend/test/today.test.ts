import { afterEach, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import type { RunningBackend } from "../src/server.js";
import { ANA, BEN, OTHER_ROOM, ROOM, roomFixture, rpc, rpcError, signInWithPassword, start, waitFor } from "./helpers.js";

let server: RunningBackend;
afterEach(async () => server?.stop());

async function people(...emails: string[]): Promise<SupabaseClient[]> {
  server = await start(roomFixture());
  return Promise.all(emails.map((e) => signInWithPassword(server, e, "secret-pw")));
}

type Item = { id: string; text: string; state: string; is_now: boolean; help_note: string | null; cheers: number; done_at: string | null };
const save = (c: SupabaseClient, edits: Partial<Record<"p_done" | "p_add" | "p_drop" | "p_edit", unknown[]>> & { p_order?: string[] | null }) =>
  rpc<Item[]>(c, "today_save", { p_done: [], p_add: [], p_order: null, p_drop: [], p_edit: [], ...edits });

describe("today lists", () => {
  it("adds up to five open items, marks the first open one as now, and keeps order, done and drop", async () => {
    const [ana] = await people("ana@example.test");
    let list = await save(ana!, { p_add: ["a", " b ", "", "c", "d", "e", "f"] });
    expect(list.map((i) => [i.text, i.state, i.is_now])).toEqual([
      ["a", "now", true],
      ["b", "todo", false],
      ["c", "todo", false],
      ["d", "todo", false],
      ["e", "todo", false],
    ]);
    const [a, b, c] = list;
    list = await save(ana!, { p_done: [a!.id], p_drop: [b!.id] });
    expect(list.map((i) => [i.text, i.state])).toEqual([
      ["a", "done"],
      ["c", "now"],
      ["d", "todo"],
      ["e", "todo"],
    ]);
    const d = list[2]!;
    list = await save(ana!, { p_order: [d.id, c!.id, list[3]!.id], p_add: ["g"] });
    expect(list.map((i) => [i.text, i.state])).toEqual([
      ["a", "done"],
      ["d", "now"],
      ["c", "todo"],
      ["e", "todo"],
      ["g", "todo"],
    ]);
    await rpc(ana!, "today_undo_done", { p_id: a!.id });
    expect((await rpc<Item[]>(ana!, "today_get", { p_user: null }))[0]).toMatchObject({ text: "a", state: "now", done_at: null });
  });

  it("a stuck first item leaves no item marked now, and unsticking clears the note", async () => {
    const [ana] = await people("ana@example.test");
    const [a] = await save(ana!, { p_add: ["a", "b"] });
    await rpc(ana!, "today_stuck", { p_id: a!.id, p_note: "the build fails" });
    let list = await rpc<Item[]>(ana!, "today_get", { p_user: null });
    expect(list.map((i) => [i.state, i.is_now, i.help_note])).toEqual([
      ["stuck", false, "the build fails"],
      ["todo", false, null],
    ]);
    await rpc(ana!, "today_unstuck", { p_id: a!.id, p_helper_ids: [BEN], p_thanks: null });
    list = await rpc<Item[]>(ana!, "today_get", { p_user: null });
    expect(list[0]).toMatchObject({ state: "now", help_note: null });
  });

  it("lets only the owner edit a list and only room mates read or cheer it", async () => {
    const [ana, ben, dee] = await people("ana@example.test", "ben@example.test", "dee@example.test");
    const [a] = await save(ana!, { p_add: ["a"] });
    expect((await rpcError(ben!, "today_save", { p_done: [a!.id], p_add: [], p_order: null, p_drop: [], p_edit: [] })).message).toBe("not_found");
    expect((await rpcError(ben!, "today_stuck", { p_id: a!.id, p_note: null })).message).toBe("not_found");
    expect((await rpcError(ana!, "today_save", { p_done: ["t3"], p_add: [], p_order: null, p_drop: [], p_edit: [] })).message).toBe("invalid_input");
    expect(await rpc(ben!, "today_get", { p_user: ANA })).toHaveLength(1);
    expect(await rpc(dee!, "today_get", { p_user: ANA })).toEqual([]);

    await rpc(ben!, "today_cheer", { p_id: a!.id, p_room: ROOM });
    await rpc(ben!, "today_cheer", { p_id: a!.id, p_room: ROOM }); // once per person
    expect((await rpc<Item[]>(ana!, "today_get", { p_user: null }))[0]!.cheers).toBe(1);
    expect((await rpcError(ana!, "today_cheer", { p_id: a!.id, p_room: ROOM })).message).toBe("cannot_target_self");
    expect((await rpcError(dee!, "today_cheer", { p_id: a!.id, p_room: OTHER_ROOM })).message).toBe("not_found");
    await rpc(ben!, "today_uncheer", { p_id: a!.id });
    expect((await rpc<Item[]>(ana!, "today_get", { p_user: null }))[0]!.cheers).toBe(0);
  });

  it("sends list changes to room mates on the today channel, and not to strangers", async () => {
    const [ana, ben, dee] = await people("ana@example.test", "ben@example.test", "dee@example.test");
    for (const c of [ben!, dee!]) c.realtime.setAuth((await c.auth.getSession()).data.session!.access_token);
    const seen: Record<string, unknown[]> = { ben: [], dee: [] };
    const follow = (c: SupabaseClient, who: string) =>
      new Promise<void>((resolve) => {
        c.channel(`today:${ROOM}:1`)
          .on("postgres_changes", { event: "*", schema: "public", table: "today_items" }, (p) => seen[who]!.push(p.new))
          .subscribe((s) => s === "SUBSCRIBED" && resolve());
      });
    await Promise.all([follow(ben!, "ben"), follow(dee!, "dee")]);
    await save(ana!, { p_add: ["a"] });
    await waitFor(() => seen.ben!.length > 0);
    expect(seen.dee).toEqual([]);
  });

  it("reports the room's status-change times and registers a device", async () => {
    const [ana, ben] = await people("ana@example.test", "ben@example.test");
    await rpc(ben!, "sit_down");
    await rpc(ben!, "set_pose", { p_pose: "celebrating", p_text: "shipped" });
    const rows = await rpc<{ user_id: string; status_changed_at: string | null }[]>(ana!, "today_room", { p_room: ROOM });
    expect(rows.find((r) => r.user_id === BEN)!.status_changed_at).toEqual(expect.any(String));
    expect(rows.find((r) => r.user_id === ANA)!.status_changed_at).toBeNull();
    await rpc(ana!, "register_device", { p_device: "0123456789abcdef0123456789abcdef" });
    expect((await rpcError(ana!, "register_device", { p_device: "short" })).message).toBe("invalid_input");
  });
});

describe("status discussions and thread helpers", () => {
  it("pages replies, cheers a post on and off, and counts unread replies until marked read", async () => {
    const [ana, ben] = await people("ana@example.test", "ben@example.test");
    await rpc(ana!, "sit_down");
    await rpc(ana!, "set_pose", { p_pose: "celebrating", p_text: "shipped" });
    const [post] = await rpc<{ post_id: string; unread_count: number }[]>(ben!, "get_status_discussions");
    for (let i = 0; i < 3; i++) await rpc(ben!, "send_status_reply", { p_id: crypto.randomUUID(), p_post_id: post!.post_id, p_body: `r${i}` });
    const replies = await rpc<{ id: string; body: string; created_at: string }[]>(ana!, "get_status_replies", { p_post_id: post!.post_id });
    expect(replies.map((r) => r.body)).toEqual(["r0", "r1", "r2"]);
    const last = replies[2]!;
    const older = await rpc<{ body: string }[]>(ana!, "get_status_replies", { p_post_id: post!.post_id, p_before: last.created_at, p_before_id: last.id });
    expect(older.map((r) => r.body).sort()).toEqual(["r0", "r1"]);

    expect((await rpc<{ unread_count: number }[]>(ana!, "get_status_discussions"))[0]!.unread_count).toBe(3);
    await rpc(ana!, "mark_status_replies_read", { p_post_id: post!.post_id, p_seen_at: new Date(Date.now() + 3_600_000).toISOString() });
    expect((await rpc<{ unread_count: number }[]>(ana!, "get_status_discussions"))[0]!.unread_count).toBe(0);
    await rpc(ben!, "send_status_reply", { p_id: crypto.randomUUID(), p_post_id: post!.post_id, p_body: "later" });
    // A read mark in the future is held at the server's time, so a newer reply still counts.
    expect((await rpc<{ unread_count: number }[]>(ana!, "get_status_discussions"))[0]!.unread_count).toBe(1);

    expect(await rpc(ben!, "toggle_status_cheer", { p_post_id: post!.post_id })).toBe(true);
    expect((await rpc<{ cheer_names: string[] }[]>(ana!, "get_status_discussions"))[0]!.cheer_names).toEqual(["Ben"]);
    expect(await rpc(ben!, "toggle_status_cheer", { p_post_id: post!.post_id })).toBe(false);
    expect((await rpcError(ana!, "toggle_status_cheer", { p_post_id: post!.post_id })).message).toBe("cannot_target_self");
  });

  it("answers status replies in pages of a hundred, the page before the oldest on request", async () => {
    const [ana, ben] = await people("ana@example.test", "ben@example.test");
    await rpc(ana!, "sit_down");
    await rpc(ana!, "set_pose", { p_pose: "celebrating", p_text: "shipped" });
    const [post] = await rpc<{ post_id: string }[]>(ben!, "get_status_discussions");
    for (let i = 0; i < 101; i++) await rpc(ben!, "send_status_reply", { p_id: crypto.randomUUID(), p_post_id: post!.post_id, p_body: `r${i}` });
    type Reply = { id: string; body: string; created_at: string };
    const newest = await rpc<Reply[]>(ana!, "get_status_replies", { p_post_id: post!.post_id });
    expect(newest).toHaveLength(100);
    expect(newest.map((r) => r.body)).not.toContain("r0");
    const first = newest[0]!;
    const older = await rpc<Reply[]>(ana!, "get_status_replies", { p_post_id: post!.post_id, p_before: first.created_at, p_before_id: first.id });
    expect(older.map((r) => r.body)).toEqual(["r0"]);
  }, 60_000);

  it("names who congratulated, and lets only the stuck person credit helpers from the room", async () => {
    const [ana, ben, dee] = await people("ana@example.test", "ben@example.test", "dee@example.test");
    await rpc(ana!, "sit_down");
    await rpc(ana!, "set_pose", { p_pose: "need_hand", p_text: "tests hang" });
    const threadId = await openThreadId(ana!);
    await rpc(ben!, "send_stuck_message", { p_id: crypto.randomUUID(), p_thread_id: threadId, p_body: "try --runInBand" });
    const options = await rpc<{ user_id: string; name: string }[]>(ana!, "stuck_helper_options", { p_thread_id: threadId });
    expect(options[0]).toMatchObject({ user_id: BEN, name: "Ben" });
    expect(options.map((o) => o.user_id)).not.toContain(ANA);
    expect((await rpcError(ben!, "stuck_helper_options", { p_thread_id: threadId })).message).toBe("not_found");
    await rpc(ana!, "mark_solved", { p_thread_id: threadId, p_text: "it was the watcher" });
    expect(await rpc(ana!, "record_stuck_helpers", { p_thread_id: threadId, p_helper_ids: [BEN, BEN] })).toBe(1);
    expect(await rpc(ana!, "record_stuck_helpers", { p_thread_id: threadId, p_helper_ids: null })).toBe(0);
    expect((await rpcError(ana!, "record_stuck_helpers", { p_thread_id: threadId, p_helper_ids: ["00000000-0000-4000-8000-0000000000d4"] })).message).toBe("not_found");
    await rpc(ben!, "say_congrats", { p_thread_id: threadId });
    await rpc(ben!, "say_congrats", { p_thread_id: threadId, p_note: "nice" });
    // Two congrats from one person count once, by id.
    expect(await rpc(ana!, "cheered_by", { p_thread_id: threadId })).toEqual([BEN]);
    expect((await rpcError(dee!, "cheered_by", { p_thread_id: threadId })).message).toBe("thread_not_found");
  });

  it("answers the room's finished items of the week with their item ids, to members only", async () => {
    const [ana, ben, dee] = await people("ana@example.test", "ben@example.test", "dee@example.test");
    const [a] = await save(ana!, { p_add: ["ship it"] });
    await save(ana!, { p_done: [a!.id] });
    const rows = await rpc<{ item_id: string; user_id: string; text: string; day: string; cheers: number }[]>(
      ben!, "today_room_history", { p_room: ROOM, p_days: 7 });
    expect(rows).toEqual([expect.objectContaining({ item_id: a!.id, user_id: ANA, text: "ship it", cheers: 0 })]);
    expect(rows[0]!.day).toMatch(/^\d{4}-\d{2}-\d{2}$/);
    expect((await rpcError(dee!, "today_room_history", { p_room: ROOM, p_days: 7 })).message).not.toBe("");
  });

  it("records who solved a stuck chat in the thread only, never in the room's chat", async () => {
    const [ana, ben] = await people("ana@example.test", "ben@example.test");
    await rpc(ana!, "sit_down");
    await rpc(ana!, "set_pose", { p_pose: "need_hand", p_text: "tests hang" });
    const threadId = await openThreadId(ana!);
    await rpc(ana!, "mark_solved", { p_thread_id: threadId });
    type Line = { author_id: string; kind: string; system_event: string | null };
    const lines = await rpc<Line[]>(ben!, "list_stuck_thread", { p_thread_id: threadId });
    expect(lines.filter((l) => l.system_event === "thread_solved")).toEqual([
      expect.objectContaining({ author_id: ANA, kind: "system" }),
    ]);
    const { data: chat, error } = await ben!.from("messages").select("system_event").eq("room_id", ROOM);
    expect(error).toBeNull();
    expect((chat as { system_event: string | null }[]).map((m) => m.system_event)).not.toContain("thread_solved");
  });
});

async function openThreadId(c: SupabaseClient): Promise<string> {
  const { data, error } = await c.from("stuck_threads").select("id, solved_at").is("solved_at", null);
  if (error) throw error;
  return (data as { id: string }[])[0]!.id;
}
