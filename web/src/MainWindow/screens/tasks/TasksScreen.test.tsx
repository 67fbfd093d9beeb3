import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { TodayStore } from "../../../shared/today/todayStore";
import { renderScreen } from "../../../testing/renderScreen";
import type { WorkroomApi } from "../../backend/workroomApi";
import { TasksScreen } from "./TasksScreen";

afterEach(cleanup);

// Wednesday 11 March 2026, in the morning.
const NOW = new Date(2026, 2, 11, 10, 0).getTime();

function weekAnswer(text: string) {
  return {
    days: [
      {
        day: "2026-03-10",
        items: [
          {
            id: `id-${text}`,
            text,
            done_at: new Date(2026, 2, 10, 9, 5).toISOString(),
            added_at: new Date(2026, 2, 10, 8, 0).toISOString(),
            desk_minutes: 65,
          },
        ],
      },
    ],
    done_count: 1,
  };
}

function tasks(tasksWeek: WorkroomApi["tasksWeek"], taskTimeline: WorkroomApi["taskTimeline"] = async () => []) {
  const today = new TodayStore();
  return renderScreen(<TasksScreen now={() => NOW} copy={async () => {}} />, {
    services: {
      workroom: { tasksWeek: vi.fn(tasksWeek), taskTimeline: vi.fn(taskTimeline) } as unknown as WorkroomApi,
      today,
    },
  });
}

describe("the Tasks page", () => {
  it("ignores an answer for a week no longer shown, and stops three weeks back", async () => {
    const answers = new Map<string, (value: unknown) => void>();
    const tasksWeek = vi.fn((monday: string) => new Promise<unknown>((resolve) => answers.set(monday, resolve)));
    tasks(tasksWeek);
    const earlier = screen.getByRole("button", { name: "Earlier week" }) as HTMLButtonElement;
    expect((screen.getByRole("button", { name: "Later week" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(earlier);
    await act(async () => answers.get("2026-03-09")!(weekAnswer("This week's")));
    expect(screen.queryByText("This week's")).toBeNull();
    expect(screen.getByText("Last week")).toBeTruthy();
    await act(async () => answers.get("2026-03-02")!(weekAnswer("Last week's")));
    expect(screen.getByText("Last week's")).toBeTruthy();
    fireEvent.click(earlier);
    fireEvent.click(earlier);
    expect(earlier.disabled).toBe(true);
    fireEvent.click(earlier);
    expect(tasksWeek.mock.calls.map(([monday]) => monday)).toEqual([
      "2026-03-09",
      "2026-03-02",
      "2026-02-23",
      "2026-02-16",
    ]);
  });

  it("loads a task's story once, and offers Try again when the week fails", async () => {
    let fail = true;
    const timeline = vi.fn(async () => [{ kind: "done", at: new Date(2026, 2, 10, 9, 5).toISOString() }]);
    tasks(async () => {
      if (fail) throw new Error("offline");
      return weekAnswer("Ship the poster");
    }, timeline);
    await act(async () => {});
    expect(screen.getByRole("alert").textContent).toContain("Couldn’t load your tasks.");
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    await act(async () => {});
    expect(screen.getByText("Same day · 1h 5m at your desk")).toBeTruthy();
    const row = screen.getByRole("button", { name: /Ship the poster/ });
    fireEvent.click(row);
    await act(async () => {});
    expect(screen.getByText("Done Tue 10, 9:05a")).toBeTruthy();
    fireEvent.click(row);
    fireEvent.click(row);
    await act(async () => {});
    expect(timeline).toHaveBeenCalledOnce();
  });
});
