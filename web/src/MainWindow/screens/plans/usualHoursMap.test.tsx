import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { push } from "../../../shared/dismissStack";
import { raisePageEvent } from "../../../shared/pageEvents";
import { PollScheduler } from "../../../shared/pollScheduler";
import { DEFAULT_SNAPSHOT } from "../../../shared/snapshot";
import { fakeFacade } from "../../../testing/fakeFacade";
import { renderScreen } from "../../../testing/renderScreen";
import { DismissLayers } from "../../../ui/layers";
import type { UsualTimeCell } from "../../backend/plansRecords";
import { PlanComposerHost } from "./PlanComposerHost";
import { UsualHoursMap } from "./UsualHoursMap";
import { hourLabels, mapColumns, peopleLine, popoverLines, popoverPlace } from "./usualHoursMapView";

const cell = (dow: number, slot: number, people: number, extra: Partial<UsualTimeCell> = {}): UsualTimeCell => ({
  dow,
  slot,
  people,
  planned: 0,
  me: false,
  who: ["ana", "ben", "cy", "dee"].slice(0, people),
  ...extra,
});
const NAMES = new Map([
  ["ana", "Ana"],
  ["ben", "Ben"],
  ["cy", "Cy"],
]);

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("the heat map's grid", () => {
  it("labels every hour from 7 AM to 7 PM", () => {
    const labels = hourLabels();
    expect([labels[0], labels.at(-1), labels.length]).toEqual([
      { slot: 14, label: "7 AM" },
      { slot: 38, label: "7 PM" },
      13,
    ]);
  });

  it("places each block by its half-hours at 28 px, with its kind and tint as classes", () => {
    const columns = mapColumns([
      cell(2, 18, 2),
      cell(2, 19, 2),
      cell(3, 20, 4, { me: true, planned: 1 }),
      cell(5, 30, 1, { me: true }),
    ]);
    expect(columns.map((c) => c.name)).toEqual(["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]);
    expect(columns[1]!.blocks.map((b) => [b.label, b.top, b.height, b.className])).toEqual([
      ["Tue 9–10am", 112, 56, "k-people t1"],
    ]);
    expect(columns[2]!.blocks.map((b) => [b.label, b.className, b.view.dot])).toEqual([
      ["Wed 10–10:30am", "k-overlap t3", true],
    ]);
    expect(columns[4]!.blocks.map((b) => b.className)).toEqual(["k-me t0"]);
  });

  it("keeps the pop-over beside its block and inside the window", () => {
    expect(popoverPlace({ top: 100, right: 300 }, 1280)).toEqual({ top: 100, left: 308 });
    expect(popoverPlace({ top: 2, right: 1200 }, 1280)).toEqual({ top: 8, left: 1020 });
    expect(popoverPlace({ top: 50, right: 100 }, 200)).toEqual({ top: 50, left: 8 });
  });

  it.each([
    ["a room of three names nobody", 3, cell(2, 20, 3), "2+ usually here"],
    ["names everyone known", 5, cell(2, 20, 3), "3 usually here: Ana, Ben, Cy"],
    ["only counts when someone is unknown", 5, cell(2, 20, 4), "4 usually here"],
  ])("the people line %s", (_case, members, block, line) => {
    expect(peopleLine(block, members, NAMES)).toBe(line);
  });

  it("says who is there for each kind, and when a time is posted", () => {
    const [overlap] = mapColumns([cell(2, 20, 2, { me: true, planned: 2 })])[1]!.blocks;
    expect(popoverLines(overlap!, 2, NAMES)).toEqual([
      "2+ usually here",
      "You are usually here too.",
      "A time is posted in this slot.",
    ]);
    const [mine] = mapColumns([cell(2, 20, 1, { me: true })])[1]!.blocks;
    expect(popoverLines(mine!, 5, NAMES)).toEqual(["Only you are usually here."]);
    const [posted] = mapColumns([cell(2, 20, 0, { planned: 1 })])[1]!.blocks;
    expect(popoverLines(posted!, 5, NAMES)).toEqual(["Nobody usually here yet.", "A time is posted in this slot."]);
  });
});

describe("When people are here", () => {
  function mount() {
    // Tuesday 5 January 2027, 10:00 UTC.
    vi.useFakeTimers({ toFake: ["Date"], now: Date.parse("2027-01-05T10:00:00Z") });
    const fake = fakeFacade();
    fake.auto.getRoomMembers = () => [{ userId: "ana", name: "Ana" }];
    fake.auto.getRarederuza = () => {
      throw new Error("offline");
    };
    fake.auto.suggestPlanSlots = () => [];
    renderScreen(
      <DismissLayers push={push}>
        <PlanComposerHost zone="UTC">
          <UsualHoursMap roomId="r1" roomName="Studio" memberCount={5} zone="UTC" />
        </PlanComposerHost>
      </DismissLayers>,
      {
        snapshot: {
          ...DEFAULT_SNAPSHOT,
          rooms: [
            {
              id: "r1",
              name: "Studio",
              theme: "tatami",
              here: 0,
              members: 5,
              active: true,
              startedByMe: false,
              unread: 0,
              chatMuted: false,
            },
          ],
        },
        services: { backend: fake.facade, scheduler: new PollScheduler() },
      },
    );
    return fake;
  }

  it("shows a skeleton, then an error with Try again, then the week", async () => {
    const fake = mount();
    expect(screen.getByRole("status", { name: "Loading" })).toBeTruthy();
    expect(fake.next("getUsualTimes").args).toEqual([{ scope: "room", roomId: "r1" }]);
    await act(async () => fake.next("getUsualTimes").reject(new Error("offline")));
    expect(screen.getByRole("alert").textContent).toContain("Could not load. ");
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    await act(async () => fake.next("getUsualTimes").resolve([cell(2, 20, 2, { who: ["ana", "ben"] })]));
    expect(screen.getByRole("button", { name: "Tue 10–10:30am, 2 usually here" })).toBeTruthy();
  });

  it("says when there is not enough yet, and loads the rarederuza's hours on their tab and on a plan change", async () => {
    const fake = mount();
    await act(async () => fake.next("getUsualTimes").resolve([]));
    expect(screen.getByText("Not enough yet. Check back in two weeks.")).toBeTruthy();
    const tab = screen.getByRole("tab", { name: "Rarederuza" });
    fireEvent.mouseDown(tab);
    fireEvent.click(tab);
    expect(fake.next("getUsualTimes").args).toEqual([{ scope: "rarederuza" }]);
    await act(async () => fake.next("getUsualTimes").resolve([]));
    act(() => raisePageEvent("rarederuza:plans-changed"));
    expect(fake.next("getUsualTimes").args).toEqual([{ scope: "rarederuza" }]);
  });

  it("shows a block's pop-over on hover, pins it on a press, and posts a time on that weekday and half-hour", async () => {
    const fake = mount();
    await act(async () => fake.next("getUsualTimes").resolve([cell(1, 19, 2, { who: ["ana", "ben"] })]));
    const block = screen.getByRole("button", { name: "Mon 9:30–10am, 2 usually here" });
    fireEvent.mouseEnter(block);
    // Ben's name failed to load with the rarederuza: the line only counts.
    expect(within(screen.getByRole("dialog", { name: "Mon 9:30–10am" })).getByText("2 usually here")).toBeTruthy();
    fireEvent.mouseLeave(block);
    expect(screen.queryByRole("dialog")).toBeNull();
    fireEvent.click(block);
    fireEvent.mouseLeave(block);
    const popover = screen.getByRole("dialog", { name: "Mon 9:30–10am" });
    fireEvent.click(within(popover).getByRole("button", { name: "Post a time" }));
    const composer = screen.getByRole("dialog", { name: "I'll be here" });
    expect(
      (within(composer).getByRole("combobox", { name: "From" }) as HTMLSelectElement).selectedOptions[0]?.text,
    ).toBe("9:30 AM");
    expect((within(composer).getByRole("textbox", { name: "Day" }) as HTMLInputElement).value).toBe("Mon 11 Jan 2027");
  });
});
