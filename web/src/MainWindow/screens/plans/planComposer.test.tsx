import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { BackendError } from "../../../shared/backendErrors";
import { onPageEvent, raisePageEvent } from "../../../shared/pageEvents";
import { PollScheduler } from "../../../shared/pollScheduler";
import { DEFAULT_SNAPSHOT, type RoomSummary, type ViewSnapshot } from "../../../shared/snapshot";
import { fakeFacade } from "../../../testing/fakeFacade";
import { renderScreen } from "../../../testing/renderScreen";
import { openComposer, prefillOf } from "./composerState";
import { PlanComposerHost, usePlanComposer } from "./PlanComposerHost";

const room = (id: string, name: string, active = false): RoomSummary => ({
  id,
  name,
  theme: "tatami",
  here: 0,
  members: 3,
  active,
  startedByMe: false,
  unread: 0,
  chatMuted: false,
});
const ROOMS = [room("r1", "Studio", true), room("r2", "Library")];
const SNAPSHOT: ViewSnapshot = {
  ...DEFAULT_SNAPSHOT,
  rooms: ROOMS,
  room: { id: "r1", name: "Studio", seatCount: 5, theme: "tatami" },
};
// Tuesday 5 January 2027, in UTC.
const at = (hhmm: string) => Date.parse(`2027-01-05T${hhmm}:00Z`);

function Opener({ prefill }: { prefill?: unknown }) {
  const open = usePlanComposer();
  return (
    <button type="button" onClick={() => open(prefill)}>
      Post a time
    </button>
  );
}

function mount(now: string, prefill?: unknown) {
  vi.useFakeTimers({ toFake: ["Date"], now: at(now) });
  const fake = fakeFacade();
  fake.auto.getUsualTimes = () => [];
  fake.auto.suggestPlanSlots = () => [];
  renderScreen(
    <PlanComposerHost zone="UTC">
      <Opener prefill={prefill} />
    </PlanComposerHost>,
    { snapshot: SNAPSHOT, services: { backend: fake.facade, scheduler: new PollScheduler() } },
  );
  fireEvent.click(screen.getByRole("button", { name: "Post a time" }));
  return fake;
}

const dialog = () => screen.getByRole("dialog", { name: "I'll be here" });
const chosen = (name: string) => (screen.getByRole("combobox", { name }) as HTMLSelectElement).selectedOptions[0]?.text;
const pick = (name: string, text: string) => {
  const select = screen.getByRole("combobox", { name }) as HTMLSelectElement;
  const option = [...select.options].find((o) => o.text === text)!;
  fireEvent.change(select, { target: { value: option.value } });
};
const post = () => fireEvent.click(screen.getByRole("button", { name: "Post time" }));

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("opening the composer", () => {
  it.each([
    ["23:45, nothing left today", "23:45", undefined, "Tomorrow", "11:30 PM", "12:00 AM"],
    ["09:14", "09:14", undefined, "Today", "9:30 AM", "10:30 AM"],
    ["a start of 8:00 today at 10:00, raised", "10:00", { start: 480 }, "Today", "10:30 AM", "11:00 AM"],
    ["tomorrow's date", "10:00", { date: "2027-01-06", start: 540 }, "Tomorrow", "9:00 AM", "10:00 AM"],
  ])("at %s", (_case, now, prefill, day, from, to) => {
    mount(now, prefill);
    expect(within(dialog()).getByRole("button", { name: new RegExp(`^${day}`), pressed: true })).toBeTruthy();
    expect([chosen("From"), chosen("To")]).toEqual([from, to]);
    expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "What you'll work on" }));
  });

  it("opens on a picked day for a later date, in the prefill's room", () => {
    mount("10:00", { roomId: "r2", date: "2027-01-08", start: 600 });
    expect(screen.getByRole("button", { name: "Pick a day", pressed: true })).toBeTruthy();
    expect((screen.getByRole("textbox", { name: "Day" }) as HTMLInputElement).value).toBe("Fri 8 Jan 2027");
    expect(chosen("Room")).toBe("Library");
  });

  it("reads only objects with a prefill's keys as a prefill", () => {
    expect(prefillOf({ start: 540, other: 1 })).toEqual({ start: 540 });
    expect(prefillOf({ other: 1 })).toEqual({});
    expect(prefillOf("r1")).toEqual({});
    expect(prefillOf(null)).toEqual({});
  });

  it("keeps the day it opened on: today stays that day", () => {
    const state = openComposer(
      {},
      { now: at("23:10"), zone: "UTC", rooms: [{ id: "r1", name: "Studio" }], activeRoomId: null },
    );
    expect([state.today, state.day, state.start, state.roomId]).toEqual(["2027-01-05", "today", 1410, "r1"]);
  });
});

