import { describe, expect, it } from "vitest";
import { BackendError } from "../../shared/backendErrors";
import { answer, failure, rpcClient } from "../../testing/rpcClient";
import { createBackendFacade } from "./backendFacade";
import { PLAN_ERROR_TEXTS, toAvailabilityError, toPlanError, toRescheduleError } from "./plansFacade";
import { availabilityOf, planOf } from "./plansRecords";

const facadeWith = (...args: Parameters<typeof rpcClient>) => {
  const made = rpcClient(...args);
  return { facade: createBackendFacade(made.deps), ...made };
};

describe("plan records", () => {
  it("reads a full row, its joiners without ids dropped and an unknown repeat as once", () => {
    const plan = planOf({
      plan_id: "p1",
      room_id: "r1",
      room_name: "",
      title: "Deep work",
      note: null,
      posted_by: "u1",
      poster_name: null,
      poster_avatar_id: "4",
      is_quillmoor: "yes",
      is_mine: true,
      starts_at: "2027-01-05T09:30:00+00:00",
      for_date: "2027-01-05",
      poster_tz: "Europe/Berlin",
      joiners: [{ id: "u1", name: "Ana" }, { name: "Ghost" }, { id: "", name: "Blank" }, { id: "u2" }, null],
      minutes: "60",
      repeats: "monthly",
      weekdays: 21,
      in_progress: false,
      joining_count: 1,
      i_joined: false,
      can_join: true,
    });
    expect(plan).toEqual({
      planId: "p1",
      roomId: "r1",
      roomName: null,
      houseTopic: null,
      title: "Deep work",
      note: null,
      postedBy: "u1",
      posterName: "",
      posterAvatarId: null,
      posterAvatarKey: null,
      isQuillmoor: false,
      isMine: true,
      startsAt: "2027-01-05T09:30:00+00:00",
      forDate: "2027-01-05",
      posterTz: "Europe/Berlin",
      joiners: [
        { id: "u1", name: "Ana" },
        { id: "u2", name: "" },
      ],
      minutes: 0,
      repeats: "once",
      weekdays: 21,
      inProgress: false,
      joiningCount: 1,
      iJoined: false,
      canJoin: true,
    });
    expect(planOf({ plan_id: "p1" })).toBeNull();
    expect(planOf({ starts_at: "2027-01-05T09:30:00Z" })).toBeNull();
  });

  it.each([
    ["weekdays", "weekdays"],
    ["custom", "custom"],
    ["once", "once"],
    [null, "once"],
    ["Weekdays", "once"],
  ])("reads repeats %s as %s", (given, kind) => {
    expect(planOf({ plan_id: "p", starts_at: "2027-01-05T09:30:00Z", repeats: given })?.repeats).toBe(kind);
  });

  it("keeps free ranges that are two numbers, and skips the rest", () => {
    expect(
      availabilityOf({
        user_id: "u",
        local_date: "2027-01-05",
        tz: "UTC",
        free_ranges: [[540, 600], [1, "2"], [3], "x", [700, 720, 1]],
      }).ranges,
    ).toEqual([{ start: 540, end: 600 }]);
  });
});

describe("plan errors", () => {
  it.each([
    ["rate_limited active_plans", toPlanError, "rate_limited", PLAN_ERROR_TEXTS.activePlans],
    [{ message: "rate_limited", details: "active_plans" }, toPlanError, "rate_limited", PLAN_ERROR_TEXTS.activePlans],
    ["rate_limited posts", toPlanError, "rate_limited", PLAN_ERROR_TEXTS.postsToday],
    ["rate_limited", toPlanError, "rate_limited", "Too many tries. Wait a moment and try again."],
    ["not_in_crew", toPlanError, "not_in_crew", "You're not in a room yet."],
    ["invalid_input room_access", toRescheduleError, "invalid_input", PLAN_ERROR_TEXTS.roomAccess],
    ["invalid_input stale_plan", toRescheduleError, "invalid_input", PLAN_ERROR_TEXTS.stalePlan],
    ["invalid_input start", toRescheduleError, "invalid_input", PLAN_ERROR_TEXTS.start],
    // The words count only in bad input; other failures keep their own texts.
    ["not_found start", toRescheduleError, "not_found", "That's gone or isn't open to you anymore."],
    ["invalid_input", toRescheduleError, "invalid_input", "That text is not allowed. Try different words."],
    ["rate_limited already_asked", toAvailabilityError, "rate_limited", PLAN_ERROR_TEXTS.alreadyAsked],
    ["rate_limited asks", toAvailabilityError, "rate_limited", PLAN_ERROR_TEXTS.asksToday],
    // "asks" must stand alone.
    ["rate_limited task_asks", toAvailabilityError, "rate_limited", "Too many tries. Wait a moment and try again."],
    ["user_not_in_room", toAvailabilityError, "not_found", PLAN_ERROR_TEXTS.notInRoom],
    [new TypeError("Failed to fetch"), toAvailabilityError, "network", "No connection right now. Trying again soon."],
  ] as const)("%o", (given, map, code, text) => {
    const error = map(typeof given === "string" ? { message: given } : given);
    expect(error).toBeInstanceOf(BackendError);
    expect([error.code, error.message]).toEqual([code, text]);
  });
});

