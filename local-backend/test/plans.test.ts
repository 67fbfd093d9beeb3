import { afterEach, describe, expect, it } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import type { RunningBackend } from "../src/server.js";
import type { Fixture } from "../src/db/fixture.js";
import { ANA, BEN, CY, DEE, OTHER_ROOM, ROOM, control, roomFixture, rpc, rpcError, signInWithPassword, start } from "./helpers.js";

// Plans, joining them, usual times, free hours and house sessions, through
// the official client as the people of the room fixture: Ana, Ben and Cy in
// Studio, Dee in a room of her own. Their profiles keep no zone, so their
// days are UTC days.

let server: RunningBackend;
afterEach(async () => server?.stop());

const DAY = 86_400_000;

/** Moves the backend's clock forward to an instant (it only goes forward). */
async function clockTo(iso: string): Promise<void> {
  const ahead = Date.parse(iso) - server.backend.clock.now();
  if (ahead < 0) throw new Error(`the clock is past ${iso} already`);
  await control(server, "/clock", { advanceMs: ahead });
}

/** The next instant from the backend's now that falls at hh:mm UTC. */
function nextUtc(hhmm: string, afterMs = server.backend.clock.now()): string {
  const [h, m] = hhmm.split(":").map(Number) as [number, number];
  const next = new Date(afterMs);
  next.setUTCHours(h, m, 0, 0);
  if (next.getTime() <= afterMs) next.setTime(next.getTime() + DAY);
  return next.toISOString();
}

const dateOf = (ms: number) => new Date(ms).toISOString().slice(0, 10);
const at = (iso: string) => Date.parse(iso);

async function studio(fixture: Fixture = roomFixture(), ...emails: string[]): Promise<SupabaseClient[]> {
  server = await start(fixture);
  return signIn(...emails);
}

// Sign in after any clock move: a token from before a long move has expired.
const signIn = (...emails: string[]) => Promise.all(emails.map((e) => signInWithPassword(server, e, "secret-pw")));

type Plan = {
  plan_id: string;
  for_date: string;
  starts_at: string;
  room_name: string | null;
  poster_tz: string;
  joiners: { id: string; name: string }[];
  joining_count: number;
  i_joined: boolean;
  can_join: boolean;
  in_progress: boolean;
  is_mine: boolean;
  is_quillmoor: boolean;
  repeats: string;
  weekdays: number | null;
};

type PostArgs = { date: string; time?: string; minutes?: number; repeat?: string; weekdays?: number | null; tz?: string | null; title?: string; room?: string };
const post = (c: SupabaseClient, a: PostArgs) =>
  rpc<string>(c, "post_plan", {
    p_room: a.room ?? ROOM,
    p_title: a.title ?? "Deep work",
    p_local_date: a.date,
    p_start_time: a.time ?? "10:00",
    p_minutes: a.minutes ?? 60,
    p_repeat: a.repeat ?? "once",
    p_weekdays: a.weekdays ?? null,
    p_tz: a.tz ?? null,
  });
const postError = async (c: SupabaseClient, a: PostArgs) =>
  (await rpcError(c, "post_plan", {
    p_room: a.room ?? ROOM, p_title: a.title ?? "Deep work", p_local_date: a.date, p_start_time: a.time ?? "10:00",
    p_minutes: a.minutes ?? 60, p_repeat: a.repeat ?? "once", p_weekdays: a.weekdays ?? null, p_tz: a.tz ?? null,
  })).message;
const upcoming = (c: SupabaseClient, scope = "room", days = 14, room: string | null = scope === "room" ? ROOM : null) =>
  rpc<Plan[]>(c, "get_upcoming_plans", { p_scope: scope, p_room: room, p_days: days });
const notes = async (c: SupabaseClient) =>
  (await rpc<{ kind: string; payload: Record<string, unknown> }[]>(c, "get_notifications", { p_limit: 50 })).map(
    (n): Record<string, unknown> => ({ kind: n.kind, ...n.payload }),
  );

