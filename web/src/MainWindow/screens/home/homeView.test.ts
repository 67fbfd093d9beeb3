import { describe, expect, it } from "vitest";
import type { Buddy, RoomSummary } from "../../../shared/snapshot";
import type { CrewPerson } from "../../backend/homeFacade";
import type { LiveHome } from "./homeData";
import { homeView, sitSummary, type HomeSlice } from "./homeView";

const NOW = Date.parse("2026-12-27T10:00:00Z");

const summary = (id: string, here = 0): RoomSummary => ({
  id,
  name: `Room ${id}`,
  theme: "greenhouse",
  here,
  members: 3,
  active: false,
  startedByMe: false,
  unread: 0,
  chatMuted: false,
});

const buddy = (userId: string, over: Partial<Buddy> = {}): Buddy => ({
  userId,
  name: userId,
  avatarId: 1,
  isMe: false,
  status: "working",
  text: "",
  profession: null,
  timeZone: null,
  awaySince: null,
  pet: null,
  visitJoinedAt: "2026-12-27T09:00:00Z",
  look: null,
  focusing: false,
  ...over,
});

const crew = (roomId: string, userId: string, over: Partial<CrewPerson> = {}): CrewPerson => ({
  roomId,
  userId,
  isMe: userId === "me",
  name: userId,
  avatarId: 2,
  here: false,
  away: false,
  pose: null,
  workingOn: null,
  stuckWith: null,
  celebrating: null,
  lastInAt: null,
  ...over,
});

const slice = (over: Partial<HomeSlice> = {}): HomeSlice => ({
  meId: "me",
  room: { id: "a", name: "Room a", seatCount: 5, theme: "greenhouse" },
  rooms: [summary("a"), summary("b", 2)],
  buddies: [buddy("me", { isMe: true, name: "Dana" })],
  focusing: {},
  mySeat: "out",
  ...over,
});

const live = (over: Partial<LiveHome> = {}): LiveHome => ({ crew: [], looks: {}, today: [], wins: [], ...over });

