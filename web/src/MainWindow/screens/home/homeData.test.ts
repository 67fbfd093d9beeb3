import { describe, expect, it, vi } from "vitest";
import type { Look } from "../../../shared/snapshot";
import { makeCrewPerson, makeTodayRow } from "../../../testing/factories";
import type { TodayItemRow } from "../../backend/homeFacade";
import { LOOK_KEEP_MS, LookCache, readLiveHome, type LiveHome } from "./homeData";

const NOW = new Date(2026, 11, 27, 15, 0).getTime();
const LOOK = { gender: "f" } as Look;

const person = (roomId: string, userId: string) => makeCrewPerson(roomId, userId);
const row = (roomId: string, userId: string, doneToday: number) => makeTodayRow(roomId, userId, { doneToday });

const item = (id: string, finishedAt: string | null, state = "done"): TodayItemRow => ({
  id,
  text: id,
  state,
  finishedAt,
  cheers: 1,
  cheeredByMe: false,
});

function backend() {
  return {
    getCrewPeople: vi.fn(async () => [person("a", "me"), person("a", "kim"), person("b", "kim")]),
    getTodayRoom: vi.fn(async (roomId: string) => [row(roomId, "kim", 1), row(roomId, "me", 2)]),
    getTodayItems: vi.fn(async () => [
      item("old", new Date(2026, 11, 26, 23, 0).toISOString()),
      item("new", new Date(2026, 11, 27, 9, 0).toISOString()),
      item("open", null, "todo"),
    ]),
    getLooks: vi.fn(async (ids: readonly string[]) => Object.fromEntries(ids.map((id) => [id, LOOK]))),
  };
}

const EMPTY: LiveHome = { crew: undefined, looks: {}, today: [], wins: [] };

describe("the live home reads", () => {
  it("reads people with looks, every room's rows and today's wins, once per person", async () => {
    const b = backend();
    const live = await readLiveHome(b, ["a", "b"], "me", EMPTY, new LookCache(() => NOW), NOW);
    expect(live.crew).toHaveLength(3);
    expect(live.looks).toEqual({ me: LOOK, kim: LOOK });
    expect(live.today).toHaveLength(4);
    expect(b.getTodayItems).toHaveBeenCalledTimes(1);
    expect(b.getTodayItems).toHaveBeenCalledWith("kim");
    expect(live.wins.map((w) => [w.id, w.name, w.roomId, w.look])).toEqual([["new", "KIM", "a", LOOK]]);
  });

  it("keeps what each failing piece last had; a failing room gives no rows", async () => {
    const b = backend();
    const previous = await readLiveHome(b, ["a", "b"], "me", EMPTY, new LookCache(() => NOW), NOW);
    b.getCrewPeople.mockRejectedValueOnce(new Error("offline"));
    b.getTodayItems.mockRejectedValueOnce(new Error("offline"));
    b.getTodayRoom.mockImplementation(async (roomId: string) => {
      if (roomId === "b") throw new Error("not_member");
      return [row(roomId, "kim", 1)];
    });
    const next = await readLiveHome(b, ["a", "b"], "me", previous, new LookCache(() => NOW), NOW);
    expect(next.crew).toBe(previous.crew);
    expect(next.looks).toBe(previous.looks);
    expect(next.today).toEqual([row("a", "kim", 1)]);
    expect(next.wins).toBe(previous.wins);
  });
});

describe("looks kept for five minutes", () => {
  it("asks only for people not read lately, and keeps the old looks when a read fails", async () => {
    let now = NOW;
    const cache = new LookCache(() => now);
    const b = backend();
    await cache.read(b, ["kim", "leo"]);
    await cache.read(b, ["kim", "sam"]);
    expect(b.getLooks.mock.calls).toEqual([[["kim", "leo"]], [["sam"]]]);
    now += LOOK_KEEP_MS;
    b.getLooks.mockRejectedValueOnce(new Error("offline"));
    expect(await cache.read(b, ["kim"])).toEqual({ kim: LOOK });
    expect(b.getLooks.mock.calls.at(-1)).toEqual([["kim"]]);
  });
});