describe("a plan's times", () => {
  it("keeps a weekly plan at its wall time in its zone across both daylight-saving changes", async () => {
    server = await start(roomFixture());
    // A Monday a week before Europe's spring change (Sunday 28 March 2027).
    await clockTo("2027-03-22T06:00:00.000Z");
    const [ana] = await signIn("ana@example.test");
    await post(ana!, { date: "2027-03-22", time: "09:30", repeat: "weekdays", tz: "Europe/Berlin" });
    // Skipped by the spring change: it lands as far past the gap as it was into it.
    await post(ana!, { date: "2027-03-28", time: "02:30", tz: "Europe/Berlin", title: "Night owls" });
    const plans = await upcoming(ana!, "room", 9);
    expect(plans.map((p) => [p.for_date, p.starts_at.slice(0, 16)])).toEqual([
      ["2027-03-22", "2027-03-22T08:30"],
      ["2027-03-23", "2027-03-23T08:30"],
      ["2027-03-24", "2027-03-24T08:30"],
      ["2027-03-25", "2027-03-25T08:30"],
      ["2027-03-26", "2027-03-26T08:30"],
      ["2027-03-28", "2027-03-28T01:30"],
      ["2027-03-29", "2027-03-29T07:30"],
      ["2027-03-30", "2027-03-30T07:30"],
    ]);
    expect(plans[0]).toMatchObject({ poster_tz: "Europe/Berlin", repeats: "weekdays", weekdays: 31, is_mine: true, in_progress: false });

    // A time that comes twice in autumn (Sunday 31 October) is its first coming.
    await clockTo("2027-10-25T06:00:00.000Z");
    const [later] = await signIn("ana@example.test");
    await rpc(later!, "cancel_plan", { p_plan: plans[0]!.plan_id, p_for_date: null });
    await post(later!, { date: "2027-10-31", time: "02:30", tz: "Europe/Berlin", title: "Twice" });
    expect((await upcoming(later!, "room", 9)).map((p) => p.starts_at.slice(0, 16))).toEqual(["2027-10-31T00:30"]);
  });

  it("checks what is posted, and lets only members post", async () => {
    const [ana, dee] = await studio(roomFixture(), "ana@example.test", "dee@example.test");
    const tomorrow = dateOf(server.backend.clock.now() + DAY);
    for (const bad of [
      { title: "   " },
      { title: "x".repeat(61) },
      { time: "09:15" },
      { time: "9:30" },
      { minutes: 10 },
      { minutes: 481 },
      { date: dateOf(server.backend.clock.now() - DAY) },
      { date: dateOf(server.backend.clock.now() + 62 * DAY) },
      { repeat: "custom", weekdays: null },
      { repeat: "custom", weekdays: 128 },
      { repeat: "monthly" },
      { tz: "Mars/Olympus" },
      { date: "tomorrow" },
    ]) {
      expect(await postError(ana!, { date: tomorrow, ...bad }), JSON.stringify(bad)).toBe("invalid_input");
    }
    expect(await postError(dee!, { date: tomorrow })).toBe("not_in_crew");
    expect(await post(ana!, { date: tomorrow, title: "x".repeat(60) })).toMatch(/^[0-9a-f-]{36}$/);
  });
});

describe("the limits on posting", () => {
  it("refuses a sixth active plan until one is cancelled or over, then too many posts in a day", async () => {
    server = await start(roomFixture());
    await clockTo(nextUtc("08:00"));
    let [ana] = await signIn("ana@example.test");
    const today = dateOf(server.backend.clock.now());
    const ids: string[] = [];
    for (const time of ["09:00", "10:00", "11:00", "12:00", "13:00"]) ids.push(await post(ana!, { date: today, time }));
    expect(await postError(ana!, { date: today, time: "14:00" })).toBe("rate_limited active_plans");

    // One cancelled, and one over: two more may be posted.
    await rpc(ana!, "cancel_plan", { p_plan: ids[1], p_for_date: today });
    await clockTo(`${today}T10:01:00.000Z`);
    [ana] = await signIn("ana@example.test");
    await post(ana!, { date: today, time: "15:00" });
    await post(ana!, { date: today, time: "16:00" });
    expect(await postError(ana!, { date: today, time: "17:00" })).toBe("rate_limited active_plans");

    // Each post of the day counts, cancelled or not: 7 so far of 20.
    for (let i = 0; i < 13; i++) {
      await rpc(ana!, "cancel_plan", { p_plan: (await upcoming(ana!, "mine", 1))[0]!.plan_id, p_for_date: null });
      await post(ana!, { date: today, time: "20:00" });
    }
    await rpc(ana!, "cancel_plan", { p_plan: (await upcoming(ana!, "mine", 1))[0]!.plan_id, p_for_date: null });
    expect(await postError(ana!, { date: today, time: "21:00" })).toBe("rate_limited posts");
  });
});

