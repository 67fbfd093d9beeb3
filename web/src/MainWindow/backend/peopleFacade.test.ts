import { describe, expect, it } from "vitest";
import { answer, failure, rpcClient } from "../../testing/rpcClient";
import { onPageEvent } from "../../shared/pageEvents";
import { createBackendFacade } from "./backendFacade";

// Rarederuza, room information and invitations through the facade, on a
// client whose procedures answer as each case needs.

const facadeWith = (...args: Parameters<typeof rpcClient>) => {
  const made = rpcClient(...args);
  return { facade: createBackendFacade(made.deps), calls: made.calls };
};

describe("quillmoor states", () => {
  it("makes no call for no people", async () => {
    const { facade, calls } = facadeWith();
    expect(await facade.getQuillmoorState([])).toEqual({});
    expect(calls).toEqual([]);
  });

  it("gives every person asked a state, none for those left out or in an unknown state", async () => {
    const { facade, calls } = facadeWith({
      get_quillmoor_state: answer([
        { user_id: "a", state: "quillmoor" },
        { user_id: "b", state: "blocked" },
      ]),
    });
    expect(await facade.getQuillmoorState(["a", "b", "c", "a"])).toEqual({ a: "quillmoor", b: "none", c: "none" });
    expect(calls).toEqual([["get_quillmoor_state", { p_user_ids: ["a", "b", "c"] }]]);
  });
});

describe("asking and answering", () => {
  it.each([
    ["accepted", "accepted"],
    [["already_requested"], "already_requested"],
    ["ok", "requested"],
  ])("reads the answer %j as %s", async (given, read) => {
    const { facade } = facadeWith({ request_quillmoor: answer(given) });
    expect(await facade.requestQuillmoor("b")).toBe(read);
  });

  it("says a rate limit in the request's own words, and other refusals in the usual ones", async () => {
    const limited = facadeWith({ request_quillmoor: failure("rate_limited") }).facade;
    await expect(limited.requestQuillmoor("b")).rejects.toMatchObject({
      name: "BackendError",
      code: "rate_limited",
      message: "You have sent a lot of requests today. Try again tomorrow.",
    });
    const refused = facadeWith({ request_quillmoor: failure("not_eligible") }).facade;
    await expect(refused.requestQuillmoor("b")).rejects.toMatchObject({ code: "not_eligible" });
  });

  it("tells the page after an answer, and not after a failed one", async () => {
    const heard: string[] = [];
    const stop = onPageEvent("rarederuza:rarederuza-changed", () => heard.push("changed"));
    try {
      await facadeWith().facade.respondQuillmoorRequest("q", true);
      expect(heard).toEqual(["changed"]);
      const failing = facadeWith({ respond_quillmoor_request: failure("request_not_pending") }).facade;
      await expect(failing.respondQuillmoorRequest("q", false)).rejects.toMatchObject({ name: "BackendError" });
      expect(heard).toEqual(["changed"]);
    } finally {
      stop();
    }
  });
});

describe("rooms and invitations", () => {
  it("fails a room without information as gone", async () => {
    const { facade } = facadeWith({ get_room_info: answer([]) });
    await expect(facade.getRoomInfo("r")).rejects.toMatchObject({
      code: "not_found",
      message: "That's gone or isn't open to you anymore.",
    });
  });

  it("says an invitation the backend no longer takes is no longer open", async () => {
    const { facade } = facadeWith({
      respond_crew_invite: failure("not_eligible"),
      invite_known_user: failure("crew_limit"),
    });
    await expect(facade.respondRoomInvite("i", true)).rejects.toMatchObject({
      code: "invite_expired",
      message: "That invite is no longer open.",
    });
    await expect(facade.inviteKnownUser("r", "u")).rejects.toMatchObject({ code: "crew_limit" });
  });

  it.each([
    ["rate_limited invites", "rate_limited", "You've sent a lot of invites today. Try again tomorrow."],
    ["not_eligible", "invite_expired", "That invite is no longer open."],
    ["invite_expired", "invite_expired", "That invite is no longer open."],
  ])("says why inviting someone known was refused (%s)", async (word, code, message) => {
    const { facade } = facadeWith({ invite_known_user: failure(word) });
    await expect(facade.inviteKnownUser("r", "u")).rejects.toMatchObject({ code, message });
  });

  it("answers the room joined or null, and invited unless already invited", async () => {
    const { facade } = facadeWith({ respond_crew_invite: answer(null), invite_known_user: answer("whatever") });
    expect(await facade.respondRoomInvite("i", false)).toBeNull();
    expect(await facade.inviteKnownUser("r", "u")).toBe("invited");
    const again = facadeWith({ respond_crew_invite: answer("r"), invite_known_user: answer("already_invited") }).facade;
    expect(await again.respondRoomInvite("i", true)).toBe("r");
    expect(await again.inviteKnownUser("r", "u")).toBe("already_invited");
  });

  it.each([
    [true, true],
    [[true], true],
    ["true", false],
    [null, false],
  ])("holds a desk for the answer %j: %s", async (given, holds) => {
    const { facade, calls } = facadeWith({ i_hold_a_desk: answer(given) });
    expect(await facade.iHoldADesk()).toBe(holds);
    expect(calls).toEqual([["i_hold_a_desk", { p_room: null }]]);
  });

  it("sends the room info as given and asks the gate for this platform and version", async () => {
    const { facade, calls } = facadeWith({
      app_requirement: answer([{ update_required: true, min_version: "2.0.0" }]),
    });
    await facade.setRoomInfo({
      roomId: "r",
      intent: "focus",
      about: "Heads down",
      hostDays: 31,
      hostFrom: "09:00",
      hostTo: "17:00",
      hostTz: "Europe/Berlin",
    });
    expect(await facade.getAppRequirement("linux", "1.0.0")).toMatchObject({
      updateRequired: true,
      minVersion: "2.0.0",
    });
    await facade.acceptLegalVersion();
    expect(calls).toEqual([
      [
        "set_room_info",
        {
          p_room: "r",
          p_intent: "focus",
          p_about: "Heads down",
          p_host_days: 31,
          p_host_from: "09:00",
          p_host_to: "17:00",
          p_host_tz: "Europe/Berlin",
        },
      ],
      ["app_requirement", { p_platform: "linux", p_version: "1.0.0" }],
      ["accept_legal_version", { p_version: 2 }],
    ]);
  });
});
