import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT } from "../../../shared/snapshot";
import { renderScreen } from "../../../testing/renderScreen";
import type { BackendFacade } from "../../backend/backendFacade";
import { makeDirectoryRoom } from "../../../testing/factories";
import type { DirectoryRoom } from "../../backend/peopleRecords";
import { ExplorePage } from "./ExplorePage";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const room = makeDirectoryRoom;

function page(backend: Partial<Record<keyof BackendFacade, unknown>>) {
  const onJoined = vi.fn();
  const onSitStatus = vi.fn();
  const all = { getRoomWhoInside: async () => [], listUpcomingSessions: async () => [], ...backend };
  renderScreen(<ExplorePage tab="rooms" onTab={() => {}} onJoined={onJoined} onSitStatus={onSitStatus} />, {
    snapshot: DEFAULT_SNAPSHOT,
    services: { backend: all as unknown as BackendFacade },
  });
  return { onJoined, onSitStatus };
}

describe("the explore page", () => {
  it("applies a search 300 ms after the last key, and a blank one asks for everything", async () => {
    vi.useFakeTimers();
    const list = vi.fn(async () => [] as DirectoryRoom[]);
    page({ listPublicRooms: list });
    await act(async () => vi.advanceTimersByTimeAsync(0));
    expect(list).toHaveBeenLastCalledWith("");
    fireEvent.change(screen.getByLabelText("Search rooms"), { target: { value: "wri" } });
    await act(async () => vi.advanceTimersByTimeAsync(200));
    fireEvent.change(screen.getByLabelText("Search rooms"), { target: { value: " writ " } });
    await act(async () => vi.advanceTimersByTimeAsync(299));
    expect(list).toHaveBeenCalledTimes(1);
    await act(async () => vi.advanceTimersByTimeAsync(1));
    expect(list).toHaveBeenLastCalledWith("writ");
    expect(screen.getByText("No public rooms match “writ”.")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Search rooms"), { target: { value: "   " } });
    await act(async () => vi.advanceTimersByTimeAsync(300));
    expect(list).toHaveBeenLastCalledWith("");
    expect(screen.getByText("No public rooms yet")).toBeTruthy();
  });

  it("asks to join with the note, then offers to take the request back", async () => {
    const join = vi.fn(async () => "requested" as const);
    const cancel = vi.fn(async () => {});
    page({
      listPublicRooms: async () => [room("Founders", { approveRequests: true, here: 1 })],
      joinPublicRoom: join,
      cancelJoinRequest: cancel,
    });
    fireEvent.click(await screen.findByRole("button", { description: "Founders, 1 here" }));
    const sheet = screen.getByRole("dialog", { name: "Founders" });
    fireEvent.change(within(sheet).getByLabelText("Note"), { target: { value: "  Building a shop  " } });
    await act(async () => fireEvent.click(within(sheet).getByRole("button", { name: "Ask to join" })));
    expect(join).toHaveBeenCalledWith("Founders", "Building a shop");
    expect(within(sheet).getByText("Requested, waiting for a reply")).toBeTruthy();
    await act(async () => fireEvent.click(within(sheet).getByRole("button", { name: "Cancel request" })));
    expect(cancel).toHaveBeenCalledWith("Founders");
    expect(within(sheet).getByRole("button", { name: "Ask to join" })).toBeTruthy();
  });

  it("sits down at a drop-in room only with a status, and keeps a failure to that room", async () => {
    const sit = vi
      .fn()
      .mockRejectedValueOnce(new Error("The room is full right now."))
      .mockResolvedValueOnce("table-2");
    const { onJoined, onSitStatus } = page({
      listPublicRooms: async () => [room("Writing", { houseTopic: "writing", here: 2, desksOpen: 0 })],
      sitInTopic: sit,
    });
    fireEvent.click(await screen.findByRole("button", { description: "Writing, 2 here" }));
    const sheet = screen.getByRole("dialog", { name: "Writing" });
    const sitDown = within(sheet).getByRole("button", { name: "Sit down" }) as HTMLButtonElement;
    expect([sitDown.disabled, sitDown.title]).toEqual([true, "Write what you are working on first"]);
    fireEvent.change(within(sheet).getByLabelText("What are you working on?"), { target: { value: " Chapter two " } });
    await act(async () => fireEvent.click(sitDown));
    expect(within(sheet).getByRole("alert").textContent).toBe("The room is full right now.");
    await act(async () => fireEvent.click(sitDown));
    expect(sit).toHaveBeenLastCalledWith("writing");
    expect(onJoined).toHaveBeenCalledWith("table-2");
    expect(onSitStatus).toHaveBeenCalledWith({ text: "Chapter two", pose: "working" });
  });
});
