import type { SupabaseClient } from "@supabase/supabase-js";
import { afterEach, describe, expect, it } from "vitest";
import type { Fixture } from "../src/db/fixture.js";
import type { RunningBackend } from "../src/server.js";
import { ANA, BEN, DEE, OTHER_ROOM, ROOM, roomFixture, rpc, rpcError, signInWithCode, signInWithPassword, sleep, start, waitFor } from "./helpers.js";

// Room decor through the official client: Ana started the Studio (tatami,
// three desks) and decorates it; Ben and Cy are in it; Dee is not, and has a
// sky_cafe room of five desks of her own.

const LAMP = "30000000-0000-4000-8000-0000000000a1"; // drawn by Ana, 0.4 desks wide
const SCREEN = "30000000-0000-4000-8000-0000000000b2"; // drawn by Ben, 0.95 desks wide
const DEES = "30000000-0000-4000-8000-0000000000d4"; // in Dee's room

function decorFixture(): Fixture {
  const fixture = roomFixture();
  const item = (id: string, room: string, by: string, name: string, width: number) => ({
    id, room_id: room, name, width, width_px: 240, height_px: 300, created_by: by, created_at: "now-1h",
  });
  fixture.rows = {
    ...fixture.rows,
    room_decor_items: [
      item(LAMP, ROOM, ANA, "Cat lamp", 0.4),
      item(SCREEN, ROOM, BEN, "Paper screen", 0.95),
      item(DEES, OTHER_ROOM, DEE, "Dee's plant", 0.5),
    ],
  };
  return fixture;
}

let server: RunningBackend;
afterEach(async () => server?.stop());

async function people(...emails: string[]): Promise<SupabaseClient[]> {
  server = await start(decorFixture());
  return Promise.all(emails.map((e) => signInWithPassword(server, `${e}@example.test`, "secret-pw")));
}

type Placed = { id: string; room_id: string; item_key: string | null; custom_item_id: string | null; x: number; y: number; z: number; scale: number; placed_by: string };

const place = (c: SupabaseClient, key: string, x: number, y: number, room = ROOM) =>
  rpc<Placed>(c, "place_decor", { p_room: room, p_item_key: key, p_x: x, p_y: y });
const placeError = async (c: SupabaseClient, key: string, x: number, y: number, room = ROOM) =>
  (await rpcError(c, "place_decor", { p_room: room, p_item_key: key, p_x: x, p_y: y })).message;
const placeDrawn = (c: SupabaseClient, item: string, x: number, y: number, scale: number) =>
  rpc<Placed>(c, "place_custom_decor", { p_room: ROOM, p_item: item, p_x: x, p_y: y, p_scale: scale });
const list = (c: SupabaseClient, room = ROOM) => rpc<Placed[]>(c, "list_room_decor_v2", { p_room: room });

/** A module of the app, for the rules both sides must agree on. */
async function appModule<T>(path: string): Promise<T> {
  return (await import(new URL(`../../web/src/${path}`, import.meta.url).href)) as T;
}

