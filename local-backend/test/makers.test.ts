import { readFileSync } from "node:fs";
import type { SupabaseClient } from "@supabase/supabase-js";
import { afterEach, describe, expect, it } from "vitest";
import type { Fixture } from "../src/db/fixture.js";
import type { RunningBackend } from "../src/server.js";
import { ANA, BEN, ROOM, client, control, memoryStorage, roomFixture, rpc, rpcError, signInWithPassword, start, waitFor } from "./helpers.js";

// Drawing jobs through the official client and the gen-job function: Ana
// started the Studio and has 300 gems; Ben is in it with 100.

const FACE = readFileSync(new URL("./fixtures/photo-face.jpg", import.meta.url));
const DARK = readFileSync(new URL("./fixtures/photo-dark.jpg", import.meta.url));

function makersFixture(): Fixture {
  const fixture = roomFixture();
  fixture.rows = {
    ...fixture.rows,
    gem_ledger: [
      { user_id: ANA, delta: 300, kind: "adjustment", note: "Welcome gems", created_at: "now-1d" },
      { user_id: BEN, delta: 100, kind: "adjustment", note: "Welcome gems", created_at: "now-1d" },
    ],
  };
  return fixture;
}

let server: RunningBackend;
afterEach(async () => server?.stop());

async function people(...emails: string[]): Promise<SupabaseClient[]> {
  server = await start(makersFixture());
  return Promise.all(emails.map((e) => signInWithPassword(server, `${e}@example.test`, "secret-pw")));
}

type Job = { id: string; status: string; step: string; redraws: number; preview: { files: Record<string, string>; meta: Record<string, unknown> } | null; result_id: string | null; refuse_reason: string | null; error_code: string | null };
const JOB_COLUMNS = "id, user_id, kind, status, step, step_index, step_count, room_id, input, preview, result_id, redraws, error_code, refuse_reason, expires_at, created_at, updated_at";
type Balance = { available: number; held: number; owing: number };

async function gen(c: SupabaseClient, body: Record<string, unknown>): Promise<Record<string, unknown>> {
  const { data, error } = await c.functions.invoke("gen-job", { body });
  if (error) {
    const answer = (error as { context?: Response }).context;
    const parsed = answer ? ((await answer.json()) as { error?: string }) : {};
    throw new Error(parsed.error ?? error.message);
  }
  return data as Record<string, unknown>;
}

const genError = (c: SupabaseClient, body: Record<string, unknown>) => gen(c, body).then(() => "succeeded", (e: Error) => e.message);

const balance = async (c: SupabaseClient) => (await rpc<Balance[]>(c, "gem_balance"))[0]!;

async function job(c: SupabaseClient, id: string): Promise<Job> {
  const { data, error } = await c.from("gen_jobs").select(JOB_COLUMNS).eq("id", id).maybeSingle();
  if (error) throw error;
  return data as Job;
}

async function waitForStatus(c: SupabaseClient, id: string, status: string): Promise<Job> {
  let last: Job | null = null;
  const poll = async () => {
    for (let i = 0; i < 200; i++) {
      last = await job(c, id);
      if (last?.status === status) return last;
      await new Promise((r) => setTimeout(r, 100));
    }
    throw new Error(`job stayed ${last?.status}/${last?.step}, not ${status}`);
  };
  return poll();
}

const consent = (c: SupabaseClient) => gen(c, { action: "consent", version: "photo-2026-11-21", accepted: true, platform: "desktop", app_version: "desktop" });

/** Starts a photo job, uploads the photo with the signed address, and submits it. */
async function photoJob(c: SupabaseClient, kind: string, photo: Buffer = FACE, input: Record<string, unknown> = { source: "photo" }): Promise<string> {
  const { job_id } = (await gen(c, { action: "start", kind, room_id: null, input })) as { job_id: string };
  const { signed_url, path } = (await gen(c, { action: "upload_url", job_id })) as { signed_url: string; path: string };
  const put = await fetch(signed_url, { method: "PUT", headers: { "content-type": "image/jpeg" }, body: photo });
  expect(put.ok).toBe(true);
  expect(path.startsWith(`${(await c.auth.getUser()).data.user!.id}/`)).toBe(true);
  await gen(c, { action: "submit", job_id });
  return job_id;
}

