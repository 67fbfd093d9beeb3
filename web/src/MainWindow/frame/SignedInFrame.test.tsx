import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { MAIN_WINDOW_ROOM_EVENT, resetMainRoomForTests } from "../../shared/mainWindowRoom";
import { DEFAULT_SNAPSHOT, type RoomSummary, type ViewSnapshot } from "../../shared/snapshot";
import { onPageEvent } from "../../shared/pageEvents";
import { installShell, removeShell, settle } from "../../testing/fakeShell";
import { renderScreen } from "../../testing/renderScreen";
import type { FrameLink } from "../MainWindow";
import type { AppServices } from "../root/appServices";
import type { LinkDialogProps } from "./frameControls";
import { NOTICE_MS } from "./NoticeBanner";
import { DIALOG_SLOTS, type DialogSlots } from "./pageTable";
import { ROOM_LINK_WAIT_MS, SignedInFrame } from "./SignedInFrame";
import { resetToastForTests, showToast, TOAST_MS } from "./toast";
import { fakeFacade } from "../../testing/fakeFacade";
import { PollScheduler } from "../../shared/pollScheduler";
import { TodayStore } from "../../shared/today/todayStore";
import { builtInCatalogue } from "../decor/builtInCatalogue";
import { DecorCatalogueSource } from "../decor/catalogueSource";

const summary = (id: string, name: string, patch: Partial<RoomSummary> = {}): RoomSummary => ({
  id,
  name,
  theme: "greenhouse",
  here: 0,
  members: 3,
  active: false,
  startedByMe: false,
  unread: 0,
  chatMuted: false,
  ...patch,
});

const ROOMS = [summary("r-1", "Greenhouse", { active: true, here: 3 }), summary("r-2", "Night owls", { here: 1 })];

function signedIn(patch: Partial<ViewSnapshot> = {}): ViewSnapshot {
  return {
    ...DEFAULT_SNAPSHOT,
    auth: "signed_in",
    me: { userId: "u-1", name: "Dana", avatarId: 1, look: null },
    room: { id: "r-1", name: "Greenhouse", seatCount: 10, theme: "greenhouse" },
    rooms: ROOMS,
    hereCount: 3,
    ...patch,
  };
}

const services = (): Partial<AppServices> => ({
  // A list that never loads: the room page's sit card and side column read it.
  today: new TodayStore({ loadClient: () => new Promise(() => {}) }),
  threads: {
    listStuckThreads: async () => [],
    getDiscussions: async () => [],
  } as unknown as AppServices["threads"],
  // The room place draws the room's scene with its decor.
  backend: fakeFacade().facade,
  decorCatalogue: new DecorCatalogueSource(async () => builtInCatalogue()),
  // The scene's schedule line, the heat map under the stage and the rail's
  // notifications count poll through it.
  scheduler: new PollScheduler(),
  // The settings page's gems block and chat-review switch.
  makers: {
    gems: { balance: () => new Promise(() => {}), products: () => new Promise(() => {}) },
  } as unknown as AppServices["makers"],
  legal: { status: () => new Promise(() => {}) } as unknown as AppServices["legal"],
  // The room page's invite menu asks whether friend invites are on.
  invites: {
    enabled: () => false,
    checkEnabled: async () => false,
    onEnabledChange: () => () => {},
  } as unknown as AppServices["invites"],
  // The room page's side cards: visits for the streak, ideas, and the referral.
  workroom: {
    roomHistory: async () => [],
    featureRequests: async () => [],
    myIdeaUpdates: async () => [],
    // The settings page's profile panel.
    myProfile: () => new Promise(() => {}),
    workroomProfile: () => new Promise(() => {}),
  } as unknown as AppServices["workroom"],
  rpc: () => new Promise(() => {}),
});

function renderFrame(
  options: { snapshot?: ViewSnapshot; link?: FrameLink | null; dialogs?: Partial<DialogSlots> } = {},
) {
  const onLinkDone = vi.fn();
  const props = (link: FrameLink | null) => ({
    pendingLink: link,
    onLinkDone,
    analyticsSharing: false,
    setAnalyticsSharing: () => {},
    dialogs: { ...DIALOG_SLOTS, ...options.dialogs },
  });
  const view = renderScreen(<SignedInFrame {...props(options.link ?? null)} />, {
    snapshot: options.snapshot ?? signedIn(),
    services: services(),
  });
  return {
    ...view,
    // The room page reports whether its chat shows; these tests look at what the frame sends.
    sent: () => view.sent().filter((command) => command.type !== "chat_view"),
    onLinkDone,
    setLink: (link: FrameLink | null) => view.rerender(<SignedInFrame {...props(link)} />),
  };
}