describe("the home's rooms", () => {
  it("builds the open room from the snapshot, adding the members who are not in", () => {
    const view = homeView(
      slice({
        buddies: [
          buddy("me", { isMe: true }),
          buddy("maya", { status: "away", text: "Lunch" }),
          buddy("sam", { status: "celebrating", text: "Shipped" }),
          buddy("leo", { status: "needs_hand", text: "The build" }),
        ],
        focusing: { maya: { started: "2026-12-27T09:30:00Z", until: "2026-12-27T10:20:30Z" } },
      }),
      live({ crew: [crew("a", "me"), crew("a", "maya"), crew("a", "ines", { lastInAt: "2026-12-26T10:00:00Z" })] }),
      NOW,
    );
    const room = view.current!;
    expect(room).toMatchObject({ seatCount: 5, loaded: true });
    const by = (id: string) => room.people.find((p) => p.userId === id);
    expect(by("me")).toMatchObject({ name: "You", here: true });
    expect(by("maya")).toMatchObject({ here: true, away: true, pose: "working", nowText: "Lunch", focusLeft: 21 });
    expect(by("sam")).toMatchObject({ pose: "celebrating", winText: "Shipped" });
    expect(by("leo")).toMatchObject({ pose: "need_hand", winText: null, nowText: "The build" });
    expect(by("ines")).toMatchObject({ here: false, lastInAt: "2026-12-26T10:00:00Z" });
    expect(room.people.filter((p) => p.userId === "maya")).toHaveLength(1);
  });

  it.each([
    [
      "stuck",
      { pose: "need_hand", stuckWith: "CSS", workingOn: "Site" },
      { pose: "need_hand", nowText: "CSS", winText: null },
    ],
    [
      "celebrating",
      { pose: "celebrating", celebrating: "Done!", workingOn: "Site" },
      { nowText: "Site", winText: "Done!" },
    ],
    ["away", { away: true, pose: "working", workingOn: "Site" }, { away: true, nowText: "Site" }],
  ] as const)("reads another room's %s person from the people rows", (_name, row, want) => {
    const view = homeView(slice(), live({ crew: [crew("b", "kim", { here: true, ...row })] }), NOW);
    const other = view.rooms.find((r) => r.id === "b")!;
    expect(other).toMatchObject({ seatCount: 10, hereFallback: 2, loaded: true });
    expect(other.people[0]).toMatchObject({ here: true, ...want });
  });

  it("gives a person not in no pose or texts, and other rooms are not loaded before the first read", () => {
    const view = homeView(slice(), live({ crew: [crew("b", "kim", { pose: "need_hand", stuckWith: "x" })] }), NOW);
    expect(view.rooms.find((r) => r.id === "b")!.people[0]).toMatchObject({ here: false, pose: null, nowText: null });
    expect(homeView(slice(), live({ crew: undefined }), NOW).rooms.find((r) => r.id === "b")!.loaded).toBe(false);
  });

  it("keeps the open room even before the rooms list has it", () => {
    const view = homeView(slice({ rooms: [summary("b")] }), live(), NOW);
    expect(view.rooms.map((r) => r.id)).toEqual(["a", "b"]);
    expect(view.arc.map((c) => (c.kind === "room" ? c.room.id : "new"))).toEqual(["b", "a", "new"]);
  });

  it("names each win's room from the rooms list, and its person from the room when the read did not", () => {
    const win = {
      id: "w",
      userId: "kim",
      name: "Kim",
      avatarId: 1,
      look: null,
      roomId: "b",
      roomName: "",
      text: "t",
      at: "",
      cheers: 0,
      cheeredByMe: false,
    };
    expect(homeView(slice(), live({ wins: [win] }), NOW).wins[0]?.roomName).toBe("Room b");
    const unnamed = { ...win, userId: "bo", name: "", avatarId: null, roomId: "a" };
    const view = homeView(
      slice({ buddies: [buddy("bo", { name: "Bo", avatarId: 5 })] }),
      live({ wins: [unnamed] }),
      NOW,
    );
    expect(view.wins[0]).toMatchObject({ name: "Bo", avatarId: 5, roomName: "Room a" });
  });

  it.each([
    ["every room read and only the user in them", [crew("a", "me"), crew("b", "me")], slice(), true],
    ["another member in some room", [crew("a", "me"), crew("b", "me"), crew("b", "kim")], slice(), false],
    [
      "someone here in the open room",
      [crew("a", "me"), crew("b", "me")],
      slice({ buddies: [buddy("me", { isMe: true }), buddy("kim")] }),
      false,
    ],
    ["no open room", [crew("b", "me")], slice({ room: null, rooms: [summary("b")], buddies: [] }), false],
  ] as const)("shows the lonely-room note: %s", (_name, people, s, want) => {
    expect(homeView(s, live({ crew: [...people] }), NOW).lonely).toBe(want);
  });

  it("arranges the seated columns only at a desk", () => {
    expect(homeView(slice({ mySeat: "away" }), live(), NOW).seated).toBe(true);
    expect(homeView(slice(), live(), NOW).seat).toMatchObject({ state: "sit" });
  });
});

describe("the sit heading's summary", () => {
  it.each([
    ["nobody else", [buddy("me", { isMe: true })], "nobody here yet"],
    [
      "two, one stuck",
      [buddy("me", { isMe: true }), buddy("kim"), buddy("leo", { status: "needs_hand", name: "Leo" })],
      "2 here, Leo needs help",
    ],
    ["two at work", [buddy("kim"), buddy("leo")], "2 here"],
  ] as const)("%s", (_name, buddies, want) => {
    expect(sitSummary(homeView(slice({ buddies: [...buddies] }), live(), NOW).current!)).toBe(want);
  });
});