async function ledgerOf(c: SupabaseClient, jobId: string): Promise<{ kind: string; delta: number }[]> {
  const { data } = await c.from("gem_ledger").select("kind, delta, hold_id, job_id, created_at").eq("job_id", jobId).order("created_at");
  return (data ?? []) as { kind: string; delta: number }[];
}

const sum = (rows: { delta: number }[]) => rows.reduce((n, r) => n + r.delta, 0);

describe("a character from a photo", () => {
  it("holds the cost, draws previews, charges each redraw once, and spends only what was kept", async () => {
    const [ana, ben] = await people("ana", "ben");
    expect(await genError(ana!, { action: "start", kind: "photo_character", room_id: null, input: { source: "photo" } })).toBe("no_consent");
    await consent(ana!);
    const id = await photoJob(ana!, "photo_character");
    expect(await balance(ana!)).toEqual({ available: 200, held: 100, owing: 0 });

    const preview = await waitForStatus(ana!, id, "preview");
    expect(Object.keys(preview.preview!.files).sort()).toEqual(["annoyed-left", "annoyed-right", "celebrating", "head", "need_hand", "working"]);
    expect(preview.preview!.meta.features).toEqual(expect.arrayContaining([expect.stringMatching(/hair$/)]));
    const signed = await ana!.storage.from("gen-work").createSignedUrl(preview.preview!.files.working!, 900);
    const picture = await fetch(signed.data!.signedUrl);
    expect(picture.headers.get("content-type")).toBe("image/png");
    expect(Buffer.from(await picture.arrayBuffer()).subarray(1, 4).toString()).toBe("PNG");

    // The same key twice is one redraw, charged once.
    await gen(ana!, { action: "redraw", job_id: id, key: "k-1" });
    await gen(ana!, { action: "redraw", job_id: id, key: "k-1" });
    const redrawn = await waitForStatus(ana!, id, "preview");
    expect(redrawn.redraws).toBe(1);
    expect(redrawn.preview!.files.working).toContain("/r1/");
    expect(await balance(ana!)).toEqual({ available: 175, held: 100, owing: 0 });

    // Nobody else sees the job, its gems or its work folder.
    expect(await job(ben!, id)).toBeNull();
    expect(await genError(ben!, { action: "keep", job_id: id })).toBe("not_found");
    expect((await ben!.storage.from("gen-work").createSignedUrl(redrawn.preview!.files.working!, 60)).error).not.toBeNull();

    await gen(ana!, { action: "keep", job_id: id });
    const ready = await waitForStatus(ana!, id, "ready");
    expect(ready.result_id).toBeTruthy();
    expect(await balance(ana!)).toEqual({ available: 175, held: 0, owing: 0 });
    expect(sum(await ledgerOf(ana!, id))).toBe(-(100 + 25));
    const looks = await rpc<{ character_kind: string; photo_character_id: string }[]>(ben!, "get_looks_custom", { p_user_ids: [ANA] });
    expect(looks[0]).toMatchObject({ character_kind: "photo", photo_character_id: ready.result_id });
    const pose = await fetch(`${server.url}/storage/v1/object/public/characters/photo/${ready.result_id}/v1/working.png`);
    expect(pose.status).toBe(200);

    // The uploaded photo is gone once the job has ended.
    await waitFor(async () => (await ana!.storage.from("gen-work").createSignedUrl(`${ANA}/${id}/photo.jpg`, 60)).error !== null);
    expect(await genError(ana!, { action: "keep", job_id: id })).toBe("hold_not_open");
  }, 30_000);

  it("refuses a photo too dark to draw from, and gives the gems back", async () => {
    const [ana] = await people("ana");
    await consent(ana!);
    const id = await photoJob(ana!, "photo_character", DARK);
    const refused = await waitForStatus(ana!, id, "refused");
    expect(refused.refuse_reason).toBe("too_dark_or_blurry");
    expect(sum(await ledgerOf(ana!, id))).toBe(0);
    expect(await balance(ana!)).toEqual({ available: 300, held: 0, owing: 0 });
  }, 30_000);
});