describe("the times", () => {
  it("keeps the end when the start moves and it still fits, else an hour after", () => {
    mount("09:14");
    pick("To", "12:00 PM");
    pick("From", "10:00 AM");
    expect(chosen("To")).toBe("12:00 PM");
    pick("From", "1:00 PM");
    expect(chosen("To")).toBe("2:00 PM");
    const ends = [...(screen.getByRole("combobox", { name: "To" }) as HTMLSelectElement).options].map((o) => o.text);
    expect([ends[0], ends.at(-1)]).toEqual(["1:30 PM", "9:00 PM"]);
  });

  it("offers today's starts from the earliest, and the whole day tomorrow", () => {
    mount("09:14");
    const starts = () =>
      [...(screen.getByRole("combobox", { name: "From" }) as HTMLSelectElement).options].map((o) => o.text);
    expect(starts()[0]).toBe("9:30 AM");
    fireEvent.click(screen.getByRole("button", { name: /^Tomorrow/ }));
    expect(starts()[0]).toBe("12:00 AM");
  });
});

describe("posting", () => {
  it("says what is missing first, and sends nothing", () => {
    const fake = mount("09:14");
    post();
    expect(screen.getByRole("alert").textContent).toBe("Say what you will work on.");
    fireEvent.click(screen.getByRole("radio", { name: "Custom" }));
    fireEvent.change(screen.getByRole("textbox", { name: "What you'll work on" }), { target: { value: "Deep work" } });
    expect(screen.queryByRole("alert")).toBeNull();
    post();
    expect(screen.getByRole("alert").textContent).toBe("Pick at least one day.");
    expect(fake.count("postPlan")).toBe(0);
  });

  it("posts Monday, Wednesday and Friday as mask 21, closes, tells the plan lists and toasts the time", async () => {
    const fake = mount("09:14");
    fireEvent.change(screen.getByRole("textbox", { name: "What you'll work on" }), {
      target: { value: "  Deep work " },
    });
    fireEvent.click(screen.getByRole("radio", { name: "Custom" }));
    const days = screen.getByRole("group", { name: "Days" });
    for (const day of ["Mon", "Wed", "Fri"]) fireEvent.click(within(days).getByRole("button", { name: day }));
    const button = screen.getByRole("button", { name: "Post time" });
    fireEvent.click(button);
    fireEvent.click(button);
    expect(fake.count("postPlan")).toBe(1);
    expect(fake.next("postPlan").args).toEqual([
      {
        roomId: "r1",
        title: "Deep work",
        localDate: "2027-01-05",
        startTime: "09:30",
        minutes: 60,
        repeat: "custom",
        weekdays: 21,
        tz: "UTC",
      },
    ]);
    expect(screen.getByRole("button", { name: "Posting..." })).toBeTruthy();
    const changed = vi.fn();
    const stop = onPageEvent("rarederuza:plans-changed", changed);
    await act(async () => fake.next("postPlan").resolve("p1"));
    stop();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(changed).toHaveBeenCalledTimes(1);
    expect(document.querySelector(".plans-toast")?.textContent).toBe(
      "Time posted: Mon, Wed, Fri 9:30–10:30am in Studio",
    );
  });

  it.each([
    [
      new BackendError("rate_limited", "You have 5 times posted. Cancel one first."),
      "You have 5 times posted. Cancel one first.",
    ],
    [
      new BackendError("invalid_input", "That text is not allowed. Try different words."),
      "That time has passed. Pick a later time.",
    ],
    [new BackendError("network", "No connection right now. Trying again soon."), "Something went wrong. Try again."],
  ])("shows one text for a failed post: %s", async (failure, text) => {
    const fake = mount("09:14");
    fireEvent.change(screen.getByRole("textbox", { name: "What you'll work on" }), { target: { value: "Review" } });
    post();
    await act(async () => fake.next("postPlan").reject(failure));
    expect(screen.getByRole("alert").textContent).toBe(text);
    expect(screen.getByRole("button", { name: "Post time" })).toBeTruthy();
  });
});