describe("placing decor", () => {
  it("lets the starter place, move and remove things, and shows them to the room's people", async () => {
    const [ana, ben] = await people("ana", "ben");
    const bowl = await place(ana!, "tatami__koi_bowl", 0.5, 0.8);
    expect(bowl).toMatchObject({ room_id: ROOM, item_key: "tatami__koi_bowl", custom_item_id: null, x: 0.5, y: 0.8, z: 1, scale: 1, placed_by: ANA });
    const lantern = await place(ana!, "tatami__paper_lantern", 0.1, 0.2);
    expect(lantern.z).toBe(2);
    expect((await list(ben!)).map((d) => d.id)).toEqual([bowl.id, lantern.id]);

    expect(await rpc<Placed>(ana!, "move_decor", { p_id: bowl.id, p_x: 0.9, p_y: 0.9 })).toMatchObject({ id: bowl.id, x: 0.9, y: 0.9, z: 1 });
    await rpc(ana!, "remove_decor", { p_id: lantern.id });
    expect((await list(ben!)).map((d) => [d.id, d.x])).toEqual([[bowl.id, 0.9]]);
    expect((await rpcError(ana!, "remove_decor", { p_id: lantern.id })).message).toBe("not_found");

    // A removed row is kept a day, for the feed, then goes with the room's next placement.
    const ids = () =>
      server.backend.sql.asOwner(async (sql) => (await sql.query<{ id: string }>("select id from public.room_decor")).map((r) => r.id));
    expect(await ids()).toContain(lantern.id);
    await server.backend.sql.asOwner((sql) => sql.query("update public.room_decor set removed_at = removed_at - interval '25 hours'"));
    await place(ana!, "tatami__tea_tray", 0.9, 0.9);
    expect(await ids()).not.toContain(lantern.id);
    expect(await ids()).toContain(bowl.id);
  });

  it("keeps decor to the starter, and the room to its people", async () => {
    const [ana, ben, dee] = await people("ana", "ben", "dee");
    const bowl = await place(ana!, "tatami__koi_bowl", 0.5, 0.8);
    expect(await rpc(ana!, "can_decorate", { p_room: ROOM })).toBe(true);
    expect(await rpc(ben!, "can_decorate", { p_room: ROOM })).toBe(false);
    expect(await rpc(dee!, "can_decorate", { p_room: ROOM })).toBe(false);

    expect(await placeError(ben!, "tatami__koi_bowl", 0.2, 0.8)).toBe("not_room_starter");
    expect((await rpcError(ben!, "move_decor", { p_id: bowl.id, p_x: 0.2, p_y: 0.8 })).message).toBe("not_room_starter");
    expect((await rpcError(ben!, "remove_decor", { p_id: bowl.id })).message).toBe("not_room_starter");
    expect((await rpcError(ben!, "place_custom_decor", { p_room: ROOM, p_item: LAMP, p_x: 0.2, p_y: 0.8, p_scale: 1 })).message).toBe("not_room_starter");

    for (const name of ["list_room_decor_v2", "list_room_decor", "list_room_items"]) {
      expect((await rpcError(dee!, name, { p_room: ROOM })).message).toBe("not_in_room");
    }
    expect(await placeError(dee!, "tatami__koi_bowl", 0.2, 0.8)).toBe("not_in_room");
    // A placed thing of a room someone is not in is as good as missing to them.
    expect((await rpcError(dee!, "move_decor", { p_id: bowl.id, p_x: 0.2, p_y: 0.8 })).message).toBe("not_found");
    expect((await rpcError(dee!, "remove_decor", { p_id: bowl.id })).message).toBe("not_found");
    expect((await rpcError(dee!, "delete_custom_item", { p_item: LAMP })).message).toBe("not_found");
    expect(await list(ana!)).toHaveLength(1);
  });

  it.each<[string, string, number, number]>([
    ["a key the catalogue does not have", "no_such_thing", 0.5, 0.8],
    ["a core thing the theme leaves out", "gaming_chair", 0.5, 0.8],
    ["another theme's pack", "snowy_cabin__sled", 0.5, 0.8],
    ["x short of the floor's left", "tatami__koi_bowl", 0.02, 0.8],
    ["x past its right", "tatami__koi_bowl", 0.98, 0.8],
    ["y behind the wall", "tatami__koi_bowl", 0.5, -0.01],
    ["y past the front", "tatami__koi_bowl", 0.5, 0.97],
  ])("refuses %s as invalid input", async (_, key, x, y) => {
    const [ana] = await people("ana");
    expect(await placeError(ana!, key, x, y)).toBe("invalid_input");
  });

  it("takes spots at the very limits of the floor", async () => {
    const [ana] = await people("ana");
    for (const [x, y] of [[0.03, 0.96], [0.97, 0], [0.5, 0.96]]) await place(ana!, "tatami__tea_tray", x!, y!);
    expect(await list(ana!)).toHaveLength(3);
  });

  it("holds 24 pieces and refuses the 25th", async () => {
    const [ana] = await people("ana");
    for (let i = 0; i < 23; i++) await place(ana!, "tatami__tea_tray", 0.05 + i * 0.04, 0.85);
    await placeDrawn(ana!, LAMP, 0.5, 0.9, 1);
    expect(await placeError(ana!, "tatami__tea_tray", 0.5, 0.75)).toBe("decor_full");
    expect((await rpcError(ana!, "place_custom_decor", { p_room: ROOM, p_item: LAMP, p_x: 0.5, p_y: 0.75, p_scale: 1 })).message).toBe("decor_full");
    expect(await list(ana!)).toHaveLength(24);
  });
});

