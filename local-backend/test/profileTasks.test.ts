import { afterEach, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import type { RunningBackend } from "../src/server.js";
import type { Fixture } from "../src/db/fixture.js";
import { ANA, BEN, DEE, ROOM, client, memoryStorage, roomFixture, rpc, rpcError, signInWithPassword, start } from "./helpers.js";

let server: RunningBackend;
afterEach(async () => server?.stop());

const DAY = 86_400_000;
const dayText = (ms: number) => new Date(ms).toISOString().slice(0, 10);
/** Monday of the week holding `ms`, in UTC (the fixture's people have no zone). */
function mondayOf(ms: number): number {
  const d = new Date(ms);
  const back = (d.getUTCDay() + 6) % 7;
  return Date.UTC(d.getUTCFullYear(), d.getUTCMonth(), d.getUTCDate() - back, 12);
}

const REQUEST = "20000000-0000-4000-8000-000000000001";
const OLD_REQUEST = "20000000-0000-4000-8000-000000000002";

/** The room fixture with Ana's done work: two items this week, one last week, and Ana and Ben at desks together. */
function workFixture(): Fixture {
  const base = roomFixture();
  const now = Date.now();
  const monday = mondayOf(now);
  const done = (id: string, text: string, doneMs: number, addedMs: number) => ({
    id, user_id: ANA, text, state: "done", day: dayText(doneMs), position: 0,
    created_at: new Date(addedMs).toISOString(), done_at: new Date(doneMs).toISOString(),
  });
  return {
    ...base,
    rows: {
      ...base.rows,
      today_items: [
        done("30000000-0000-4000-8000-000000000001", "Ship the poster", now - 60_000, now - 2 * 3_600_000),
        done("30000000-0000-4000-8000-000000000002", "Old thing", monday - 7 * DAY + 3_600_000, monday - 9 * DAY),
      ],
      visits: [
        { room_id: ROOM, user_id: ANA, status: "left", joined_at: "now-3h", ended_at: "now-1h" },
        { room_id: ROOM, user_id: BEN, status: "left", joined_at: "now-150m", ended_at: "now-1h" },
      ],
      feature_requests: [
        { id: REQUEST, title: "Dark scenes", status: "planned", status_changed_at: "now-1d" },
        { id: OLD_REQUEST, title: "Old idea", status: "shipped", status_changed_at: "now-30d" },
      ],
    },
  };
}

async function addItem(c: SupabaseClient, text: string): Promise<{ id: string }> {
  const list = await rpc<{ id: string; text: string }[]>(c, "today_save", { p_done: [], p_add: [text], p_order: null, p_drop: [], p_edit: [] });
  return list.find((i) => i.text === text)!;
}

async function signIn(...emails: string[]): Promise<SupabaseClient[]> {
  return Promise.all(emails.map((e) => signInWithPassword(server, e, "secret-pw")));
}

type Week = {
  days: { day: string; items: Record<string, unknown>[] }[];
  done_count: number;
  cheers: number;
  people_helped: number;
  avg_days_per_task: number;
  longest_task: { text: string; days: number } | null;
  most_help_from: { name: string } | null;
};

describe("the finished-task history", () => {
  it("answers the caller's week with helpers, cheers by room and the week's totals", async () => {
    server = await start(workFixture());
    const [ana, ben] = await signIn("ana@example.test", "ben@example.test");
    const item = await addItem(ana!, "Fix the build");
    await rpc(ana!, "today_stuck", { p_id: item!.id, p_note: "it fails on CI" });
    await rpc(ana!, "today_unstuck", { p_id: item!.id, p_helper_ids: [BEN], p_thanks: "the cache" });
    await rpc(ana!, "today_save", { p_done: [item!.id], p_add: [], p_order: null, p_drop: [], p_edit: [] });
    await rpc(ben!, "today_cheer", { p_id: item!.id, p_room: ROOM });

    const week = await rpc<Week>(ana!, "tasks_week", { p_week_start: null });
    const items = week.days.flatMap((d) => d.items);
    expect(items.map((i) => i.text).sort()).toEqual(["Fix the build", "Ship the poster"]);
    expect(items.find((i) => i.text === "Fix the build")).toMatchObject({
      cheers: 1,
      helpers: [{ name: "Ben" }],
      cheerers_by_room: [{ cheerers: [{ name: "Ben" }] }],
      rooms: [{ name: "Studio" }],
    });
    // Ana sat from three hours ago to one hour ago; the poster was added two hours ago.
    expect(items.find((i) => i.text === "Ship the poster")!.desk_minutes).toBe(60);
    expect(week).toMatchObject({ done_count: 2, cheers: 1, people_helped: 0, most_help_from: { name: "Ben" } });
    expect(week.longest_task!.text).toBe("Ship the poster");

    // The helper's own week counts the person helped; last week holds only last week's item.
    expect(await rpc<Week>(ben!, "tasks_week", { p_week_start: null })).toMatchObject({ done_count: 0, people_helped: 1 });
    const lastWeek = await rpc<Week>(ana!, "tasks_week", { p_week_start: dayText(mondayOf(Date.now()) - 7 * DAY) });
    expect(lastWeek.days.flatMap((d) => d.items.map((i) => i.text))).toEqual(["Old thing"]);
    expect(lastWeek.longest_task).toMatchObject({ text: "Old thing" });
    expect((await rpcError(ana!, "tasks_week", { p_week_start: "monday" })).message).toBe("invalid_input");
  });

  it("tells an item's story to its owner and room mates only", async () => {
    server = await start(workFixture());
    const [ana, ben, dee] = await signIn("ana@example.test", "ben@example.test", "dee@example.test");
    const item = await addItem(ana!, "Fix the build");
    await rpc(ana!, "today_stuck", { p_id: item!.id, p_note: "it fails on CI" });
    await rpc(ana!, "today_unstuck", { p_id: item!.id, p_helper_ids: [BEN], p_thanks: "the cache" });
    await rpc(ana!, "today_save", { p_done: [item!.id], p_add: [], p_order: null, p_drop: [], p_edit: [] });
    await rpc(ben!, "today_cheer", { p_id: item!.id, p_room: ROOM });

    type Event = { kind: string; name: string | null; text: string | null };
    for (const reader of [ana!, ben!]) {
      const events = await rpc<Event[]>(reader, "task_timeline", { p_item: item!.id });
      expect(events.map((e) => [e.kind, e.name, e.text])).toEqual([
        ["added", null, null],
        ["stuck", null, "it fails on CI"],
        ["helper", "Ben", null],
        ["unstuck", null, "the cache"],
        ["done", null, null],
        ["cheer", "Ben", null],
      ]);
    }
    expect((await rpcError(dee!, "task_timeline", { p_item: item!.id })).message).toBe("not_found");
  });
});

describe("the profile's numbers", () => {
  it("counts the caller's week, streak, rooms and the people they sat with", async () => {
    server = await start(workFixture());
    const [ana, ben, dee] = await signIn("ana@example.test", "ben@example.test", "dee@example.test");
    await rpc(ben!, "sit_down");
    const [stats] = await rpc<Record<string, unknown>[]>(ana!, "profile_stats");
    expect(stats).toMatchObject({ done_this_week: 1, cheers_this_week: 0, helped: 0, streak_days: 1 });
    expect(stats!.recent_rooms).toEqual([
      expect.objectContaining({ room_id: ROOM, name: "Studio", theme: "tatami", here_now: [expect.objectContaining({ user_id: BEN, name: "Ben" })] }),
    ]);
    expect(stats!.worked_with).toEqual([expect.objectContaining({ user_id: BEN, name: "Ben", minutes_together: 90 })]);

    // Someone in another room sees none of it.
    const [other] = await rpc<Record<string, unknown>[]>(dee!, "profile_stats");
    expect(other).toMatchObject({ done_this_week: 0, streak_days: 0, recent_rooms: [], worked_with: [] });
  });
});

describe("profile extras", () => {
  it("changes only the caller's own profile", async () => {
    server = await start(workFixture());
    const [ana, ben] = await signIn("ana@example.test", "ben@example.test");
    await rpc(ben!, "update_profile", { p_pet: "dog", p_pet_name: "Rex" });
    await rpc(ana!, "update_profile", { p_pet: "cat", p_pet_name: "Tom" });
    await rpc(ana!, "set_cover_theme", { p_theme: "space_deck" });
    await rpc(ana!, "clear_pet");
    expect((await rpc<Record<string, unknown>[]>(ana!, "get_me"))[0]).toMatchObject({ cover_theme: "space_deck", profession: "Maker", pet_unlocks: [] });
    expect((await rpc<Record<string, unknown>[]>(ben!, "get_me"))[0]).toMatchObject({ cover_theme: null });
    const { data: pets } = await ben!.from("profiles").select("pet, pet_name").eq("id", BEN);
    expect(pets).toEqual([{ pet: "dog", pet_name: "Rex" }]);
    expect((await rpcError(ana!, "set_cover_theme", { p_theme: "moon_base" })).message).toBe("invalid_input");
  });
});

describe("feedback and ideas", () => {
  it("stores feedback under the caller and checks its kind and length", async () => {
    server = await start(workFixture());
    const [ana, ben] = await signIn("ana@example.test", "ben@example.test");
    const args = { p_kind: "idea", p_body: "More plants", p_app_version: "0.1.7", p_platform: "desktop-linux", p_screen: "settings" };
    const id = await rpc<string>(ana!, "send_feedback", args);
    expect(id).toMatch(/^[0-9a-f-]{36}$/);
    for (const bad of [{ p_kind: "rant" }, { p_body: "x".repeat(1001) }, { p_body: "   " }]) {
      expect((await rpcError(ana!, "send_feedback", { ...args, ...bad })).message).toBe("invalid_input");
    }
    // Nobody reads feedback through the API, not even its writer.
    expect((await ben!.from("feedback").select("id")).data ?? []).toEqual([]);
    const service = client(server, memoryStorage(), server.serviceKey);
    const { data } = await service.from("feedback").select("user_id, kind, body, platform, screen");
    expect(data).toEqual([{ user_id: ANA, kind: "idea", body: "More plants", platform: "desktop-linux", screen: "settings" }]);
  });

  it("keeps each person's vote their own", async () => {
    server = await start(workFixture());
    const [ana, ben] = await signIn("ana@example.test", "ben@example.test");
    expect(await rpc(ana!, "toggle_feature_vote", { p_request_id: REQUEST })).toMatchObject({ vote_count: 1, i_voted: true });
    expect(await rpc(ben!, "toggle_feature_vote", { p_request_id: REQUEST })).toMatchObject({ vote_count: 2, i_voted: true });
    expect(await rpc(ana!, "toggle_feature_vote", { p_request_id: REQUEST })).toMatchObject({ vote_count: 1, i_voted: false });
    const list = await rpc<Record<string, unknown>[]>(ben!, "get_feature_requests");
    expect(list.find((r) => r.id === REQUEST)).toMatchObject({ vote_count: 1, i_voted: true });
    await rpc(ben!, "toggle_feature_vote", { p_request_id: OLD_REQUEST });
    // Only the requests Ben voted for that changed lately.
    expect((await rpc<{ id: string }[]>(ben!, "get_my_idea_updates", { p_days: 7 })).map((r) => r.id)).toEqual([REQUEST]);
    expect(await rpc(ana!, "get_my_idea_updates", { p_days: 7 })).toEqual([]);
  });
});

describe("deleting an account", () => {
  it("removes the caller's profile, sign-in, messages and status lines, and keeps reports without them", async () => {
    const base = workFixture();
    server = await start({
      ...base,
      rows: {
        ...base.rows,
        reports: [{ reporter_id: ANA, kind: "person", reported_id: DEE }],
        status_posts: [
          { room_id: ROOM, author_id: ANA, system_event: "need_hand", body: "stuck on CI" },
          { room_id: ROOM, author_id: BEN, system_event: "celebrating", body: "shipped" },
        ],
      },
    });
    const [ana, ben] = await signIn("ana@example.test", "ben@example.test");
    await rpc(ana!, "send_feedback", { p_kind: "bug", p_body: "It froze", p_app_version: "0.1.7", p_platform: "desktop-linux", p_screen: null });
    const { error } = await ana!.functions.invoke("delete-account", { body: {} });
    expect(error).toBeNull();

    const service = client(server, memoryStorage(), server.serviceKey);
    const read = async (table: string, columns: string) => (await service.from(table).select(columns)).data as unknown as Record<string, unknown>[];
    expect((await read("messages", "author_id, body")).filter((m) => m.author_id === ANA || m.author_id === null)).toEqual([]);
    expect((await read("messages", "body")).map((m) => m.body).sort()).toEqual(["private", "two"]);
    expect((await read("status_posts", "author_id")).map((p) => p.author_id)).toEqual([BEN]);
    expect(await read("profiles", "id")).not.toContainEqual({ id: ANA });
    expect(await read("reports", "reporter_id, reported_id")).toEqual([{ reporter_id: null, reported_id: DEE }]);
    expect(await read("feedback", "user_id, body")).toEqual([{ user_id: null, body: "It froze" }]);
    await expect(signInWithPassword(server, "ana@example.test", "secret-pw")).rejects.toThrow();

    // Ben's account is untouched, and his session still works.
    expect((await rpc<Record<string, unknown>[]>(ben!, "get_me"))[0]).toMatchObject({ name: "Ben", room_id: ROOM });
  });
});
