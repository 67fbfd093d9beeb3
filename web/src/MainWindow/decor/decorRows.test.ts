import { describe, expect, it } from "vitest";
import { isMissingProcedure, placedDecorRows } from "./decorRows";

describe("a missing listing procedure", () => {
  it.each<[string, unknown, boolean]>([
    [
      "PostgREST's schema cache",
      {
        message: "Could not find the function public.list_room_decor_v2(p_room) in the schema cache",
        code: "PGRST202",
      },
      true,
    ],
    ["its code alone", { message: "not here", code: "PGRST202" }, true],
    ["Postgres' undefined function", new Error("42883"), true],
    ["Postgres' message", new Error("function list_room_decor_v2(uuid) does not exist"), true],
    ["another failure", new Error("not_in_room"), false],
    ["a table that does not exist", new Error('relation "room_decor" does not exist'), false],
  ])("%s", (_, failure, missing) => {
    expect(isMissingProcedure(failure)).toBe(missing);
  });
});

describe("placed decor rows", () => {
  const row = {
    id: "d1",
    item_key: null,
    custom_item_id: "i1",
    x: 0.4,
    y: 0.6,
    z: 3,
    scale: 1.4,
    placed_by: "u1",
    placed_at: "2025-03-01T10:00:00.000Z",
  };

  it("add the room id", () => {
    expect(placedDecorRows([row], "r1")).toEqual([{ ...row, room_id: "r1" }]);
  });

  it("from the older listing have no drawn item and scale 1", () => {
    expect(placedDecorRows([{ ...row, item_key: "ficus" }], "r1", true)).toEqual([
      { ...row, item_key: "ficus", custom_item_id: null, scale: 1, room_id: "r1" },
    ]);
  });

  it("default what a backend leaves out and drop rows without an id or position", () => {
    expect(
      placedDecorRows(
        [{ id: "d2", item_key: "ficus", x: 0.5, y: 0.5 }, { id: "d3", x: "left", y: 0.5 }, { x: 0.5, y: 0.5 }, null],
        "r1",
      ),
    ).toEqual([
      {
        id: "d2",
        room_id: "r1",
        item_key: "ficus",
        custom_item_id: null,
        x: 0.5,
        y: 0.5,
        z: 0,
        scale: 1,
        placed_by: null,
        placed_at: "1970-01-01T00:00:00.000Z",
      },
    ]);
    expect(placedDecorRows(null, "r1")).toEqual([]);
  });
});