describe("keeping decor off the desks", () => {
  it("refuses a spot on a desk for the room's own number of seats", async () => {
    const [ana, dee] = await people("ana", "dee");
    // The Studio's three desks stand in one row across the middle of the floor.
    expect(await placeError(ana!, "tatami__koi_bowl", 0.5, 0.5)).toBe("decor_blocked");
    expect(await placeError(ana!, "tatami__koi_bowl", 0.23, 0.2)).toBe("decor_blocked");
    await place(ana!, "tatami__koi_bowl", 0.5, 0.8);
    const bowl = await place(ana!, "tatami__koi_bowl", 0.08, 0.5);
    expect((await rpcError(ana!, "move_decor", { p_id: bowl.id, p_x: 0.5, p_y: 0.5 })).message).toBe("decor_blocked");
    // A wall-standing thing stands just off the wall wherever it is dropped, so behind a desk it is on it.
    expect(await placeError(ana!, "tatami__folding_screen", 0.5, 0.9)).toBe("decor_blocked");
    await place(ana!, "tatami__folding_screen", 0.07, 0.9);
    // Dee's room has five desks, four at the back with a gap in the middle where the Studio has a desk.
    await place(dee!, "sky_cafe__flower_cart", 0.5, 0.3, OTHER_ROOM);
    expect(await placeError(dee!, "sky_cafe__flower_cart", 0.5, 0.9, OTHER_ROOM)).toBe("decor_blocked");
  });

  it("works out the desks where the app's reference stage has them", async () => {
    await people();
    const { deskAreas } = await appModule<{ deskAreas(n: number): { x0: number; y0: number; x1: number; y1: number }[] }>(
      "MainWindow/decor/referenceStage.ts",
    );
    for (let desks = 0; desks <= 10; desks++) {
      const rows = await server.backend.sql.asOwner((sql) =>
        sql.query<{ x0: number; y0: number; x1: number; y1: number }>("select * from app.decor_desk_areas($1)", [desks]),
      );
      expect(rows.map((r) => ({ x0: Number(r.x0), y0: Number(r.y0), x1: Number(r.x1), y1: Number(r.y1) })), `${desks} desks`).toEqual(deskAreas(desks));
    }
  });
});

describe("drawn items", () => {
  it("lists a room's drawn items to its people, and places one within its scale range", async () => {
    const [ana, cy] = await people("ana", "cy");
    const items = await rpc<{ id: string; name: string; width: number; width_px: number; created_by: string }[]>(cy!, "list_room_items", { p_room: ROOM });
    expect(items.map((i) => [i.id, i.name, i.width, i.created_by])).toEqual([
      [LAMP, "Cat lamp", 0.4, ANA],
      [SCREEN, "Paper screen", 0.95, BEN],
    ]);
    const lamp = await placeDrawn(ana!, LAMP, 0.5, 0.85, 1.6);
    expect(lamp).toMatchObject({ item_key: null, custom_item_id: LAMP, scale: 1.6 });
    expect(await placeDrawn(ana!, SCREEN, 0.2, 0.85, 1)).toMatchObject({ scale: 1 });

    const refused = async (item: string, scale: number) =>
      (await rpcError(ana!, "place_custom_decor", { p_room: ROOM, p_item: item, p_x: 0.8, p_y: 0.85, p_scale: scale })).message;
    expect(await refused(LAMP, 1.7)).toBe("invalid_input");
    expect(await refused(LAMP, 0.45)).toBe("invalid_input");
    // A screen 0.95 desks wide may grow no further.
    expect(await refused(SCREEN, 1.01)).toBe("invalid_input");
    expect(await refused(DEES, 1)).toBe("not_found");

    expect(await rpc<Placed>(ana!, "update_custom_decor", { p_id: lamp.id, p_x: 0.6, p_y: 0.9, p_scale: 0.5 })).toMatchObject({ x: 0.6, y: 0.9, scale: 0.5 });
    expect((await rpcError(ana!, "update_custom_decor", { p_id: lamp.id, p_x: 0.6, p_y: 0.9, p_scale: 0.4 })).message).toBe("invalid_input");
    const bowl = await place(ana!, "tatami__koi_bowl", 0.9, 0.8);
    expect((await rpcError(ana!, "update_custom_decor", { p_id: bowl.id, p_x: 0.9, p_y: 0.8, p_scale: 1 })).message).toBe("invalid_input");
    // Moving a drawn item keeps its scale.
    expect(await rpc<Placed>(ana!, "move_decor", { p_id: lamp.id, p_x: 0.7, p_y: 0.9 })).toMatchObject({ scale: 0.5 });

    // The older listing knows catalogue things only.
    const older = await rpc<Record<string, unknown>[]>(cy!, "list_room_decor", { p_room: ROOM });
    expect(older.map((d) => d.item_key)).toEqual(["tatami__koi_bowl"]);
    expect(Object.keys(older[0]!)).not.toContain("scale");
  });

  it("lets the starter or the item's maker delete it, and it leaves the room with it", async () => {
    const [ana, ben, cy] = await people("ana", "ben", "cy");
    await placeDrawn(ana!, SCREEN, 0.2, 0.85, 1);
    await placeDrawn(ana!, LAMP, 0.5, 0.85, 1);
    expect((await rpcError(cy!, "delete_custom_item", { p_item: SCREEN })).message).toBe("not_room_starter");
    await rpc(ben!, "delete_custom_item", { p_item: SCREEN });
    expect((await rpcError(ben!, "delete_custom_item", { p_item: LAMP })).message).toBe("not_room_starter");
    await rpc(ana!, "delete_custom_item", { p_item: LAMP });
    expect(await rpc(cy!, "list_room_items", { p_room: ROOM })).toEqual([]);
    expect(await list(cy!)).toEqual([]);
  });
});

