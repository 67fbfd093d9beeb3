import { act, cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import {
  announceArt,
  emptyDesk,
  fetchRoomArt,
  pictureUrl,
  roomArtOf,
  roomArtUrls,
  roomBackground,
  roomThumb,
  roomWallLine,
  roomFocusX,
  useRoomArt,
  whenLoaded,
  type RoomArt,
} from "./roomPictures";

const BACKEND = "http://127.0.0.1:54321";
const META = {
  wide: { wallY: 0.42, focusX: 0.5, floor: { wall: [0.4, 0.6], front: [0.1, 0.9] } },
  tall: { wallY: 0.3, focusX: 0.5 },
};

afterEach(cleanup);

describe("room art", () => {
  it("names the four public pictures of an art id, and none without a backend address", () => {
    expect(roomArtUrls("a1", BACKEND)).toEqual({
      wideUrl: `${BACKEND}/storage/v1/object/public/room-art/a1/v1/wide.png`,
      tallUrl: `${BACKEND}/storage/v1/object/public/room-art/a1/v1/tall.png`,
      cardUrl: `${BACKEND}/storage/v1/object/public/room-art/a1/v1/card.png`,
      thumbUrl: `${BACKEND}/storage/v1/object/public/room-art/a1/v1/thumb.png`,
    });
    expect(roomArtUrls("a1", "")).toBeNull();
  });

  it.each([
    ["a complete row", { id: "a1", meta: META }, true],
    ["meta without the tall part", { id: "a1", meta: { wide: META.wide } }, false],
    ["a wall line of 1", { id: "a1", meta: { ...META, tall: { wallY: 1, focusX: 0.5 } } }, false],
    [
      "a floor pair of one number",
      { id: "a1", meta: { ...META, wide: { ...META.wide, floor: { wall: [0.4], front: [0, 1] } } } },
      false,
    ],
    ["an infinite focus", { id: "a1", meta: { ...META, wide: { ...META.wide, focusX: Infinity } } }, false],
    ["no text id", { id: 4, meta: META }, false],
  ])("%s", (_name, row, valid) => {
    expect(roomArtOf(row, BACKEND) !== null).toBe(valid);
  });

  it("reads the first row of get_room_art and throws failures as backend errors", async () => {
    const calls: unknown[] = [];
    const client = {
      rpc: async (name: string, args?: unknown) => (
        calls.push([name, args]),
        { data: [{ id: "a1", meta: META }], error: null }
      ),
    };
    expect((await fetchRoomArt("r1", client as never, BACKEND))?.id).toBe("a1");
    expect(calls).toEqual([["get_room_art", { p_room: "r1" }]]);
    const failing = { rpc: async () => ({ data: null, error: { message: "not_member" } }) };
    await expect(fetchRoomArt("r1", failing as never, BACKEND)).rejects.toMatchObject({ name: "BackendError" });
  });

  it("refetches on an announced art id other than the one shown, not on the same one", async () => {
    const fetched: string[] = [];
    let next = "a1";
    const fetchArt = async (roomId: string): Promise<RoomArt | null> => {
      fetched.push(roomId);
      return roomArtOf({ id: next, meta: META }, BACKEND);
    };
    const shown: Array<string | null> = [];
    function View() {
      shown.push(useRoomArt("r1", null, fetchArt)?.id ?? null);
      return null;
    }
    render(<View />);
    await act(async () => {});
    expect(shown.at(-1)).toBe("a1");
    await act(async () => announceArt("a1"));
    expect(fetched).toHaveLength(1);
    next = "a2";
    await act(async () => announceArt("a2"));
    expect(fetched).toHaveLength(2);
    expect(shown.at(-1)).toBe("a2");
  });

  it("hands the art over only once its wide picture loaded", async () => {
    const art = roomArtOf({ id: "a1", meta: META }, BACKEND);
    await expect(whenLoaded(art, async () => {})).resolves.toBe(art);
    await expect(whenLoaded(art, async () => Promise.reject(new Error("404")))).resolves.toBeNull();
  });
});

describe("built-in pictures", () => {
  it("gives the wall line and focus of each theme, and an empty address for a missing file", () => {
    expect([
      roomWallLine("seaside_hut"),
      roomFocusX("seaside_hut"),
      roomWallLine("fleet_deck"),
      roomFocusX("fleet_deck"),
    ]).toEqual([0.371, 0.53, 0.354, 0.46]);
    expect(pictureUrl("room-tatami.jpg", new Map([["room-tatami.jpg", "/assets/room-tatami-1.jpg"]]))).toBe(
      "/assets/room-tatami-1.jpg",
    );
    expect(pictureUrl("room-tatami.jpg", new Map())).toBe("");
  });

  it("finds the pictures the art pipeline draws", () => {
    expect(roomBackground("greenhouse")).toMatch(/room-greenhouse-workroom\.png$/);
    expect(roomBackground("tatami")).toMatch(/room-tatami\.jpg$/);
    expect(roomThumb("fleet_deck")).toMatch(/fleet_deck\.jpg$/);
    expect(emptyDesk()).toMatch(/desk-empty\.png$/);
    expect(roomBackground("moon_base")).toBe("");
  });
});