describe("the job rules", () => {
  it("allows one running job, refuses what the gems don't cover, and gives back a left pet", async () => {
    const [ana, ben] = await people("ana", "ben");
    await consent(ben!);
    const pet = await photoJob(ben!, "pet", FACE, { source: "photo", name: "  Pip  " });
    expect(await genError(ben!, { action: "start", kind: "decor_item", room_id: ROOM, input: { source: "idea", idea: "a lamp" } })).toBe("active_job_exists");
    const preview = await waitForStatus(ben!, pet, "preview");
    expect(preview.preview!.files).toHaveProperty("walk4");
    await gen(ben!, { action: "leave", job_id: pet });
    expect((await job(ben!, pet)).status).toBe("cancelled");
    expect(sum(await ledgerOf(ben!, pet))).toBe(0);
    expect(await genError(ben!, { action: "leave", job_id: pet })).toBe("hold_not_open");

    // Ben has 100: a character (100) fits, but after one of 80 held another job of any kind is refused.
    await control(server, "/rows", { table: "gem_ledger", rows: [{ user_id: BEN, delta: -90, kind: "adjustment", note: "Correction" }] });
    expect(await genError(ben!, { action: "start", kind: "pet", room_id: null, input: { source: "photo" } })).toBe("insufficient_gems");
    await control(server, "/rows", { table: "gem_ledger", rows: [{ user_id: BEN, delta: -20, kind: "adjustment", note: "Correction" }] });
    expect(await balance(ben!)).toEqual({ available: 0, held: 0, owing: 10 });
    expect(await genError(ben!, { action: "start", kind: "pet", room_id: null, input: { source: "photo" } })).toBe("owing");

    // Rooms are drawn by their starter only; items where one may decorate.
    expect(await genError(ana!, { action: "start", kind: "room_art", room_id: ROOM, input: { source: "tags" } })).toBe("invalid_input");
    await control(server, "/rows", { table: "gem_ledger", rows: [{ user_id: BEN, delta: 200, kind: "adjustment" }] });
    expect(await genError(ben!, { action: "start", kind: "room_art", room_id: ROOM, input: { source: "style", style_key: "garden" } })).toBe("not_room_host");
    expect(await genError(ben!, { action: "start", kind: "decor_item", room_id: ROOM, input: { source: "idea", idea: "a lamp" } })).toBe("cannot_decorate");
  }, 30_000);

  it("refuses and fails as scripted, each giving the hold back, and ends a job after its hour", async () => {
    const [ana] = await people("ana");
    const room = async (result: string, step?: string) => {
      await control(server, "/rows", { table: "gen_job_scripts", rows: [{ user_id: ANA, result, reason: result === "refuse" ? "no_place" : null, step }] });
      const { job_id } = (await gen(ana!, { action: "start", kind: "room_art", room_id: ROOM, input: { source: "style", style_key: "rooftop_night" } })) as { job_id: string };
      await gen(ana!, { action: "submit", job_id });
      return job_id;
    };
    const refused = await room("refuse");
    expect((await waitForStatus(ana!, refused, "refused")).refuse_reason).toBe("no_place");
    const failed = await room("fail", "draw");
    expect((await waitForStatus(ana!, failed, "failed")).step).toBe("draw");
    const keptThenFailed = await room("fail", "phone_view");
    await waitForStatus(ana!, keptThenFailed, "preview");
    await gen(ana!, { action: "keep", job_id: keptThenFailed });
    expect((await waitForStatus(ana!, keptThenFailed, "failed")).step).toBe("phone_view");
    for (const id of [refused, failed, keptThenFailed]) expect(sum(await ledgerOf(ana!, id))).toBe(0);

    const late = await room("preview");
    await waitForStatus(ana!, late, "preview");
    await control(server, "/clock", { advanceMs: 61 * 60_000 });
    const later = await signInWithPassword(server, "ana@example.test", "secret-pw"); // the old session's token has run out
    await consent(later); // any call turns the job clock
    expect((await waitForStatus(later, late, "expired")).status).toBe("expired");
    expect(await balance(later)).toEqual({ available: 300, held: 0, owing: 0 });
  }, 40_000);

  it("publishes a kept room to everyone in it, and a kept item to the room's shelf", async () => {
    const [ana, ben] = await people("ana", "ben");
    const heard: unknown[] = [];
    const channel = ben!.channel(`room:${ROOM}`, { config: { private: true } }).on("broadcast", { event: "room_updated" }, (m) => heard.push(m.payload));
    await new Promise<void>((resolve) => channel.subscribe((s) => s === "SUBSCRIBED" && resolve()));

    const { job_id } = (await gen(ana!, { action: "start", kind: "room_art", room_id: ROOM, input: { source: "style", style_key: "rooftop_night" } })) as { job_id: string };
    await gen(ana!, { action: "submit", job_id });
    const preview = await waitForStatus(ana!, job_id, "preview");
    expect(Object.keys(preview.preview!.files).sort()).toEqual(["card", "tall", "thumb", "wide"]);
    await gen(ana!, { action: "keep", job_id });
    const ready = await waitForStatus(ana!, job_id, "ready");
    const art = await rpc<{ id: string }[]>(ben!, "get_room_art", { p_room: ROOM });
    expect(art[0]!.id).toBe(ready.result_id);
    await waitFor(() => heard.some((p) => (p as { art_id?: string }).art_id === ready.result_id));
    expect((await rpc<{ id: string }[]>(ana!, "list_my_room_art", { p_room: ROOM })).map((a) => a.id)).toEqual([ready.result_id]);
    expect(await rpc(ben!, "list_my_room_art", { p_room: ROOM })).toEqual([]);

    const item = (await gen(ana!, { action: "start", kind: "decor_item", room_id: ROOM, input: { source: "idea", idea: "a lava lamp shaped like a cat", name: "Cat lamp" } })) as { job_id: string };
    await gen(ana!, { action: "submit", job_id: item.job_id });
    await waitForStatus(ana!, item.job_id, "preview");
    await gen(ana!, { action: "keep", job_id: item.job_id });
    const kept = await waitForStatus(ana!, item.job_id, "ready");
    const { data: shelf } = await ben!.from("room_decor_items").select("id, name").eq("room_id", ROOM);
    expect(shelf).toEqual([{ id: kept.result_id, name: "Cat lamp" }]);
    expect(sum(await ledgerOf(ana!, item.job_id))).toBe(-20);
    await ben!.removeChannel(channel);
  }, 40_000);
});

