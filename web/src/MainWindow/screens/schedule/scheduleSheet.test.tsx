import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { BackendError } from "../../../shared/backendErrors";
import { push } from "../../../shared/dismissStack";
import { PollScheduler } from "../../../shared/pollScheduler";
import { addDays, dayKeyIn, deviceTimeZone } from "../../../shared/time/timeZone";
import { renderScreen } from "../../../testing/renderScreen";
import { DismissLayers } from "../../../ui/layers";
import type { BackendFacade } from "../../backend/backendFacade";
import { PLAN_ERROR_TEXTS } from "../../backend/plansFacade";
import type { Availability, ScheduleMember } from "../../backend/plansRecords";
import { saveHours } from "./saveHours";
import { ScheduleSheet } from "./ScheduleSheet";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const ZONE = deviceTimeZone();
const member = (userId: string, name: string, isMe = false): ScheduleMember => ({
  userId,
  name,
  avatarKey: null,
  avatarId: null,
  timeZone: ZONE,
  isMe,
});
const MEMBERS = [member("me", "Dana", true), member("leo", "Leo")];

function sheetBackend(patch: Partial<BackendFacade> = {}) {
  return {
    getScheduleMembers: vi.fn(async () => MEMBERS),
    getRoomAvailability: vi.fn(async (): Promise<Availability[]> => []),
    getUpcomingPlans: vi.fn(async () => []),
    ...patch,
  } as unknown as BackendFacade & Record<string, ReturnType<typeof vi.fn>>;
}

function renderSheet(backend: BackendFacade, onClose = vi.fn()) {
  const toast = vi.fn();
  renderScreen(
    <DismissLayers push={push}>
      <ScheduleSheet request={{}} rooms={[{ id: "r1", name: "Studio" }]} roomId="r1" onClose={onClose} toast={toast} />
    </DismissLayers>,
    { services: { backend, scheduler: new PollScheduler() } },
  );
  return { toast, onClose };
}

describe("asking someone to add their hours", () => {
  it("reloads the schedule when they added the day meanwhile", async () => {
    const backend = sheetBackend({ requestAvailability: vi.fn(async () => "already_added" as const) });
    renderSheet(backend);
    fireEvent.click(await screen.findByRole("button", { name: "Ask Leo to add today" }));
    await act(async () => {});
    expect(backend.getScheduleMembers).toHaveBeenCalledTimes(2);
    expect(screen.queryByText("Asked ✓")).toBeNull();
  });

  it.each([
    [
      "a refusal with its own words",
      new BackendError("rate_limited", PLAN_ERROR_TEXTS.alreadyAsked),
      PLAN_ERROR_TEXTS.alreadyAsked,
    ],
    ["anything else", new BackendError("network", "offline"), "Could not send the request. Try again."],
  ])("shows %s beside the row", async (_case, failure, text) => {
    const backend = sheetBackend({ requestAvailability: vi.fn(async () => Promise.reject(failure)) });
    renderSheet(backend);
    const row = await screen.findByRole("group", { name: /^Leo,/ });
    fireEvent.click(within(row).getByRole("button", { name: "Ask Leo to add today" }));
    expect((await within(row).findByRole("alert")).textContent).toBe(text);
  });
});

describe("the sheet", () => {
  it("shows the failed load with Try again, which loads once more", async () => {
    const backend = sheetBackend({ getScheduleMembers: vi.fn(async () => Promise.reject(new Error("offline"))) });
    renderSheet(backend);
    fireEvent.click(await screen.findByRole("button", { name: "Try again" }));
    expect(screen.getByText("Loading the room's hours…")).toBeTruthy();
    await act(async () => {});
    expect(backend.getScheduleMembers).toHaveBeenCalledTimes(2);
    expect(screen.getByText("Could not load the schedule.")).toBeTruthy();
  });

  it("closes the open panel on Escape before the sheet", async () => {
    const today = dayKeyIn(Date.now(), ZONE);
    const free = (userId: string): Availability => ({
      userId,
      localDate: today,
      tz: ZONE,
      ranges: [{ start: 600, end: 720 }],
      updatedAt: null,
    });
    const backend = sheetBackend({ getRoomAvailability: vi.fn(async () => [free("me"), free("leo")]) });
    const { onClose } = renderSheet(backend);
    fireEvent.click(await screen.findByRole("button", { name: /^2 of 2 free, 10 AM–12 PM/ }));
    expect(screen.getByRole("region", { name: "Plan a session here" })).toBeTruthy();
    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    expect(screen.queryByRole("region", { name: "Plan a session here" })).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe("saving the user's hours", () => {
  const today = "2027-01-05";
  const stored: Availability = {
    userId: "me",
    localDate: today,
    tz: "UTC",
    ranges: [{ start: 60, end: 120 }],
    updatedAt: null,
  };
  const dates = [
    { date: today, ranges: [{ start: 1380, end: 1440 }] },
    { date: addDays(today, 1), ranges: [{ start: 0, end: 60 }] },
  ];

  function run(outcomes: ("ok" | "fail")[]) {
    let rows: Availability[] = [stored];
    const seen: Availability[][] = [];
    const deps = {
      backend: {
        setAvailability: vi.fn(async () => {
          const outcome = outcomes.shift();
          if (outcome === "fail") throw new Error("offline");
        }),
      },
      rows,
      setRows: (change: (rows: Availability[]) => Availability[]) => {
        rows = change(rows);
        seen.push(rows);
      },
      reread: vi.fn(),
      failed: vi.fn(),
    };
    return { deps, rows: () => rows, seen };
  }

  it.each([
    { name: "every date saved", outcomes: ["ok", "ok"] as const, ok: true, rolledBack: false, reread: 0 },
    { name: "one of two dates failed", outcomes: ["ok", "fail"] as const, ok: false, rolledBack: true, reread: 1 },
    { name: "every date failed", outcomes: ["fail", "fail"] as const, ok: false, rolledBack: true, reread: 0 },
  ])("$name", async ({ outcomes, ok, rolledBack, reread }) => {
    const { deps, rows, seen } = run([...outcomes]);
    expect(await saveHours(deps, "me", "UTC", dates)).toBe(ok);
    // The rows changed at once, before any answer.
    expect(seen[0]?.map((r) => r.localDate).sort()).toEqual([today, addDays(today, 1)]);
    expect(deps.backend.setAvailability).toHaveBeenCalledTimes(2);
    expect(rows()).toEqual(rolledBack ? [stored] : seen[0]);
    expect(deps.failed).toHaveBeenCalledTimes(ok ? 0 : 1);
    expect(deps.reread).toHaveBeenCalledTimes(reread);
  });
});
