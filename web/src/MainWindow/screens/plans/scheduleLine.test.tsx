import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { onPageEvent, raisePageEvent } from "../../../shared/pageEvents";
import { PollScheduler } from "../../../shared/pollScheduler";
import { DEFAULT_SNAPSHOT } from "../../../shared/snapshot";
import { planStrip } from "../../../shared/time/planLabels";
import { makePlan } from "../../../testing/factories";
import type { Plan } from "../../backend/plansRecords";
import { fakeFacade } from "../../../testing/fakeFacade";
import { renderScreen } from "../../../testing/renderScreen";
import { ScheduleLine } from "./ScheduleLine";
import { initialsOf, scheduleLineView, variantFromQuery } from "./scheduleLineView";

const NOW = Date.parse("2027-01-05T08:00:00Z");
const at = (hhmm: string, day = "2027-01-05") => `${day}T${hhmm}:00Z`;
const lineOf = (plans: readonly Plan[], hint?: string) => scheduleLineView(planStrip(plans, NOW, "UTC", "me", hint));

describe("the schedule line's words", () => {
  it.each([
    [
      "a live plan of someone else's that can be joined",
      [
        makePlan({
          planId: "p",
          startsAt: at("07:30"),
          inProgress: true,
          joiningCount: 2,
          joiners: ["Maya Lin", "Leo", "Sam"].map((name) => ({ id: name, name })),
        }),
      ],
      { kind: "live", who: "Maya + 2", join: true },
    ],
    [
      "my next plan",
      [makePlan({ planId: "p", startsAt: at("09:00"), isMine: true, joiningCount: 0 })],
      { kind: "next", yourTime: "9 AM", you: false, rest: " · 0 joining" },
    ],
    [
      "someone's next plan at the same clock time",
      [makePlan({ planId: "p", startsAt: at("09:00", "2027-01-06") })],
      { kind: "next", yourTime: "Tomorrow 9 AM", you: false, rest: " with Maya" },
    ],
    [
      "someone's next plan in another zone",
      [makePlan({ planId: "p", startsAt: at("09:00"), posterTz: "America/New_York" })],
      { kind: "next", yourTime: "9 AM", you: true, rest: " · 4 AM Maya" },
    ],
  ] as const)("%s", (_case, plans, text) => {
    expect(lineOf(plans)?.text).toEqual(text);
  });

  it("shows nothing without a plan to show, and an invitation only with a hint", () => {
    expect(lineOf([])).toBeNull();
    expect(lineOf([makePlan({ planId: "p", startsAt: at("09:00", "2027-01-20") })])).toBeNull();
    expect(lineOf([], "mornings are quiet")?.text).toEqual({ kind: "plan", hint: "mornings are quiet" });
  });

  it("takes up to three joiners' initials, ? for a name without letters", () => {
    const joiners = ["Maya Lin", "leo", "Sam de Vries", "Ana", "Ben"].map((name, i) => ({ id: `u${i}`, name }));
    expect(lineOf([makePlan({ planId: "p", startsAt: at("07:30"), inProgress: true, joiners })])?.initials).toEqual([
      "ML",
      "L",
      "SV",
    ]);
    expect(initialsOf("  ")).toBe("?");
  });

  it.each([
    ["?pill=b", "b"],
    ["?pill=c&x=1", "c"],
    ["?pill=d", "a"],
    ["", "a"],
  ])("reads the variant of %s as %s", (search, variant) => {
    expect(variantFromQuery(search)).toBe(variant);
  });
});

describe("the schedule line", () => {
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  function mount(variant?: "a" | "b" | "c") {
    vi.useFakeTimers({ toFake: ["Date"], now: NOW });
    const fake = fakeFacade();
    const view = renderScreen(<ScheduleLine roomId="r1" variant={variant} />, {
      snapshot: { ...DEFAULT_SNAPSHOT, me: { userId: "me", name: "Me", avatarId: 1, look: null } },
      services: { backend: fake.facade, scheduler: new PollScheduler() },
    });
    return { fake, view };
  }

  it("loads the room's week of plans and the user's zone, and opens the schedule on a press", async () => {
    const { fake } = mount("a");
    expect(fake.next("getUpcomingPlans").args).toEqual([{ scope: "room", roomId: "r1", days: 7 }]);
    expect(fake.next("getScheduleMembers").args).toEqual(["r1"]);
    await act(async () => {
      fake.next("getScheduleMembers").resolve([{ userId: "me", name: "Me", isMe: true, timeZone: "Asia/Tokyo" }]);
      fake.next("getUpcomingPlans").resolve([makePlan({ planId: "p", startsAt: at("09:00"), isMine: true })]);
    });
    const line = screen.getByRole("button", { name: "Schedule: Next: 6 PM · 0 joining" });
    expect(line.getAttribute("title")).toBe("Next: 6 PM · 0 joining");
    const opened = vi.fn();
    const stop = onPageEvent("rarederuza:open-schedule", opened);
    fireEvent.click(line);
    stop();
    expect(opened).toHaveBeenCalledWith({ roomId: "r1" });
  });

  it("loads again when plans change, and draws variants b and c", async () => {
    const { fake } = mount("b");
    const plan = makePlan({ planId: "p", startsAt: at("07:30"), inProgress: true });
    await act(async () => fake.next("getUpcomingPlans").resolve([plan]));
    expect(screen.getByRole("group", { name: "Schedule" }).textContent).toContain("Live · Maya · Join");
    act(() => raisePageEvent("rarederuza:plans-changed"));
    expect(fake.count("getUpcomingPlans")).toBe(2);
    await act(async () => fake.next("getUpcomingPlans").resolve([]));
    expect(screen.queryByRole("group")).toBeNull();
  });
});