// The room place is a lazy chunk with the whole room page behind it:
// compiled once here, on real timers, rather than inside the first test's time.
beforeAll(async () => {
  await import("./RoomPlace");
}, 30_000);

beforeEach(() => {
  vi.useFakeTimers();
  resetToastForTests();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  removeShell();
  resetMainRoomForTests();
});

const rail = () => within(screen.getByRole("navigation", { name: "Rarederuza" }));

/** Right-clicks the room's row and returns the menu it opens. */
function roomMenu(name: string): HTMLElement {
  const row = rail().getByRole("button", { name: new RegExp(`^${name}`) });
  fireEvent.contextMenu(row, { clientX: 40, clientY: 300 });
  return screen.getByRole("menu", { name: `${name} room menu` });
}

describe("signed-in frame", () => {
  it("shows every place by the rail, each a built page in a region named by its title", async () => {
    // At a desk, so the room page's desk toolbar holds the status bar.
    renderFrame({ snapshot: signedIn({ mySeat: "seated", holdsDesk: true }) });
    await act(async () => void (await vi.dynamicImportSettled()));
    expect(screen.getByRole("region", { name: "Home" }).textContent).not.toBe("Home");
    fireEvent.click(rail().getByRole("button", { name: "Settings" }));
    expect(rail().getByRole("button", { name: "Settings" }).getAttribute("aria-current")).toBe("page");
    await act(async () => void (await vi.dynamicImportSettled()));
    // Built: its sections, not only the bare title.
    const settings = within(screen.getByRole("region", { name: "Settings" }));
    expect(settings.getByRole("heading", { level: 2, name: "Notifications" })).toBeTruthy();
    // A built page loads in its place rather than showing its bare title.
    fireEvent.click(rail().getByRole("button", { name: "Tasks" }));
    expect(screen.getByRole("region", { name: "Tasks" }).textContent).not.toBe("Tasks");
    fireEvent.click(rail().getByRole("button", { name: "Gems" }));
    expect(screen.getByRole("region", { name: "Gems" })).toBeTruthy();
    fireEvent.click(rail().getByRole("button", { name: /Greenhouse/ }));
    await act(async () => void (await vi.dynamicImportSettled()));
    const room = screen.getByRole("region", { name: "Room" });
    expect(within(room).getByRole("heading", { level: 1, name: "Greenhouse" })).toBeTruthy();
    expect(within(room).getByRole("button", { name: /Your status/ })).toBeTruthy();
    // The first visit of every place loads its code here, the room's side column with it; a busy machine takes a while.
  }, 30_000);

  it("opens the plan composer from the room's actions, with the usual hours in the room tab", async () => {
    renderFrame();
    fireEvent.click(rail().getByRole("button", { name: /Greenhouse/ }));
    await act(async () => void (await vi.dynamicImportSettled()));
    const room = screen.getByRole("region", { name: "Room" });
    // The tabs choose on press, as their kit control does.
    fireEvent.mouseDown(within(room).getByRole("tab", { name: "Room" }));
    expect(within(room).getByRole("group", { name: "When people are here" })).toBeTruthy();
    expect(screen.queryByRole("dialog", { name: "I'll be here" })).toBeNull();
    await act(async () => {
      fireEvent.keyDown(within(room).getByRole("button", { name: "Room actions" }), { key: "Enter" });
    });
    await act(async () => {
      fireEvent.click(screen.getByRole("menuitem", { name: "Post a time" }));
    });
    const composer = screen.getByRole("dialog", { name: "I'll be here" });
    // Opened from a room, the composer is for that room.
    const roomField = within(composer).getByLabelText("Room", { exact: true }) as HTMLSelectElement;
    expect(roomField.selectedOptions[0]?.textContent).toBe("Greenhouse");
  }, 30_000);

  it("lists the current room first and switches to another from the rail", () => {
    const view = renderFrame({ snapshot: signedIn({ room: { ...signedIn().room!, id: "r-2", name: "Night owls" } }) });
    const rows = within(rail().getByRole("list", { name: "YOUR ROOMS" }))
      .getAllByRole("listitem")
      .map((row) => row.querySelector(".frame-room-name")?.textContent);
    expect(rows).toEqual(["Night owls", "Greenhouse"]);
    fireEvent.click(rail().getByRole("button", { name: /Greenhouse/ }));
    expect(view.sent()).toEqual([{ type: "switch_room", roomId: "r-1" }]);
  });

  it("opens the open room's page without a switch, marks it current there only, and opens the schedule with its switcher", () => {
    const view = renderFrame();
    const opened = vi.fn();
    const stop = onPageEvent("rarederuza:open-schedule", opened);
    const greenhouse = () => rail().getByRole("button", { name: /^Greenhouse/ });
    expect(greenhouse().getAttribute("aria-current")).toBeNull();
    expect(rail().getByRole("button", { name: /^Home/ }).getAttribute("aria-current")).toBe("page");
    fireEvent.click(greenhouse());
    expect(view.sent()).toEqual([]);
    expect(greenhouse().getAttribute("aria-current")).toBe("page");
    expect(greenhouse().closest(".frame-room")!.classList.contains("is-active")).toBe(true);
    expect(rail().getByRole("button", { name: /^Home/ }).getAttribute("aria-current")).toBeNull();
    fireEvent.click(rail().getByRole("button", { name: "Your profile: Dana" }));
    expect(document.querySelector(".frame-page")!.getAttribute("aria-label")).toBe("Profile");

    // The schedule opens over the page as a sheet.
    const schedule = rail().getByRole("button", { name: "Schedule" });
    fireEvent.click(schedule);
    expect(opened).toHaveBeenCalledWith({ switcher: true });
    expect(schedule.getAttribute("aria-current")).toBeNull();
    stop();
  });

  it("mutes another room by switching there first, then sending the mute once it shows", () => {
    const view = renderFrame();
    const menu = roomMenu("Night owls");
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Mute chat" }));
    expect(view.sent()).toEqual([{ type: "switch_room", roomId: "r-2" }]);
    view.publish(signedIn({ room: { id: "r-2", name: "Night owls", seatCount: 8, theme: "greenhouse" } }));
    expect(view.sent()).toEqual([
      { type: "switch_room", roomId: "r-2" },
      { type: "set_chat_muted", muted: true },
    ]);
  });

  it("asks before leaving a room", () => {
    const view = renderFrame();
    const menu = roomMenu("Greenhouse");
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Leave room" }));
    expect(screen.queryByRole("menu")).toBeNull();
    const dialog = screen.getByRole("dialog", { name: "Leave Greenhouse?" });
    expect(view.sent()).toEqual([]);
    fireEvent.click(within(dialog).getByRole("button", { name: "Leave room" }));
    expect(view.sent()).toEqual([{ type: "leave_crew", roomId: "r-1" }]);
  });

  it("shows the snapshot's notice for six seconds, and dismisses it sooner on ×", () => {
    const view = renderFrame({ snapshot: signedIn({ notice: "Welcome back. We kept your existing profile." }) });
    expect(screen.getByText("Welcome back. We kept your existing profile.")).toBeTruthy();
    act(() => void vi.advanceTimersByTime(NOTICE_MS - 1));
    expect(screen.queryByText("Welcome back. We kept your existing profile.")).toBeTruthy();
    act(() => void vi.advanceTimersByTime(1));
    expect(screen.queryByText("Welcome back. We kept your existing profile.")).toBeNull();

    view.publish(signedIn({ notice: "Another notice" }));
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(screen.queryByText("Another notice")).toBeNull();
  });

  it("shows one toast for two seconds, a new one restarting the time", () => {
    renderFrame();
    act(() => showToast("First"));
    act(() => void vi.advanceTimersByTime(TOAST_MS - 500));
    act(() => showToast("Second"));
    expect(screen.queryByText("First")).toBeNull();
    act(() => void vi.advanceTimersByTime(TOAST_MS - 1));
    const toast = screen.getByText("Second").closest(".frame-toast")!;
    expect(toast.hasAttribute("data-leaving")).toBe(false);
    act(() => void vi.advanceTimersByTime(1));
    // It fades in place rather than vanishing.
    expect(screen.getByText("Second").closest(".frame-toast")!.hasAttribute("data-leaving")).toBe(true);
  });

  describe("links", () => {
    it.each([
      ["the user's room switches to it", "r-2", [{ type: "switch_room", roomId: "r-2" }], null],
      ["another room is refused", "r-9", [], "You're not in that room."],
    ])("a room link for %s, and is done either way", (_case, roomId, sent, toast) => {
      const view = renderFrame({ link: { kind: "room", roomId } });
      expect(view.sent()).toEqual(sent);
      expect(view.onLinkDone).toHaveBeenCalledTimes(1);
      if (toast) expect(screen.getByRole("status").textContent).toContain(toast);
    });

    it("holds a room link until the rooms are known, and gives up waiting after a while", () => {
      const view = renderFrame({
        snapshot: signedIn({ rooms: [], room: null }),
        link: { kind: "room", roomId: "r-2" },
      });
      expect(view.onLinkDone).not.toHaveBeenCalled();
      view.publish(signedIn());
      expect(view.sent()).toEqual([{ type: "switch_room", roomId: "r-2" }]);
      expect(view.onLinkDone).toHaveBeenCalledTimes(1);

      const late = renderFrame({
        snapshot: signedIn({ rooms: [], room: null }),
        link: { kind: "room", roomId: "r-2" },
      });
      act(() => void vi.advanceTimersByTime(ROOM_LINK_WAIT_MS));
      expect(late.onLinkDone).toHaveBeenCalledTimes(1);
    });

    it("marks an invite done at once while there is no link dialog", () => {
      const view = renderFrame({ link: { kind: "invite", token: "t" }, dialogs: { links: null } });
      expect(view.onLinkDone).toHaveBeenCalledTimes(1);
    });

    it("hands an invite to the link dialog, which says when it is done", () => {
      let finish: (() => void) | null = null;
      function LinkDialog({ link, onDone }: LinkDialogProps) {
        finish = onDone;
        return <p>Answering {link.kind}</p>;
      }
      const view = renderFrame({ link: { kind: "friend", token: "t" }, dialogs: { links: LinkDialog } });
      expect(screen.getByText("Answering friend")).toBeTruthy();
      expect(view.onLinkDone).not.toHaveBeenCalled();
      act(() => finish!());
      expect(view.onLinkDone).toHaveBeenCalledTimes(1);
    });
  });

  it("tells the overlay when the current room's page shows, and that it no longer does on leaving", async () => {
    const shell = installShell("main");
    const view = renderFrame();
    const published = () =>
      shell.emitted.filter((e) => e.event === MAIN_WINDOW_ROOM_EVENT).map((e) => e.payload as { showsRoom: boolean });
    await act(settle);
    expect(published().at(-1)).toMatchObject({ roomId: "r-1", showsRoom: false });
    fireEvent.click(rail().getByRole("button", { name: /Greenhouse/ }));
    expect(published().at(-1)).toMatchObject({ roomId: "r-1", showsRoom: true });
    fireEvent.click(rail().getByRole("button", { name: "Home" }));
    expect(published().at(-1)).toMatchObject({ showsRoom: false });
    fireEvent.click(rail().getByRole("button", { name: /Greenhouse/ }));
    const count = published().length;
    view.unmount();
    expect(published().slice(count)).toEqual([expect.objectContaining({ showsRoom: false })]);
  });
});

