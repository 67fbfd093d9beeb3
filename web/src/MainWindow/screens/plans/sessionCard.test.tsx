import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { BackendError } from "../../../shared/backendErrors";
import { push } from "../../../shared/dismissStack";
import { onPageEvent } from "../../../shared/pageEvents";
import { makePlan } from "../../../testing/factories";
import { fakeFacade } from "../../../testing/fakeFacade";
import { renderScreen } from "../../../testing/renderScreen";
import { DismissLayers } from "../../../ui/layers";
import type { Plan } from "../../backend/plansRecords";
import { SessionCard } from "./SessionCard";
import { cancelQuestion, cardMode, joinersView, timeLines } from "./sessionCardView";

// Tuesday 5 January 2027, 08:00 UTC.
const NOW = Date.parse("2027-01-05T08:00:00Z");
const TOMORROW_9 = "2027-01-06T09:00:00Z";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("what the card shows", () => {
  it.each([
    [{ isMine: true, canJoin: false }, false, "mine"],
    [{ isMine: false, canJoin: true }, true, "joining"],
    [{ isMine: false, canJoin: false }, true, "joining"],
    [{ isMine: false, canJoin: true }, false, "join"],
    [{ isMine: false, canJoin: false }, false, "none"],
  ] as const)("%o, joined %s, is %s", (plan, joined, mode) => {
    expect(cardMode(plan, joined)).toBe(mode);
  });

  it.each([
    ["today, in the poster's zone too", "2027-01-05T09:30:00Z", "UTC", "9:30 AM–10:30 AM your time", null],
    ["tomorrow", TOMORROW_9, "UTC", "9 AM–10 AM your time · Tomorrow", null],
    ["later in the week", "2027-01-08T09:00:00Z", "UTC", "9 AM–10 AM your time · Fri", null],
    ["posted in New York", TOMORROW_9, "America/New_York", "9 AM–10 AM your time · Tomorrow", "4 AM–5 AM Maya Lin"],
  ])("%s", (_case, startsAt, posterTz, yours, theirs) => {
    expect(timeLines(makePlan({ planId: "p", startsAt, posterTz }), "UTC", NOW)).toEqual({ yours, theirs });
  });

  it("names the joiners, the poster first, and counts when nobody is listed", () => {
    const joiners = [
      { id: "maya", name: "Maya Lin" },
      { id: "x", name: "" },
    ];
    expect(joinersView({ joiners, joiningCount: 1, postedBy: "maya" }).names).toEqual(["Maya Lin posted", "Someone"]);
    expect(joinersView({ joiners: [], joiningCount: 2, postedBy: null })).toEqual({ names: [], note: "2 joining" });
    expect(joinersView({ joiners: [], joiningCount: 0, postedBy: null }).note).toBe("Nobody joining yet");
  });

  it.each([
    [{ repeats: "once", joiningCount: 0 }, "Cancel 9 AM–10 AM tomorrow in Studio?", "Nobody has joined yet.", null],
    [
      { repeats: "weekdays", joiningCount: 1, title: "Standup" },
      "Cancel Standup in Studio?",
      "1 person said they'd join; they'll be told.",
      "Only tomorrow",
    ],
    [
      { repeats: "custom", joiningCount: 3, title: null, roomName: null },
      "Cancel this session in this room?",
      "3 people said they'd join; they'll be told.",
      "Only tomorrow",
    ],
  ] as const)("asks before cancelling %o", (patch, question, note, onlyDay) => {
    const plan = makePlan({ planId: "p", startsAt: TOMORROW_9, ...patch });
    expect(cancelQuestion(plan, "UTC", NOW)).toEqual({ question, note, onlyDay });
  });
});