describe("cancelling", () => {
  it("cancels one occurrence of a repeating plan with its date, the whole plan without, and tells who joined", async () => {
    server = await start(roomFixture());
    await clockTo(nextUtc("06:00"));
    const [ana, ben, cy] = await signIn("ana@example.test", "ben@example.test", "cy@example.test");
    const today = dateOf(server.backend.clock.now());
    const id = await post(ana!, { date: today, time: "09:00", repeat: "custom", weekdays: 127 });
    const [first, second, third] = await upcoming(ben!, "room", 3);
    for (const p of [first!, second!]) await rpc(ben!, "rsvp_session", { p_session: id, p_for_date: p.for_date });

    expect((await rpcError(ben!, "cancel_plan", { p_plan: id, p_for_date: first!.for_date })).message).toBe("not_poster");
    expect((await rpcError(ana!, "cancel_plan", { p_plan: id, p_for_date: "2020-01-01" })).message).toBe("session_not_found");
    await rpc(ana!, "cancel_plan", { p_plan: id, p_for_date: first!.for_date });
    expect((await upcoming(ben!, "room", 3)).map((p) => p.for_date)).toEqual([second!.for_date, third!.for_date]);
    expect(await notes(ben!)).toEqual([
      expect.objectContaining({ kind: "plan_cancelled", session_id: id, for_date: first!.for_date, title: "Deep work", poster_name: "Ana" }),
      expect.objectContaining({ kind: "plan_open" }),
    ]);
    // Cy never joined: she heard only of the post.
    expect((await notes(cy!)).map((n) => n.kind)).toEqual(["plan_open"]);

    await rpc(ana!, "cancel_plan", { p_plan: id, p_for_date: null });
    expect(await upcoming(ben!, "room", 3)).toEqual([]);
    expect((await notes(ben!))[0]).toMatchObject({ kind: "plan_cancelled", for_date: second!.for_date });
    // Once cancelled, it stays so.
    await rpc(ana!, "cancel_plan", { p_plan: id, p_for_date: null });

    const once = await post(ana!, { date: today, time: "20:00" });
    await rpc(ana!, "cancel_plan", { p_plan: once, p_for_date: today });
    expect(await upcoming(ana!, "mine", 2)).toEqual([]);
  });
});

