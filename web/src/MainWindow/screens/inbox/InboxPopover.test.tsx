import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeFacade } from "../../../testing/fakeFacade";
import { note } from "../../../testing/inboxFixtures";
import { renderScreen } from "../../../testing/renderScreen";
import { InboxPopover, type InboxPopoverProps } from "./InboxPopover";

afterEach(cleanup);

const flush = () => act(async () => {});

function open(props: Partial<InboxPopoverProps> = {}) {
  const fake = fakeFacade();
  const callbacks = {
    onClose: vi.fn(),
    onChanged: vi.fn(),
    onCount: vi.fn(),
    onOpen: vi.fn(),
    onOpenSchedule: vi.fn(),
    onSit: vi.fn(),
    onSettings: vi.fn(),
  };
  const view = renderScreen(<InboxPopover version={0} anchor={{ top: 40, right: 200 }} {...callbacks} {...props} />, {
    services: { backend: fake.facade, invites: {} as never },
  });
  return { fake, view, ...callbacks };
}

describe("the inbox pop-over", () => {
  it.each([
    ["a full page reads the summary again instead of counting", 30, null],
    ["a short page sets the count from its unread rows", 12, 12],
  ])("%s", async (_, rows, count) => {
    const { fake, onCount, onChanged } = open();
    await act(async () => fake.next("getNotifications").resolve(Array.from({ length: rows }, () => note("mention"))));
    if (count === null) {
      expect(onCount).not.toHaveBeenCalled();
      expect(onChanged).toHaveBeenCalled();
    } else {
      expect(onCount).toHaveBeenCalledWith(count);
    }
  });

  it("shows the answer to a request at once, and reloads when the answer fails", async () => {
    const { fake } = open();
    await act(async () => fake.next("getNotifications").resolve([note("quillmoor_request")]));
    fireEvent.click(screen.getByRole("button", { name: "Accept" }));
    expect(screen.getByText("Rarederuza now")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Accept" })).toBeNull();
    expect(fake.next("respondQuillmoorRequest").args).toEqual(["req-1", true]);
    expect(fake.count("getNotifications")).toBe(1);
    await act(async () => fake.next("respondQuillmoorRequest").reject(new Error("down")));
    expect(fake.count("getNotifications")).toBe(2);
  });

  it("marks a row read in place before the backend answers, and reloads the list when it refuses", async () => {
    const { fake, onOpen, onClose } = open();
    await act(async () => fake.next("getNotifications").resolve([note("mention"), note("quillmoor_sat")]));
    expect(document.querySelectorAll(".is-unread")).toHaveLength(2);
    fireEvent.click(screen.getByRole("button", { name: "Reply" }));
    expect(document.querySelectorAll(".is-unread")).toHaveLength(1);
    expect(onClose).toHaveBeenCalled();
    expect(onOpen).toHaveBeenCalledWith({ kind: "room", roomId: "room-1" });
    await act(async () => fake.next("markNotificationsRead").reject(new Error("down")));
    expect(fake.count("getNotifications")).toBe(2);
  });

  it("opens the schedule for a moved time and for added hours, on the row's date", async () => {
    const { fake, onOpenSchedule, onSit } = open();
    await act(async () => fake.next("getNotifications").resolve([note("availability_request"), note("plan_open")]));
    fireEvent.click(screen.getByRole("button", { name: "Add hours" }));
    expect(onOpenSchedule).toHaveBeenCalledWith("room-1", "2025-03-06");
    fireEvent.click(screen.getByRole("button", { name: "Sit down" }));
    expect(onSit).toHaveBeenCalledWith("room-1");
    expect(fake.next("markNotificationsRead").args).toEqual([[expect.stringContaining("availability_request")]]);
  });

  it("offers a retry when the first load fails, and says so when there is nothing", async () => {
    const { fake } = open();
    await act(async () => fake.next("getNotifications").reject(new Error("down")));
    expect(screen.getByRole("alert").textContent).toContain("Could not load.");
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    await act(async () => fake.next("getNotifications").resolve([]));
    expect(screen.getByText("You're all caught up")).toBeTruthy();
    await flush();
  });
});
