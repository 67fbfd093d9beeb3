import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { PollScheduler } from "../../../shared/pollScheduler";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../../shared/snapshot";
import { renderScreen } from "../../../testing/renderScreen";
import type { AppServices } from "../../root/appServices";
import { HistoryScreen } from "./HistoryScreen";

afterEach(cleanup);

const NOW = new Date(2026, 2, 12, 15, 0).getTime();

const snapshot = (roomId: string | null): ViewSnapshot => ({
  ...DEFAULT_SNAPSHOT,
  auth: "signed_in",
  me: { userId: "u-1", name: "Dana", avatarId: 4, look: null },
  room: roomId ? { id: roomId, name: "Greenhouse", seatCount: 5, theme: "greenhouse" } : null,
  mySeat: "seated",
  myVisitJoinedAt: new Date(NOW - 25 * 60_000).toISOString(),
});

function open(roomId: string | null, { personHistory = vi.fn(async () => [{ day: "2026-03-11" }]) } = {}) {
  const roomHistory = vi.fn(async () => [
    {
      visit_id: "v1",
      user_id: "maya",
      name: "Maya",
      is_member: true,
      joined_at: new Date(NOW - 3_600_000).toISOString(),
      left_at: null,
      here_seconds: 3600,
    },
  ]);
  const onAddRoom = vi.fn();
  const view = renderScreen(<HistoryScreen now={() => NOW} onAddRoom={onAddRoom} />, {
    snapshot: snapshot(roomId),
    services: {
      workroom: { roomHistory } as unknown as AppServices["workroom"],
      backend: { personHistory } as unknown as AppServices["backend"],
      scheduler: new PollScheduler(),
    },
  });
  return { view, roomHistory, personHistory, onAddRoom };
}

const settle = () => act(async () => void (await new Promise((done) => setTimeout(done, 0))));
const tile = (caption: string) => screen.getByText(caption).previousElementSibling?.textContent;

describe("the history page", () => {
  it("asks for a room without one, and offers to add one", () => {
    const { onAddRoom, roomHistory } = open(null);
    expect(screen.getByText("Join or start a room to see its history.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "+ Add a room" }));
    expect(onAddRoom).toHaveBeenCalled();
    expect(roomHistory).not.toHaveBeenCalled();
  });

  it("shows the day, the week and who is here, and reads again when the room changes", async () => {
    const { view, roomHistory } = open("r-1");
    expect(screen.getByRole("status", { name: "Loading history…" })).toBeTruthy();
    await settle();
    expect(tile("at your desk today")).toBe("25 min");
    // Seated now, and yesterday too.
    expect(tile("days in a row")).toBe("2");
    const recent = screen.getByRole("group", { name: "Recently here" });
    expect(within(recent).getByText("Here")).toBeTruthy();
    expect(within(recent).getByText("2:00 – now")).toBeTruthy();
    expect(roomHistory).toHaveBeenCalledTimes(1);
    view.publish(snapshot("r-2"));
    await settle();
    expect(roomHistory).toHaveBeenCalledTimes(2);
  });

  it("keeps the rest when the visit days fail: the streak reads — and offers Try again", async () => {
    const personHistory = vi
      .fn()
      .mockRejectedValueOnce(new Error("offline"))
      .mockResolvedValue([{ day: "2026-03-11" }]);
    open("r-1", { personHistory });
    await settle();
    expect(tile("days in a row")).toBe("—");
    expect(screen.getByRole("alert").textContent).toBe("Could not load your days. Try again");
    expect(screen.getByRole("group", { name: "This week" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    await settle();
    expect(tile("days in a row")).toBe("2");
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