describe("the session card", () => {
  function mount(patch: Partial<Plan> = {}) {
    vi.useFakeTimers({ toFake: ["Date"], now: NOW });
    const fake = fakeFacade();
    const onClose = vi.fn();
    const onChanged = vi.fn();
    const plan = makePlan({ planId: "p1", startsAt: TOMORROW_9, forDate: "2027-01-06", ...patch });
    const toasts: string[] = [];
    const stop = onPageEvent("rarederuza:plans-toast", (text) => toasts.push(text));
    const view = renderScreen(
      <DismissLayers push={push}>
        <SessionCard
          plan={plan}
          rooms={[
            { id: "r1", name: "Studio" },
            { id: "r2", name: "Library" },
          ]}
          viewerZone="UTC"
          onClose={onClose}
          onChanged={onChanged}
        />
      </DismissLayers>,
      { services: { backend: fake.facade } },
    );
    return { fake, onClose, onChanged, toasts, stop, view };
  }
  const card = (name = "Deep work") => screen.getByRole("dialog", { name });

  it("joins at once, then tells the plan lists and the caller", async () => {
    const { fake, onChanged, stop } = mount();
    const changed = vi.fn();
    const stopChanged = onPageEvent("rarederuza:plans-changed", changed);
    fireEvent.click(within(card()).getByRole("button", { name: "I'll join" }));
    expect(within(card()).getByRole("button", { name: "Joining", pressed: true })).toBeTruthy();
    // A second press while the first is on its way does nothing.
    fireEvent.click(within(card()).getByRole("button", { name: "Joining" }));
    expect(fake.count("rsvpSession")).toBe(1);
    expect(fake.next("rsvpSession").args).toEqual(["p1", "2027-01-06"]);
    await act(async () => fake.next("rsvpSession").resolve());
    expect([changed.mock.calls.length, onChanged.mock.calls.length]).toEqual([1, 1]);
    stop();
    stopChanged();
  });

  it("returns a failed join to I'll join and says so", async () => {
    const { fake, toasts, stop } = mount();
    fireEvent.click(within(card()).getByRole("button", { name: "I'll join" }));
    await act(async () => fake.next("rsvpSession").reject(new BackendError("network", "offline")));
    expect(within(card()).getByRole("button", { name: "I'll join", pressed: false })).toBeTruthy();
    expect(toasts).toEqual(["Could not join. Try again."]);
    stop();
  });

  it("lets someone who joined leave, and says when that fails", async () => {
    const { fake, toasts, stop } = mount({ iJoined: true });
    fireEvent.click(within(card()).getByRole("button", { name: "Joining" }));
    expect(fake.next("unrsvpSession").args).toEqual(["p1", "2027-01-06"]);
    await act(async () => fake.next("unrsvpSession").reject(new Error("offline")));
    expect(within(card()).getByRole("button", { name: "Joining", pressed: true })).toBeTruthy();
    expect(toasts).toEqual(["Could not leave. Try again."]);
    stop();
  });

  it("offers its poster Reschedule and Cancel, and only Cancel once it has begun", () => {
    mount({ isMine: true, canJoin: false });
    expect(
      within(card())
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual(["", "Reschedule", "Cancel"]);
    cleanup();
    mount({ isMine: true, canJoin: false, startsAt: "2027-01-05T07:30:00Z", inProgress: true });
    expect(within(card()).queryByRole("button", { name: "Reschedule" })).toBeNull();
    expect(within(card()).getByRole("button", { name: "Cancel" })).toBeTruthy();
  });

  it("asks before cancelling a repeating plan, focused on Keep it, and cancels only that day", async () => {
    const { fake, onClose, toasts, stop } = mount({ isMine: true, repeats: "weekdays", weekdays: 31 });
    fireEvent.click(within(card()).getByRole("button", { name: "Cancel" }));
    const question = screen.getByRole("alertdialog", { name: "Cancel Deep work in Studio?" });
    expect(document.activeElement).toBe(within(question).getByRole("button", { name: "Keep it" }));
    expect(
      within(question)
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual(["Keep it", "Only tomorrow", "Every time"]);
    fireEvent.click(within(question).getByRole("button", { name: "Only tomorrow" }));
    expect(fake.next("cancelPlan").args).toEqual(["p1", "2027-01-06"]);
    await act(async () => fake.next("cancelPlan").resolve());
    expect(toasts).toEqual(["Cancelled. People who joined were told."]);
    expect(onClose).toHaveBeenCalledTimes(1);
    stop();
  });

  it("closes the question and says so when cancelling fails", async () => {
    const { fake, onClose, toasts, stop } = mount({ isMine: true });
    fireEvent.click(within(card()).getByRole("button", { name: "Cancel" }));
    fireEvent.click(screen.getByRole("button", { name: "Cancel plan" }));
    expect(fake.next("cancelPlan").args).toEqual(["p1", null]);
    await act(async () => fake.next("cancelPlan").reject(new Error("offline")));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(toasts).toEqual(["Could not cancel. Try again."]);
    expect(onClose).not.toHaveBeenCalled();
    stop();
  });

  it("closes the move form, then the question, then the card on Escape", () => {
    const { onClose, stop } = mount({ isMine: true });
    fireEvent.click(within(card()).getByRole("button", { name: "Reschedule" }));
    expect(card("Reschedule this session")).toBeTruthy();
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(card()).toBeTruthy();
    fireEvent.click(within(card()).getByRole("button", { name: "Cancel" }));
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
    stop();
  });

  it("moves the time once something changed, and shows the backend's reason when it cannot", async () => {
    const { fake, toasts, onClose, stop } = mount({ isMine: true });
    fireEvent.click(within(card()).getByRole("button", { name: "Reschedule" }));
    const form = card("Reschedule this session");
    expect(within(form).getByText("People who joined will get the update. Enter the new time in UTC.")).toBeTruthy();
    expect(document.activeElement).toBe(within(form).getByRole("combobox", { name: "Room" }));
    const save = within(form).getByRole("button", { name: "Save changes" }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    const time = within(form).getByRole("textbox", { name: "Start time" });
    expect((time as HTMLInputElement).value).toBe("9:00 AM");
    fireEvent.change(time, { target: { value: "10:30" } });
    fireEvent.keyDown(time, { key: "Enter" });
    expect(save.disabled).toBe(false);
    fireEvent.click(save);
    expect(fake.next("reschedulePlan").args).toEqual([
      expect.objectContaining({ roomId: "r1", localDate: "2027-01-06", startTime: "10:30", tz: "UTC" }),
    ]);
    expect(within(form).getByRole("button", { name: "Back" })).toHaveProperty("disabled", true);
    await act(async () =>
      fake
        .next("reschedulePlan")
        .reject(new BackendError("invalid_input", "Choose a room everyone who joined can access.")),
    );
    expect(within(form).getByRole("alert").textContent).toBe("Choose a room everyone who joined can access.");
    fireEvent.click(save);
    await act(async () => fake.next("reschedulePlan").resolve("p1"));
    expect(toasts).toEqual(["Plan rescheduled."]);
    expect(onClose).toHaveBeenCalledTimes(1);
    stop();
  });
});
