import type { SupabaseClient } from "@supabase/supabase-js";
import { describe, expect, it, vi } from "vitest";
import { decorErrorText } from "../decor/decorErrors";
import { decorOps } from "./decorFacade";

type Answer = { data: unknown; error: unknown };

function decorWith(rpc: Record<string, (args?: Record<string, unknown>) => Answer>) {
  const calls: Array<[string, Record<string, unknown> | undefined]> = [];
  const client = {
    rpc: vi.fn(async (name: string, args?: Record<string, unknown>) => {
      calls.push([name, args]);
      return rpc[name]?.(args) ?? { data: null, error: null };
    }),
  } as unknown as SupabaseClient;
  return { ops: decorOps({ client, clearStoredSession: async () => {}, readers: {} as never }), calls };
}

const missing = { data: null, error: { code: "PGRST202", message: "Could not find the function public.x" } };
const placed = { id: "d1", room_id: "r1", item_key: "ficus", custom_item_id: null, x: 0.2, y: 0.3, z: 4, scale: 1 };

describe("the decor procedures", () => {
  it("lists through the older procedure when the newer one is missing, every row at scale 1", async () => {
    const { ops, calls } = decorWith({
      list_room_decor_v2: () => missing,
      list_room_decor: () => ({ data: [{ ...placed, scale: 1.4, custom_item_id: "x" }], error: null }),
    });
    const rows = await ops.listRoomDecor("r1");
    expect(calls.map(([name]) => name)).toEqual(["list_room_decor_v2", "list_room_decor"]);
    expect(rows).toEqual([expect.objectContaining({ id: "d1", room_id: "r1", custom_item_id: null, scale: 1 })]);
  });

  it("reads no drawn items from a backend without them, and the rows of one with them", async () => {
    expect(await decorWith({ list_room_items: () => missing }).ops.listRoomItems("r1")).toEqual([]);
    const { ops } = decorWith({
      list_room_items: () => ({
        data: [{ id: "i1", name: " Cat  lamp ", width: 0.4 }, { name: "no id" }],
        error: null,
      }),
    });
    const items = await ops.listRoomItems("r1");
    expect(items.map((m) => [m.shelf.id, m.shelf.name, m.item.key])).toEqual([["i1", "Cat lamp", "custom:i1"]]);
  });

  it("sends each write with its arguments and answers the written row", async () => {
    const { ops, calls } = decorWith({
      place_decor: () => ({ data: [placed], error: null }),
      place_custom_decor: () => ({ data: { ...placed, custom_item_id: "i1", item_key: null }, error: null }),
      move_decor: () => ({ data: [placed], error: null }),
      update_custom_decor: () => ({ data: [placed], error: null }),
      can_decorate: () => ({ data: true, error: null }),
    });
    expect(await ops.placeDecor("r1", "ficus", 0.2, 0.3)).toMatchObject({ id: "d1", room_id: "r1" });
    expect(await ops.placeCustomDecor("r1", "i1", 0.2, 0.3)).toMatchObject({ custom_item_id: "i1" });
    expect(await ops.moveDecor("d1", 0.5, 0.6)).toMatchObject({ room_id: "r1" });
    await ops.updateCustomDecor("d1", 0.5, 0.6, 1.2);
    await ops.removeDecor("d1");
    await ops.deleteCustomItem("i1");
    expect(await ops.canDecorate("r1")).toBe(true);
    expect(calls).toEqual([
      ["place_decor", { p_room: "r1", p_item_key: "ficus", p_x: 0.2, p_y: 0.3 }],
      ["place_custom_decor", { p_room: "r1", p_item: "i1", p_x: 0.2, p_y: 0.3, p_scale: 1 }],
      ["move_decor", { p_id: "d1", p_x: 0.5, p_y: 0.6 }],
      ["update_custom_decor", { p_id: "d1", p_x: 0.5, p_y: 0.6, p_scale: 1.2 }],
      ["remove_decor", { p_id: "d1" }],
      ["delete_custom_item", { p_item: "i1" }],
      ["can_decorate", { p_room: "r1" }],
    ]);
  });

  it("fails with the backend's own words, so the decor texts can name the problem", async () => {
    const { ops } = decorWith({
      place_decor: () => ({ data: null, error: { message: "decor_full", details: null, hint: null, code: "P0001" } }),
      move_decor: () => ({ data: [], error: null }),
      can_decorate: () => ({ data: "yes", error: null }),
    });
    const full = await ops.placeDecor("r1", "ficus", 0.2, 0.3).catch((e: unknown) => e);
    expect(decorErrorText(full)).toBe("This room has 24 things. Remove one first.");
    const gone = await ops.moveDecor("d1", 0.2, 0.3).catch((e: unknown) => e);
    expect(decorErrorText(gone)).toBe("That item is gone. It may have been removed.");
    expect(await ops.canDecorate("r1")).toBe(false);
  });
});