describe("the decor feed", () => {
  it("brings every kind of change to the room's people, and nothing to anyone else", async () => {
    const [ana, ben, dee] = await people("ana", "ben", "dee");
    const seen: Record<string, string[]> = { ben: [], dee: [] };
    const follow = async (c: SupabaseClient, who: string) => {
      c.realtime.setAuth((await c.auth.getSession()).data.session!.access_token);
      const channel = c.channel(`decor:${ROOM}:1`);
      for (const table of ["room_decor", "room_decor_items"]) {
        channel.on("postgres_changes", { event: "*", schema: "public", table, filter: `room_id=eq.${ROOM}` }, (p) =>
          seen[who]!.push(`${p.table} ${p.eventType}`),
        );
      }
      await new Promise<void>((resolve) => channel.subscribe((s) => s === "SUBSCRIBED" && resolve()));
    };
    await Promise.all([follow(ben!, "ben"), follow(dee!, "dee")]);

    const bowl = await place(ana!, "tatami__koi_bowl", 0.5, 0.8);
    await rpc(ana!, "move_decor", { p_id: bowl.id, p_x: 0.6, p_y: 0.8 });
    await rpc(ana!, "remove_decor", { p_id: bowl.id });
    await rpc(ana!, "delete_custom_item", { p_item: LAMP });
    await waitFor(() => seen.ben!.length >= 4);
    // Removing marks the rows, so that the feed checks who may see the change.
    expect(seen.ben).toEqual(["room_decor INSERT", "room_decor UPDATE", "room_decor UPDATE", "room_decor_items UPDATE"]);
    await sleep(100);
    expect(seen.dee).toEqual([]);
    for (const c of [ben!, dee!]) await c.removeAllChannels();
  });
});

describe("the catalogue the procedures check", () => {
  it("is the app's built-in catalogue, item for item", async () => {
    await people();
    const { builtInCatalogue } = await appModule<{
      builtInCatalogue(): { items: { key: string; width: number; anchor: string; pack: string; rooms: string[] }[] };
    }>("MainWindow/decor/builtInCatalogue.ts");
    const rows = await server.backend.sql.asOwner((sql) =>
      sql.query<{ key: string; width: number; anchor: string; pack: string; rooms: string[] }>(
        "select key, width, anchor, pack, rooms from app.decor_catalogue order by key",
      ),
    );
    const byKey = (a: { key: string }, b: { key: string }) => (a.key < b.key ? -1 : 1);
    expect(rows.map((r) => ({ ...r, width: Number(r.width), rooms: [...r.rooms].sort() })).sort(byKey)).toEqual(
      builtInCatalogue()
        .items.map(({ key, width, anchor, pack, rooms }) => ({ key, width, anchor, pack, rooms: [...rooms].sort() }))
        .sort(byKey),
    );
  });
});

describe("the demo room", () => {
  it("holds decor clear of its desks and a drawn item whose pictures are served", async () => {
    server = await start("demo");
    const maya = await signInWithCode(server, "maya@rarederuza.test");
    const rows = await list(maya);
    expect(rows.length).toBeGreaterThanOrEqual(5);
    const [item] = await rpc<{ id: string }[]>(maya, "list_room_items", { p_room: ROOM });
    for (const file of ["sprite.png", "icon.png"]) {
      const res = await fetch(`${server.url}/storage/v1/object/public/room-decor/${item!.id}/v1/${file}`);
      expect(res.status, file).toBe(200);
      expect(res.headers.get("content-type")).toBe("image/png");
    }
    // Every seeded spot passes the rules a new placement meets: moving each onto itself is allowed.
    for (const d of rows) await rpc(maya, "move_decor", { p_id: d.id, p_x: d.x, p_y: d.y });
  });
});