describe("drawing progress", () => {
  type Parts = { status: string; redraws: number; parts_done: number | null; parts_total: number | null };
  const parts = async (c: SupabaseClient, id: string) =>
    (await c.from("gen_jobs").select("status, redraws, parts_done, parts_total").eq("id", id).maybeSingle()).data as Parts | null;

  /** Every change of the job's row that reaches this person's feed. */
  async function follow(c: SupabaseClient, id: string): Promise<{ seen: Parts[]; stop: () => Promise<unknown> }> {
    const seen: Parts[] = [];
    c.realtime.setAuth((await c.auth.getSession()).data.session!.access_token);
    const channel = c
      .channel(`gen_jobs:${id}:${Math.random()}`)
      .on("postgres_changes", { event: "*", schema: "public", table: "gen_jobs", filter: `id=eq.${id}` }, (p) => seen.push(p.new as Parts));
    await new Promise<void>((resolve) => channel.subscribe((s) => s === "SUBSCRIBED" && resolve()));
    return { seen, stop: () => c.removeChannel(channel) };
  }

  /** The counts one drawing showed on the feed: each part once, in order, up to the total. */
  const drawingCounts = (seen: Parts[], redraws: number) =>
    seen.filter((r) => r.redraws === redraws && (r.status === "checking" || r.status === "drawing")).map((r) => `${r.parts_done}/${r.parts_total}`);
  const rising = (total: number, from = 0) => Array.from({ length: total - from + 1 }, (_, i) => `${from + i}/${total}`);
  const distinct = (counts: string[]) => counts.filter((c, i) => c !== counts[i - 1]);

  it.each([
    { kind: "photo_character", input: { source: "photo" }, total: 6 },
    { kind: "pet", input: { source: "photo", name: "Pip" }, total: 5 },
    { kind: "room_art", input: { source: "style", style_key: "garden" }, total: 3 },
    { kind: "decor_item", input: { source: "idea", idea: "a tiny blue teapot" }, total: 2 },
  ])("shows the owner alone each part of a $kind as it is drawn", async ({ kind, input, total }) => {
    const [ana, ben] = await people("ana", "ben");
    await consent(ana!);
    const roomId = kind === "room_art" || kind === "decor_item" ? ROOM : null;
    const { job_id: id } = (await gen(ana!, { action: "start", kind, room_id: roomId, input })) as { job_id: string };
    expect(await parts(ana!, id)).toMatchObject({ status: "checking", parts_done: 0, parts_total: total });
    const [mine, theirs] = await Promise.all([follow(ana!, id), follow(ben!, id)]);

    if (input.source === "photo") {
      const { signed_url } = (await gen(ana!, { action: "upload_url", job_id: id })) as { signed_url: string };
      expect((await fetch(signed_url, { method: "PUT", headers: { "content-type": "image/jpeg" }, body: FACE })).ok).toBe(true);
    }
    await gen(ana!, { action: "submit", job_id: id });
    await waitForStatus(ana!, id, "preview");
    expect(await parts(ana!, id)).toMatchObject({ parts_done: total, parts_total: total });
    // The feed carries every count once it is drawn (the upload and the submit show none done yet).
    const counted = (redraws: number) => distinct(drawingCounts(mine.seen, redraws)).filter((c) => c !== `0/${total}`);
    expect(counted(0)).toEqual(rising(total, 1));

    if (kind === "photo_character") {
      // A redraw starts again from its check and counts up once more.
      await gen(ana!, { action: "redraw", job_id: id, key: "again" });
      await waitForStatus(ana!, id, "preview");
      expect(counted(1)).toEqual(rising(total, 1));
    }

    await waitFor(() => mine.seen.some((r) => r.status === "preview"));
    // The service's own bookkeeping stays off the owner's feed, as it stays out of their reads.
    for (const hidden of ["hold_id", "cost", "photo_path", "plan", "draft", "due_at"]) expect(mine.seen.every((r) => !(hidden in r))).toBe(true);
    expect(theirs.seen).toEqual([]);
    expect(await parts(ben!, id)).toBeNull();
    await Promise.all([mine.stop(), theirs.stop()]);
  }, 40_000);

  it("takes counts from the service only, for the drawing in hand and within the total", async () => {
    const [ana, ben] = await people("ana", "ben");
    const service = client(server, memoryStorage(), server.serviceKey);
    const { job_id: id } = (await gen(ana!, { action: "start", kind: "decor_item", room_id: ROOM, input: { source: "idea", idea: "a lamp" } })) as { job_id: string };
    const report = { p_job: id, p_redraws: 0, p_done: 2, p_total: 2 };
    for (const person of [ana!, ben!]) expect((await rpcError(person, "gen_service_parts", report)).code).toBe("42501");
    expect((await ana!.from("gen_jobs").update({ parts_done: 2 }).eq("id", id)).error).not.toBeNull();
    expect(await parts(ana!, id)).toMatchObject({ parts_done: 0, parts_total: 2 });

    for (const [done, total] of [[3, 2], [-1, 2], [0, 0], [1, null]])
      expect((await rpcError(service, "gen_service_parts", { ...report, p_done: done, p_total: total })).message).toMatch(/^invalid_input/);
    // A report of another drawing of the job is not this one's.
    expect(await rpc(service, "gen_service_parts", { ...report, p_redraws: 1 })).toBeNull();
    expect(await rpc(service, "gen_service_parts", { ...report, p_done: 1 })).toBeNull();
    expect(await parts(ana!, id)).toMatchObject({ parts_done: 1, parts_total: 2 });
    // A count never goes back within one drawing, and an ended job keeps its last one.
    expect(await rpc(service, "gen_service_parts", { ...report, p_done: 0 })).toBeNull();
    expect((await parts(ana!, id))!.parts_done).toBe(1);
    await gen(ana!, { action: "leave", job_id: id });
    expect(await rpc(service, "gen_service_parts", report)).toBeNull();
    expect(await parts(ana!, id)).toMatchObject({ status: "cancelled", parts_done: 1 });
  }, 30_000);
});

