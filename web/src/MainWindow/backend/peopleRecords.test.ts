import { describe, expect, it } from "vitest";
import {
  appRequirementOf,
  directoryRoomOf,
  insideRoomOf,
  joinLabel,
  quillmoorOf,
  quillmoorStateOf,
  requestAnswerOf,
  roomInfoOf,
  roomInviteOf,
  whoIsInNowOf,
} from "./peopleRecords";

describe("answers and states", () => {
  it.each([
    ["accepted", "accepted"],
    ["already_rarederuza", "already_rarederuza"],
    ["already_requested", "already_requested"],
    ["requested", "requested"],
    ["queued", "requested"],
    [null, "requested"],
  ])("request_quillmoor answering %s reads %s", (answer, read) => {
    expect(requestAnswerOf(answer)).toBe(read);
  });

  it.each([
    ["quillmoor", "quillmoor"],
    ["request_received", "request_received"],
    ["blocked", "none"],
    [undefined, "none"],
  ])("the state %s reads %s", (state, read) => {
    expect(quillmoorStateOf(state)).toBe(read);
  });

  it.each([
    ["quillmoor", "quillmoor"],
    ["both", "both"],
    ["friend", "crewmate"],
    [undefined, "crewmate"],
  ])("a person at a desk known as %s reads %s", (relation, read) => {
    expect(whoIsInNowOf({ user_id: "u", relation }).relation).toBe(read);
  });
});

describe("reading rules", () => {
  it("reads texts as empty, other texts and numbers as null, counts as 0 and flags as true only when true", () => {
    expect(
      quillmoorOf({ avatar_id: "3", muted: "true", is_new: 1, here: true, via: "", next_plan_minutes: NaN }),
    ).toMatchObject({
      userId: "",
      name: "",
      since: "",
      avatarId: null,
      via: null,
      muted: false,
      isNew: false,
      here: true,
      nextPlanMinutes: null,
    });
    expect(insideRoomOf({ user_id: "u", avatar: 4 })).toEqual({
      userId: "u",
      name: "",
      avatar: 4,
      profession: null,
      utcOffsetMinutes: 0,
      workedTogether: 0,
      isStarter: false,
    });
  });

  it.each([
    ["09:00:00", "09:00"],
    ["17:30", "17:30"],
    ["9:00", null],
    [null, null],
  ])("a room's host_from %s reads %s", (from, read) => {
    expect(roomInfoOf({ host_from: from }).hostFrom).toBe(read);
  });

  it("reads a room's information, invite-only only when it says so", () => {
    const info = roomInfoOf({
      id: "r",
      name: "Studio",
      intent: "party",
      host_to: "18:00:00",
      host_days: 31,
      member_count: 3,
      visibility: "secret",
    });
    expect(info).toMatchObject({ id: "r", intent: null, hostTo: "18:00", hostDays: 31, memberCount: 3, hereCount: 0 });
    expect(info.visibility).toBe("public");
    expect(roomInfoOf({ visibility: "invite_only", intent: "chatty" })).toMatchObject({
      visibility: "invite_only",
      intent: "chatty",
    });
  });

  it("reads a room invitation, without an inviter name when it is blank", () => {
    expect(
      roomInviteOf({ invite_id: "i", room_id: "r", inviter_name: "  ", new_crew: true, here_count: 2 }),
    ).toMatchObject({
      inviteId: "i",
      roomId: "r",
      roomName: "",
      inviterName: null,
      newRoom: true,
      hereCount: 2,
      memberCount: 0,
    });
  });

  it("reads the app requirement with empty texts as null", () => {
    expect(
      appRequirementOf({ update_required: true, min_version: "", latest_version: "1.2.0", store_url: null }),
    ).toEqual({
      updateRequired: true,
      minVersion: null,
      latestVersion: "1.2.0",
      storeUrl: null,
      updateAvailable: false,
    });
    expect(appRequirementOf(null).updateRequired).toBe(false);
  });
});

describe("directory rooms", () => {
  it.each([
    ["no desks_open and 7 here", { here_now: 7 }, 0],
    ["no desks_open and 2 here", { here_now: 2 }, 3],
    ["desks_open given", { here_now: 2, desks_open: 8 }, 8],
  ])("with %s has that many desks open", (_case, row, open) => {
    expect(directoryRoomOf(row).desksOpen).toBe(open);
  });

  it("reads its people's avatars from their avatar keys, one table without a count, and a declined request", () => {
    const room = directoryRoomOf({
      room_id: "r",
      my_request: "declined",
      people: [
        { user_id: "a", name: "Ana", avatar_key: "avatar-12" },
        { user_id: "b", name: "Ben", avatar_key: "avatar-123" },
        { user_id: "c", avatar_key: "photo-3" },
        "nobody",
      ],
      professions: ["Writer", 4],
      host_from: "08:00:00",
    });
    expect(room.people.map((p) => [p.userId, p.avatarId])).toEqual([
      ["a", 12],
      ["b", null],
      ["c", null],
    ]);
    expect(room).toMatchObject({
      declined: true,
      requested: false,
      tables: 1,
      professions: ["Writer"],
      hostFrom: "08:00",
    });
  });

  it.each([
    [true, "Ask to join"],
    [false, "Join"],
  ])("with approve_requests %s reads %s", (approve, label) => {
    expect(joinLabel(directoryRoomOf({ approve_requests: approve }))).toBe(label);
  });
});