describe("joining", () => {
  it("lists the poster first, then who joined, and answers each viewer for themself", async () => {
    const fixture = roomFixture();
    // Dee is Ana's quillmoor but not in Studio.
    fixture.rows = { quillmoor_links: [
      { user_id: ANA, other_id: DEE, since: "now-5d" },
      { user_id: DEE, other_id: ANA, since: "now-5d" },
    ] };
    server = await start(fixture);
    await clockTo(nextUtc("06:00"));
    const [ana, ben, cy, dee] = await signIn("ana@example.test", "ben@example.test", "cy@example.test", "dee@example.test");
    const today = dateOf(server.backend.clock.now());
    const id = await post(ana!, { date: today, time: "09:00", minutes: 90 });
    await rpc(ben!, "rsvp_session", { p_session: id, p_for_date: today });
    await rpc(ben!, "rsvp_session", { p_session: id, p_for_date: today });
    // The poster is in without saying so.
    await rpc(ana!, "rsvp_session", { p_session: id, p_for_date: today });

    const [forAna] = await upcoming(ana!);
    expect(forAna).toMatchObject({ joiners: [{ id: ANA, name: "Ana" }, { id: BEN, name: "Ben" }], joining_count: 1, is_mine: true, can_join: false });
    expect((await upcoming(ben!))[0]).toMatchObject({ i_joined: true, can_join: true, is_mine: false });
    expect((await upcoming(cy!))[0]).toMatchObject({ i_joined: false, can_join: true, room_name: "Studio" });
    expect((await upcoming(ben!, "mine"))[0]!.plan_id).toBe(id);
    expect(await upcoming(cy!, "mine")).toEqual([]);

    // Dee sees her quillmoor's plan among all of hers, without the private room's name, and cannot join it.
    expect((await rpcError(dee!, "get_upcoming_plans", { p_scope: "room", p_room: ROOM, p_days: 7 })).message).toBe("not_in_crew");
    expect((await upcoming(dee!, "all"))[0]).toMatchObject({ plan_id: id, room_name: null, is_quillmoor: true, can_join: false });
    expect((await rpcError(dee!, "rsvp_session", { p_session: id, p_for_date: today })).message).toBe("session_not_found");
    expect(await notes(dee!)).toEqual([expect.objectContaining({ kind: "quillmoor_plan", session_id: id, room_name: null, minutes: 90, when_label: "" })]);

    await rpc(ben!, "unrsvp_session", { p_session: id, p_for_date: today });
    expect((await upcoming(ana!))[0]).toMatchObject({ joiners: [{ id: ANA, name: "Ana" }], joining_count: 0 });
    expect((await upcoming(ben!))[0]).toMatchObject({ i_joined: false, can_join: true });

    await clockTo(`${today}T09:30:00.000Z`);
    const [live] = await signIn("cy@example.test");
    expect((await upcoming(live!))[0]).toMatchObject({ in_progress: true, can_join: true });
    expect((await rpcError(live!, "rsvp_session", { p_session: id, p_for_date: dateOf(Date.parse(today) + DAY) })).message).toBe("session_not_found");
    await clockTo(`${today}T10:30:00.000Z`);
    const [after] = await signIn("cy@example.test");
    expect(await upcoming(after!)).toEqual([]);
    expect((await rpcError(after!, "rsvp_session", { p_session: id, p_for_date: today })).message).toBe("session_not_found");
  });
});

describe("rescheduling", () => {
  it("moves an occurrence when nothing changed meanwhile and everyone who joined may follow", async () => {
    server = await start(roomFixture());
    await clockTo(nextUtc("06:00"));
    const [ana, ben] = await signIn("ana@example.test", "ben@example.test");
    const today = dateOf(server.backend.clock.now());
    const tomorrow = dateOf(Date.parse(today) + DAY);
    const id = await post(ana!, { date: today, time: "09:00", repeat: "custom", weekdays: 127 });
    const [first] = await upcoming(ana!, "room", 1);
    await rpc(ben!, "rsvp_session", { p_session: id, p_for_date: first!.for_date });
    const move = (changes: Record<string, unknown>) => ({
      p_plan: id, p_for_date: first!.for_date, p_expected_start: first!.starts_at, p_expected_room: ROOM,
      p_room: ROOM, p_local_date: first!.for_date, p_start_time: "11:00", p_tz: "UTC", ...changes,
    });
    const refused = async (changes: Record<string, unknown>, c = ana!) => (await rpcError(c, "reschedule_plan", move(changes))).message;

    expect(await refused({}, ben!)).toBe("not_poster");
    expect(await refused({ p_expected_start: new Date(Date.parse(first!.starts_at) + 60_000).toISOString() })).toBe("invalid_input stale_plan");
    expect(await refused({ p_expected_room: OTHER_ROOM })).toBe("invalid_input stale_plan");
    expect(await refused({ p_room: OTHER_ROOM })).toBe("invalid_input room_access");
    expect(await refused({ p_start_time: "05:00" })).toBe("invalid_input start");
    expect(await refused({ p_local_date: dateOf(Date.parse(today) + 61 * DAY) })).toBe("invalid_input start");
    // Ana joins Dee's room, but Ben, who joined, is not in it.
    await rpc(ana!, "join_crew", { p_token: "DEE567" });
    expect(await refused({ p_room: OTHER_ROOM })).toBe("invalid_input room_access");

    // One occurrence of a repeating plan moves as a plan of its own, with who joined.
    const moved = await rpc<string>(ana!, "reschedule_plan", move({ p_local_date: tomorrow, p_start_time: "15:30" }));
    expect(moved).not.toBe(id);
    const plans = await upcoming(ben!, "room", 2);
    expect(plans.find((p) => p.plan_id === id && p.for_date === first!.for_date)).toBeUndefined();
    const movedPlan = plans.find((p) => p.plan_id === moved);
    expect(movedPlan).toMatchObject({ for_date: tomorrow, repeats: "once", i_joined: true, title: "Deep work" });
    expect(at(movedPlan!.starts_at)).toBe(at(`${tomorrow}T15:30:00Z`));
    const [note] = await notes(ben!);
    expect(note).toMatchObject({ kind: "plan_rescheduled", session_id: moved, for_date: tomorrow });
    expect([at(note!.starts_at as string), at(note!.old_starts_at as string)]).toEqual([at(`${tomorrow}T15:30:00Z`), at(first!.starts_at)]);
    // What the poster saw is gone: the old occurrence cannot be moved again.
    expect(await refused({})).toBe("invalid_input stale_plan");
    // The moved time is one of the plan's, not another one against the limit.
    for (const time of ["12:00", "13:00", "14:00"]) await post(ana!, { date: tomorrow, time });
    await post(ana!, { date: tomorrow, time: "18:00" });
    expect(await postError(ana!, { date: tomorrow, time: "19:00" })).toBe("rate_limited active_plans");

    // A once plan moves in place.
    const [ownOnce] = (await upcoming(ana!, "mine", 2)).filter((p) => p.plan_id === moved);
    expect(await rpc(ana!, "reschedule_plan", {
      p_plan: moved, p_for_date: ownOnce!.for_date, p_expected_start: ownOnce!.starts_at, p_expected_room: ROOM,
      p_room: ROOM, p_local_date: tomorrow, p_start_time: "16:00", p_tz: "UTC",
    })).toBe(moved);
    const again = (await upcoming(ben!, "room", 2)).find((p) => p.plan_id === moved);
    expect([at(again!.starts_at), again!.i_joined]).toEqual([at(`${tomorrow}T16:00:00Z`), true]);
  });
});