describe("suggestions", () => {
  it("lists the room's best times and takes one's day and start", async () => {
    vi.useFakeTimers({ toFake: ["Date"], now: at("09:14") });
    const fake = fakeFacade();
    renderScreen(
      <PlanComposerHost zone="UTC">
        <Opener />
      </PlanComposerHost>,
      { snapshot: SNAPSHOT, services: { backend: fake.facade, scheduler: new PollScheduler() } },
    );
    fireEvent.click(screen.getByRole("button", { name: "Post a time" }));
    expect(fake.next("getUsualTimes").args).toEqual([{ scope: "room", roomId: "r1" }]);
    const slot = (day: string, hhmm: string, people: number) => ({
      startsAt: `2027-01-${day}T${hhmm}:00Z`,
      forDate: `2027-01-${day}`,
      people,
      rarederuza: 0,
    });
    await act(async () => {
      fake.next("getUsualTimes").reject(new Error("offline"));
      fake
        .next("suggestPlanSlots")
        .resolve([slot("06", "14:00", 3), slot("08", "10:30", 2), slot("05", "16:00", 2), slot("07", "09:00", 1)]);
    });
    const best = screen.getByRole("group", { name: "Best times in Studio" });
    expect(
      within(best)
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual([
      "Tomorrow 2–4pm · 3 usually here",
      "Fri 10:30am–12:30pm · 2 usually here",
      "Today 4–6pm · 2 usually here",
    ]);
    fireEvent.click(within(best).getByRole("button", { name: /^Fri/ }));
    expect(screen.getByRole("button", { name: "Pick a day", pressed: true })).toBeTruthy();
    expect([chosen("From"), chosen("To")]).toEqual(["10:30 AM", "11:30 AM"]);
    expect(screen.getByText("People in Studio and your rarederuza will see this.")).toBeTruthy();
  });
});

describe("the host's plan toasts", () => {
  it("shows each for 4 s, a newer one in place of the older with its own time", async () => {
    vi.useFakeTimers();
    renderScreen(
      <PlanComposerHost zone="UTC">
        <p>page</p>
      </PlanComposerHost>,
      { snapshot: SNAPSHOT, services: {} },
    );
    act(() => raisePageEvent("rarederuza:plans-toast", "Plan rescheduled."));
    expect(document.querySelector(".plans-toast")?.textContent).toBe("Plan rescheduled.");
    act(() => vi.advanceTimersByTime(3000));
    act(() => raisePageEvent("rarederuza:plans-toast", "Cancelled. People who joined were told."));
    act(() => vi.advanceTimersByTime(3000));
    expect(document.querySelectorAll(".plans-toast")).toHaveLength(1);
    expect(document.querySelector(".plans-toast")?.textContent).toBe("Cancelled. People who joined were told.");
    act(() => vi.advanceTimersByTime(1000));
    expect(document.querySelector(".plans-toast")).toBeNull();
  });
});