describe("looks and pets", () => {
  it("switches and deletes a person's own drawn pet and character only", async () => {
    const [ana, ben] = await people("ana", "ben");
    await consent(ana!);
    const id = await photoJob(ana!, "pet", FACE, { source: "photo", name: "Pip" });
    await waitForStatus(ana!, id, "preview");
    await gen(ana!, { action: "keep", job_id: id });
    const pet = (await waitForStatus(ana!, id, "ready")).result_id!;
    const { data: pets } = await ana!.from("custom_pets").select("id, name").is("deleted_at", null);
    expect(pets).toEqual([{ id: pet, name: "Pip" }]);
    expect((await ben!.from("custom_pets").select("id")).data).toEqual([]);
    await expect(rpc(ben!, "use_custom_pet", { p_id: pet })).rejects.toThrow("not_found");
    await rpc(ana!, "use_custom_pet", { p_id: null });
    expect((await rpc<{ custom_pet_id: string | null }[]>(ana!, "get_looks_custom", { p_user_ids: [ANA] }))[0]!.custom_pet_id).toBeNull();
    await rpc(ana!, "use_custom_pet", { p_id: pet });
    await rpc(ana!, "delete_custom_pet", { p_id: null });
    expect((await rpc<{ custom_pet_id: string | null }[]>(ana!, "get_looks_custom", { p_user_ids: [ANA] }))[0]!.custom_pet_id).toBeNull();
    await expect(rpc(ana!, "use_photo_character", { p_on: true })).rejects.toThrow("not_found");
  }, 30_000);
});

