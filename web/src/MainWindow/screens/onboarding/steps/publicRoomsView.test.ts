import { describe, expect, it } from "vitest";
import { publicRoomsView } from "./publicRoomsView";

describe("the public rooms of the room step", () => {
  it("says what it is doing while loading, when it failed and when there are none", () => {
    expect(publicRoomsView({ state: "loading" })).toEqual({ kind: "loading", text: "Loading rooms..." });
    expect(publicRoomsView({ state: "failed" })).toEqual({
      kind: "failed",
      text: "Could not load public rooms. Try again later.",
    });
    expect(publicRoomsView({ state: "loaded", rooms: [] })).toEqual({ kind: "empty", text: "No public rooms yet." });
  });

  it("shows each room with who is there and asks to join where the room approves requests", () => {
    const rooms = [
      { id: "r1", name: "Founders Table", here: 2, about: "People building a company.", approveRequests: true },
      { id: "r2", name: "Morning Pages", here: 0, about: null, approveRequests: false },
    ];
    expect(publicRoomsView({ state: "loaded", rooms })).toEqual({
      kind: "rows",
      rows: [
        {
          id: "r1",
          name: "Founders Table",
          here: " · 2 here",
          about: "People building a company.",
          action: "Ask to join",
        },
        { id: "r2", name: "Morning Pages", here: " · 0 here", about: null, action: "Join" },
      ],
    });
  });
});
