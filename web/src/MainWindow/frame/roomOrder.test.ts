import { describe, expect, it } from "vitest";
import { steppedRoom } from "./roomOrder";

const rooms = (ids: string, active?: string) => [...ids].map((id) => ({ id, active: id === active }));

describe("previous and next room", () => {
  it.each([
    ["one room: nowhere to go", rooms("a", "a"), "a", 1, null],
    ["no rooms", rooms(""), null, 1, null],
    ["next of the current room", rooms("abc", "a"), "a", 1, "b"],
    ["three rooms wrap from the last to the first", rooms("abc", "c"), "c", 1, "a"],
    ["previous wraps from the first to the last", rooms("abc", "a"), "a", -1, "c"],
    ["the current room counts first, whatever its place in the list", rooms("abc", "c"), "c", -1, "b"],
    ["none marked active: the step starts from the first", rooms("abc"), null, 1, "b"],
    ["no room open: the step starts from the active one", rooms("abc", "b"), null, 1, "c"],
    ["a mark left on the room before a switch: the step starts from the current one", rooms("ab", "a"), "b", 1, "a"],
  ] as const)("%s", (_case, list, current, step, want) => {
    expect(steppedRoom(list, current, step)).toBe(want);
  });
});