describe("keyboard shortcuts and the quick switcher", () => {
  const key = (target: Element, k: string, mods: KeyboardEventInit = {}) =>
    fireEvent.keyDown(target, { key: k, ctrlKey: true, ...mods });
  const page = () => document.querySelector(".frame-page")!.getAttribute("data-page");

  it("Ctrl+K opens the switcher, even from a text box; typing and Enter run the row and close it", async () => {
    renderFrame();
    const box = document.createElement("textarea");
    document.body.append(box);
    key(box, "1");
    key(box, ",");
    expect(page()).toBe("home");
    key(box, "k");
    await act(async () => void (await vi.dynamicImportSettled()));
    const field = screen.getByRole("combobox", { name: "Command palette" });
    fireEvent.change(field, { target: { value: "set" } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(screen.queryByRole("dialog", { name: "Command palette" })).toBeNull();
    expect(page()).toBe("settings");
    box.remove();
  }, 30_000);

  it("pages and rooms by key, outside text fields; a checkbox does not hold the keys", () => {
    const view = renderFrame();
    const box = document.createElement("input");
    box.type = "checkbox";
    document.body.append(box);
    key(box, "2");
    expect(page()).toBe("explore");
    key(document.body, "4");
    expect(document.querySelector(".frame-page")!.getAttribute("aria-label")).toBe("History");
    key(document.body, "]");
    expect(view.sent()).toEqual([{ type: "switch_room", roomId: "r-2" }]);
    // Ctrl+H without Shift and Ctrl+Alt chords are nobody's.
    key(document.body, "1", { altKey: true });
    expect(page()).toBe("room");
    box.remove();
  });

  it("Ctrl+Shift+H with the hand raised lowers it; Ctrl+Shift+S standing with a status sits down", () => {
    const view = renderFrame({
      snapshot: signedIn({
        mySeat: "seated",
        myPose: "need_hand",
        myStatus: { workingOn: "x", stuckWith: "a query", celebrating: null },
      }),
    });
    key(document.body, "H", { shiftKey: true });
    key(document.body, "h");
    expect(view.sent()).toEqual([{ type: "lower_hand" }]);
    view.publish(signedIn({ mySeat: "out", myStatus: { workingOn: "Writing", stuckWith: null, celebrating: null } }));
    key(document.body, "S", { shiftKey: true });
    expect(view.sent()).toEqual([{ type: "lower_hand" }, { type: "sit_down" }]);
  });
});