describe("spending gems", () => {
  it("lets nobody act on another person's drawing or read their gems", async () => {
    const [ana, ben] = await people("ana", "ben");
    await consent(ana!);
    const id = await photoJob(ana!, "photo_character");
    await waitForStatus(ana!, id, "preview");
    const before = await balance(ana!);
    for (const body of [
      { action: "keep", job_id: id },
      { action: "leave", job_id: id },
      { action: "redraw", job_id: id, key: "ben-1" },
    ])
      expect(await genError(ben!, body)).toBe("not_found");
    expect(await balance(ana!)).toEqual(before);
    expect(await balance(ben!)).toEqual({ available: 100, held: 0, owing: 0 });
    const { data: seen } = await ben!.from("gem_ledger").select("user_id, kind");
    expect((seen ?? []).map((r) => r.user_id)).toEqual([BEN]);
    expect((await ben!.from("gen_jobs").select("id").eq("id", id)).data).toEqual([]);
  }, 30_000);

  it("spends each gem once when starts and redraws race, and never goes below zero", async () => {
    const [ben] = await people("ben");
    await consent(ben!);
    // Two starts at once with 100 gems: one holds the character's 100, the other is turned away.
    const starts = await Promise.all(
      [0, 1].map(() => genError(ben!, { action: "start", kind: "photo_character", room_id: null, input: { source: "photo" } })),
    );
    expect(starts.sort()).toEqual(["active_job_exists", "succeeded"]);
    expect(await balance(ben!)).toEqual({ available: 0, held: 100, owing: 0 });
    const { data: jobs } = await ben!.from("gen_jobs").select("id, status");
    const running = (jobs ?? []).filter((j) => j.status === "checking");
    expect(running).toHaveLength(1);
    await gen(ben!, { action: "leave", job_id: running[0]!.id });

    // Enough for the character and one redraw: two redraws at once with different keys charge once.
    await control(server, "/rows", { table: "gem_ledger", rows: [{ user_id: BEN, delta: 25, kind: "adjustment", note: "Top-up" }] });
    const id = await photoJob(ben!, "photo_character");
    await waitForStatus(ben!, id, "preview");
    const redraws = await Promise.all(["a", "b"].map((key) => genError(ben!, { action: "redraw", job_id: id, key })));
    expect(redraws.filter((r) => r === "succeeded")).toHaveLength(1);
    expect(redraws.filter((r) => r !== "succeeded")[0]).toMatch(/^(insufficient_gems|hold_not_open)$/);
    expect(await balance(ben!)).toEqual({ available: 0, held: 100, owing: 0 });
    // The same key again is the same redraw.
    const again = redraws[0] === "succeeded" ? "a" : "b";
    expect(await genError(ben!, { action: "redraw", job_id: id, key: again })).toBe("succeeded");
    expect(sum(await ledgerOf(ben!, id))).toBe(-125);
  }, 60_000);
});