describe("usual times", () => {
  // The next 06:00 UTC: visits are written back from that day, and the clock moves there.
  const base = () => Date.parse(nextUtc("06:00", Date.now()));

  /** Visits of an hour at a UTC time on the base's weekday, `weeks` weeks back. */
  function weekly(now: number, user: string, weeks: number[], time = "10:00") {
    return weeks.map((w) => {
      const start = Date.parse(`${dateOf(now - w * 7 * DAY)}T${time}:00.000Z`);
      return { room_id: ROOM, user_id: user, status: "left", joined_at: new Date(start).toISOString(), ended_at: new Date(start + 3600_000).toISOString() };
    });
  }

  it("counts who sat in a half-hour on at least two of the weeks, and respects who turned sharing off", async () => {
    const now = base();
    const fixture = roomFixture();
    fixture.rows = {
      visits: [...weekly(now, BEN, [1, 2, 3, 4]), ...weekly(now, CY, [1, 3]), ...weekly(now, ANA, [2]), ...weekly(now, BEN, [1, 2], "15:00")],
      quillmoor_links: [
        { user_id: ANA, other_id: BEN, since: "now-30d" },
        { user_id: BEN, other_id: ANA, since: "now-30d" },
      ],
    };
    server = await start(fixture);
    await clockTo(new Date(now).toISOString());
    const [ana, cy] = await signIn("ana@example.test", "cy@example.test");
    const dow = ((new Date(now).getUTCDay() + 6) % 7) + 1;
    type Cell = { dow: number; slot: number; people: number; planned: number; me: boolean; who: string[] };
    const cells = await rpc<Cell[]>(ana!, "get_usual_times", { p_scope: "room", p_room: ROOM, p_weeks: 4 });
    expect(cells).toEqual([
      { dow, slot: 20, people: 2, planned: 0, me: false, who: [BEN, CY].sort() },
      { dow, slot: 21, people: 2, planned: 0, me: false, who: [BEN, CY].sort() },
      { dow, slot: 30, people: 1, planned: 0, me: false, who: [BEN] },
      { dow, slot: 31, people: 1, planned: 0, me: false, who: [BEN] },
    ]);
    const rarederuza = await rpc<Cell[]>(ana!, "get_usual_times", { p_scope: "rarederuza", p_room: null, p_weeks: 4 });
    expect(rarederuza.map((c) => [c.slot, c.who])).toEqual([[20, [BEN]], [21, [BEN]], [30, [BEN]], [31, [BEN]]]);

    await rpc(cy!, "set_share_usual_hours", { p_on: false });
    expect((await rpc<Cell[]>(ana!, "get_usual_times", { p_scope: "room", p_room: ROOM, p_weeks: 4 }))[0]).toMatchObject({ people: 1, who: [BEN] });
    // Her own hours stay hers to see.
    expect((await rpc<Cell[]>(cy!, "get_usual_times", { p_scope: "room", p_room: ROOM, p_weeks: 4 }))[0]).toMatchObject({ people: 2, me: true });

    // The next such weekday at 10:00 is the best start in the coming week, with Ben and Ana's quillmoor there.
    const [best] = await rpc<{ starts_at: string; for_date: string; people: number; rarederuza: number }[]>(ana!, "suggest_plan_slots", {
      p_room: ROOM, p_minutes: 60, p_days: 7,
    });
    expect(best).toMatchObject({ for_date: dateOf(now), people: 1, rarederuza: 1 });
    expect(at(best!.starts_at)).toBe(at(`${dateOf(now)}T10:00:00Z`));
    // Two hours outlast every hour they usually sit.
    expect(await rpc(ana!, "suggest_plan_slots", { p_room: ROOM, p_minutes: 120, p_days: 7 })).toEqual([]);
  });

  it("marks the half-hours a posted time of the coming week touches", async () => {
    server = await start(roomFixture());
    await clockTo(nextUtc("06:00"));
    const [ana] = await signIn("ana@example.test");
    await post(ana!, { date: dateOf(server.backend.clock.now() + DAY), time: "09:30", minutes: 60 });
    const dow = ((new Date(server.backend.clock.now() + DAY).getUTCDay() + 6) % 7) + 1;
    expect(await rpc(ana!, "get_usual_times", { p_scope: "room", p_room: ROOM, p_weeks: 4 })).toEqual([
      { dow, slot: 19, people: 0, planned: 1, me: false, who: [] },
      { dow, slot: 20, people: 0, planned: 1, me: false, who: [] },
    ]);
  });
});

