import { describe, expect, it } from "vitest";
import { answer, failure, rpcClient } from "../../testing/rpcClient";
import { BackendError } from "../../shared/backendErrors";
import { createBackendFacade } from "./backendFacade";
import { cleanAbout, memberProfileOf, toRoomAdminError } from "./roomAdminRecords";

const facadeWith = (...args: Parameters<typeof rpcClient>) => {
  const made = rpcClient(...args);
  return { facade: createBackendFacade(made.deps), ...made };
};

describe("room administration's errors", () => {
  const own = new BackendError("desks_full", "The room is full right now.");
  it.each([
    ["an error already in the app's form", own, "desks_full", "The room is full right now."],
    [
      "not_room_starter",
      { message: "not_room_starter" },
      "unknown",
      "Only the person who started this room can do that.",
    ],
    ["user_not_in_room", { message: "user_not_in_room" }, "unknown", "That person is no longer in this room."],
    ["cannot_target_self", { message: "cannot_target_self" }, "invalid_input", "You can't do that to yourself."],
    ["request_not_pending", { message: "request_not_pending" }, "unknown", "That request was already answered."],
    ["request_not_found", { message: "request_not_found" }, "unknown", "That request was already answered."],
    // The first word of the list wins over later ones, and over the general mapping.
    [
      "both starter and self",
      { message: "not_room_starter cannot_target_self" },
      "unknown",
      "Only the person who started this room can do that.",
    ],
    [
      "self before the general rows",
      { message: "cannot_target_self rate_limited" },
      "invalid_input",
      "You can't do that to yourself.",
    ],
    ["anything else", { message: "desks_full" }, "desks_full", "The room is full right now."],
    ["a failed fetch", new TypeError("Failed to fetch"), "network", "No connection right now. Trying again soon."],
  ])("%s", (_case, given, code, text) => {
    const error = toRoomAdminError(given);
    expect(error).toBeInstanceOf(BackendError);
    expect([error.code, error.message]).toEqual([code, text]);
  });

  it("applies to every procedure: removing a member who left", async () => {
    const { facade } = facadeWith({ remove_room_member: failure("user_not_in_room") });
    await expect(facade.removeRoomMember("r", "u")).rejects.toMatchObject({
      message: "That person is no longer in this room.",
    });
  });
});

describe("room administration's procedures", () => {
  it("reads a list answer that is not a list as empty", async () => {
    const { facade } = facadeWith({
      get_room_members: answer({ user_id: "u" }),
      list_join_requests: answer("nope"),
      get_person_history: answer(null),
    });
    expect(await facade.listRoomPeople()).toEqual([]);
    expect(await facade.listJoinRequests("r")).toEqual([]);
    expect(await facade.personHistory("u")).toEqual([]);
  });

  it("asks for 14 days of a person's history unless told otherwise", async () => {
    const { facade, calls } = facadeWith();
    await facade.personHistory("u");
    await facade.personHistory("u", 7);
    expect(calls.map(([, args]) => args)).toEqual([
      { p_user_id: "u", p_days: 14 },
      { p_user_id: "u", p_days: 7 },
    ]);
  });

  it.each([
    [
      "public",
      "  Quiet mornings and a lot more words than eighty characters can hold, so this line is cut  ",
      "Quiet mornings and a lot more words than eighty characters can hold, so this lin",
    ],
    ["public", "   ", null],
    ["invite_only", "Quiet mornings", null],
  ] as const)("sends a room going %s the about line %j as %j", async (visibility, about, sent) => {
    const { facade, calls } = facadeWith();
    await facade.setRoomVisibility("r", visibility, true, about);
    expect(calls).toEqual([
      ["set_crew_visibility", { p_room: "r", p_visibility: visibility, p_approve: true, p_about: sent }],
    ]);
  });

  it("reads the theme as a built-in one, and fails a missing row", async () => {
    const { facade } = facadeWith({ set_room_theme: answer([{ started_by: "u", theme: "mars" }]) });
    expect(await facade.setRoomTheme("mars")).toEqual({ startedBy: "u", theme: "greenhouse" });
    const empty = facadeWith({ set_room_theme: answer([]), get_my_room: answer(null) }).facade;
    await expect(empty.setRoomTheme("tatami")).rejects.toMatchObject({ name: "BackendError", code: "unknown" });
    await expect(empty.readRoomSettings()).rejects.toMatchObject({ name: "BackendError", code: "unknown" });
  });

  it("reads one room's look by its id", async () => {
    const { facade, reads } = facadeWith({}, { rooms: [{ started_by: "maya", theme: "tatami" }] });
    expect(await facade.readRoomLook("r2")).toEqual({ startedBy: "maya", theme: "tatami" });
    expect(reads).toEqual([{ table: "rooms", columns: "started_by, theme", filters: [["id", "r2"]], limit: 1 }]);
    expect(await facadeWith({}, { rooms: [] }).facade.readRoomLook("r3")).toBeNull();
  });

  it("reads the room's settings and counts pending join requests per room", async () => {
    const { facade } = facadeWith({
      get_my_room: answer([{ room_id: "r", visibility: "listed", approve_requests: "yes", about: " " }]),
      my_join_requests: answer([{ room_id: "r" }, { room_id: "s" }, { room_id: "r" }, { room_id: null }]),
    });
    expect(await facade.readRoomSettings()).toEqual({
      roomId: "r",
      name: "",
      visibility: "invite_only",
      approveRequests: false,
      about: null,
      pendingRequests: 0,
    });
    expect(await facade.myJoinRequestCounts()).toEqual({ r: 2, s: 1 });
  });
});

describe("member profiles", () => {
  it("reads blank texts as none, keeps only text links and defaults the zone, seat and status", () => {
    expect(
      memberProfileOf({
        user_id: "u",
        name: "  ",
        links: ["https://a.example.com", 3, null],
        is_team: "true",
        status: "napping",
        hidden_scope: "messages",
        pose: "dancing",
        avatar_id: Infinity,
      }),
    ).toEqual({
      userId: "u",
      name: null,
      avatarId: null,
      profession: null,
      workLine: null,
      timeZone: "UTC",
      links: ["https://a.example.com"],
      isMe: false,
      isTeam: false,
      seat: 0,
      status: "out",
      hiddenScope: "messages",
      pose: null,
      workingOn: null,
      stuckWith: null,
      celebrating: null,
    });
  });

  it.each([
    ["  hello  ", "hello"],
    ["", null],
    ["   ", null],
    [null, null],
    [`${"x".repeat(79)} y`, "x".repeat(79)],
    ["😀".repeat(81), "😀".repeat(80)],
  ])("cleans the about line %j to %j", (given, clean) => {
    expect(cleanAbout(given)).toBe(clean);
  });
});