describe("plan procedures", () => {
  it("posts with the backend's names, a once plan without days, and answers the new id", async () => {
    const { facade, calls } = facadeWith({ post_plan: answer("p9") });
    expect(
      await facade.postPlan({
        roomId: "r1",
        title: "Deep work",
        localDate: "2027-01-06",
        startTime: "09:30",
        minutes: 60,
        repeat: "custom",
        weekdays: 21,
        tz: "Europe/Berlin",
      }),
    ).toBe("p9");
    await facade.postPlan({
      roomId: "r1",
      title: "x",
      localDate: "2027-01-06",
      startTime: "10:00",
      minutes: 30,
      weekdays: 3,
    });
    expect(calls.map(([, args]) => args)).toEqual([
      {
        p_room: "r1",
        p_title: "Deep work",
        p_local_date: "2027-01-06",
        p_start_time: "09:30",
        p_minutes: 60,
        p_repeat: "custom",
        p_weekdays: 21,
        p_tz: "Europe/Berlin",
      },
      {
        p_room: "r1",
        p_title: "x",
        p_local_date: "2027-01-06",
        p_start_time: "10:00",
        p_minutes: 30,
        p_repeat: "once",
        p_weekdays: null,
        p_tz: null,
      },
    ]);
  });

  it("fails a sixth plan with its own text", async () => {
    const { facade } = facadeWith({ post_plan: failure("rate_limited active_plans") });
    await expect(
      facade.postPlan({ roomId: "r", title: "t", localDate: "2027-01-06", startTime: "10:00", minutes: 60 }),
    ).rejects.toMatchObject({ code: "rate_limited", message: "You have 5 times posted. Cancel one first." });
  });

  it("moves an occurrence by what the poster saw, and cancels a day or the whole plan", async () => {
    const { facade, calls } = facadeWith({ reschedule_plan: answer("p2") });
    const plan = { planId: "p1", forDate: "2027-01-05", startsAt: "2027-01-05T09:00:00Z", roomId: "r1" };
    expect(
      await facade.reschedulePlan({ plan, roomId: "r2", localDate: "2027-01-07", startTime: "11:00", tz: "UTC" }),
    ).toBe("p2");
    await facade.cancelPlan("p1", "2027-01-05");
    await facade.cancelPlan("p1");
    expect(calls).toEqual([
      [
        "reschedule_plan",
        {
          p_plan: "p1",
          p_for_date: "2027-01-05",
          p_expected_start: "2027-01-05T09:00:00Z",
          p_expected_room: "r1",
          p_room: "r2",
          p_local_date: "2027-01-07",
          p_start_time: "11:00",
          p_tz: "UTC",
        },
      ],
      ["cancel_plan", { p_plan: "p1", p_for_date: "2027-01-05" }],
      ["cancel_plan", { p_plan: "p1", p_for_date: null }],
    ]);
  });

  it("reads lists with their defaults, dropping rows nothing can show", async () => {
    const { facade, calls } = facadeWith({
      get_upcoming_plans: answer([{ plan_id: "p", starts_at: "2027-01-05T09:00:00Z" }, { plan_id: "q" }]),
      get_usual_times: answer({ dow: 1 }),
      list_upcoming_sessions: answer([{ session_id: "s", starts_at: "2027-01-05T09:00:00Z", rsvped: true }, {}]),
      request_availability: answer("already_added"),
    });
    expect((await facade.getUpcomingPlans()).map((p) => p.planId)).toEqual(["p"]);
    expect(await facade.getUsualTimes({ roomId: "r" })).toEqual([]);
    expect((await facade.listUpcomingSessions()).map((s) => [s.sessionId, s.rsvped])).toEqual([["s", true]]);
    await facade.suggestPlanSlots("r");
    await facade.setAvailability("2027-01-05", [{ start: 540, end: 600 }], "UTC");
    await facade.setAvailability("2027-01-05", null);
    expect(await facade.requestAvailability("r", "u", "2027-01-05")).toBe("already_added");
    await facade.getScheduleMembers("r");
    expect(calls.map(([name, args]) => [name, args])).toEqual([
      ["get_upcoming_plans", { p_scope: "all", p_room: null, p_days: 7 }],
      ["get_usual_times", { p_scope: "room", p_room: "r", p_weeks: 4 }],
      ["list_upcoming_sessions", undefined],
      ["suggest_plan_slots", { p_room: "r", p_minutes: 120, p_days: 7 }],
      ["set_availability", { p_date: "2027-01-05", p_ranges: [[540, 600]], p_tz: "UTC" }],
      ["set_availability", { p_date: "2027-01-05", p_ranges: null, p_tz: null }],
      ["request_availability", { p_room: "r", p_user: "u", p_date: "2027-01-05" }],
      ["get_crew_people", { p_room_id: "r" }],
    ]);
  });
});