describe("free hours", () => {
  it("keeps a day's ranges merged, shows them to the room, and clears them", async () => {
    const [ana, ben, dee] = await studio(roomFixture(), "ana@example.test", "ben@example.test", "dee@example.test");
    const today = dateOf(server.backend.clock.now());
    await rpc(ana!, "set_availability", { p_date: today, p_ranges: [[700, 720], [540, 600], [580, 660]], p_tz: "Europe/Berlin" });
    const rows = await rpc<Record<string, unknown>[]>(ben!, "get_room_availability", { p_room: ROOM, p_from: today, p_days: 7 });
    expect(rows).toEqual([{ user_id: ANA, local_date: today, tz: "Europe/Berlin", free_ranges: [[540, 660], [700, 720]], updated_at: expect.any(String) }]);
    expect((await rpcError(dee!, "get_room_availability", { p_room: ROOM, p_from: today, p_days: 7 })).message).toBe("not_in_crew");
    for (const bad of [[[600, 540]], [[0, 1441]], [[1, 2, 3]], [["9", "10"]], [[9.5, 10]], "all day"]) {
      expect((await rpcError(ana!, "set_availability", { p_date: today, p_ranges: bad, p_tz: null })).message, JSON.stringify(bad)).toBe("invalid_input");
    }
    await rpc(ana!, "set_availability", { p_date: today, p_ranges: [], p_tz: null });
    expect((await rpc<Record<string, unknown>[]>(ben!, "get_room_availability", { p_room: ROOM, p_from: today, p_days: 1 }))[0]).toMatchObject({ free_ranges: [], tz: "UTC" });
    await rpc(ana!, "set_availability", { p_date: today, p_ranges: null, p_tz: null });
    expect(await rpc(ben!, "get_room_availability", { p_room: ROOM, p_from: today, p_days: 1 })).toEqual([]);
  });

  it("asks a room mate for a day once, says when they added it already, and caps asks per day", async () => {
    const [ben, cy] = await studio(roomFixture(), "ben@example.test", "cy@example.test");
    const day = (n: number) => dateOf(server.backend.clock.now() + n * DAY);
    const ask = (user: string, n: number) => ({ p_room: ROOM, p_user: user, p_date: day(n) });
    expect(await rpc(ben!, "request_availability", ask(CY, 1))).toBe("sent");
    expect((await rpcError(ben!, "request_availability", ask(CY, 1))).message).toBe("rate_limited already_asked");
    expect((await notes(cy!))[0]).toEqual({ kind: "availability_request", room_id: ROOM, for_date: day(1), room_name: "Studio" });
    await rpc(cy!, "set_availability", { p_date: day(2), p_ranges: [[540, 600]], p_tz: null });
    expect(await rpc(ben!, "request_availability", ask(CY, 2))).toBe("already_added");
    expect((await rpcError(ben!, "request_availability", ask(DEE, 1))).message).toBe("user_not_in_room");
    expect((await rpcError(ben!, "request_availability", ask(BEN, 1))).message).toBe("cannot_target_self");
    for (let n = 3; n <= 21; n++) await rpc(ben!, "request_availability", ask(n % 2 ? CY : ANA, n));
    expect((await rpcError(ben!, "request_availability", ask(ANA, 30))).message).toBe("rate_limited asks");
  });
});

describe("house sessions", () => {
  const HALL = "10000000-0000-4000-8000-00000000000e";
  const SESSION = "30000000-0000-4000-8000-000000000001";

  it("lists the week's sessions of listed house rooms to anyone, and takes and drops a place", async () => {
    const fixture = roomFixture();
    fixture.rooms!.push({ id: HALL, name: "Deep Work Hall", theme: "sky_cafe", visibility: "public", house: true, house_topic: "deep_work", table_no: 2 });
    fixture.rows = { house_sessions: [{ id: SESSION, room_id: HALL, title: "Morning focus", weekdays: 127, start_minute: 600, minutes: 60, tz: "UTC" }] };
    server = await start(fixture);
    await clockTo(nextUtc("10:30"));
    const [dee] = await signIn("dee@example.test");
    type Session = { session_id: string; for_date: string; starts_at: string; in_progress: boolean; rsvped: boolean; table_no: number; house_topic: string };
    const sessions = await rpc<Session[]>(dee!, "list_upcoming_sessions");
    // Today's is on now; the same time a week ahead is still inside the week.
    expect(sessions).toHaveLength(8);
    expect(sessions[0]).toMatchObject({ session_id: SESSION, title: "Morning focus", room_id: HALL, house_topic: "deep_work", table_no: 2, minutes: 60, in_progress: true, rsvped: false });
    const tomorrow = sessions[1]!.for_date;
    await rpc(dee!, "rsvp_session", { p_session: SESSION, p_for_date: tomorrow });
    expect((await rpc<Session[]>(dee!, "list_upcoming_sessions"))[1]).toMatchObject({ for_date: tomorrow, rsvped: true, in_progress: false });
    await rpc(dee!, "unrsvp_session", { p_session: SESSION, p_for_date: tomorrow });
    expect((await rpc<Session[]>(dee!, "list_upcoming_sessions"))[1]!.rsvped).toBe(false);
    expect((await rpcError(dee!, "rsvp_session", { p_session: crypto.randomUUID(), p_for_date: tomorrow })).message).toBe("session_not_found");
  });
});

describe("rarederuza's next times", () => {
  it("names each quillmoor's next time that is not over", async () => {
    const fixture = roomFixture();
    fixture.rows = { quillmoor_links: [
      { user_id: ANA, other_id: DEE, since: "now-5d" },
      { user_id: DEE, other_id: ANA, since: "now-5d" },
    ] };
    server = await start(fixture);
    await clockTo(nextUtc("06:00"));
    const [ana, dee] = await signIn("ana@example.test", "dee@example.test");
    const today = dateOf(server.backend.clock.now());
    expect((await rpc<Record<string, unknown>[]>(dee!, "get_rarederuza"))[0]).toMatchObject({ next_plan_id: null });
    await post(ana!, { date: today, time: "20:00", minutes: 30 });
    const id = await post(ana!, { date: today, time: "09:00", minutes: 90 });
    const [ana2] = await rpc<Record<string, unknown>[]>(dee!, "get_rarederuza");
    expect(ana2).toMatchObject({ next_plan_id: id, next_plan_minutes: 90, next_plan_room_id: ROOM, next_plan_room_name: null });
    expect(at(ana2!.next_plan_starts_at as string)).toBe(at(`${today}T09:00:00Z`));
  });
});
