import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { BackendError } from "../../../../shared/backendErrors";
import { onPageEvent, raisePageEvent } from "../../../../shared/pageEvents";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../../../shared/snapshot";
import { TodayStore } from "../../../../shared/today/todayStore";
import { makeBuddy, makeRoomInvite } from "../../../../testing/factories";
import { renderScreen } from "../../../../testing/renderScreen";
import type { AppServices } from "../../../root/appServices";
import { FocusControls } from "./FocusControls";
import { InvitationsCard } from "./Invitations";
import { RoomActionsMenu } from "./RoomActions";
import { SitDown } from "./SitDown";
import { StageBanners } from "./StageBanners";
import { StandConfirmDialog } from "./StandConfirm";
import { decorateMode } from "../../decorate/decorateMode";

const ROOM = { id: "r1", name: "Greenhouse", seatCount: 2, theme: "greenhouse" };
const ME = makeBuddy({ userId: "me", name: "Dana", isMe: true });

function snap(patch: Partial<ViewSnapshot> = {}): ViewSnapshot {
  return {
    ...DEFAULT_SNAPSHOT,
    auth: "signed_in",
    me: { userId: "me", name: "Dana", avatarId: 1, look: null },
    room: ROOM,
    rooms: [
      {
        id: "r1",
        name: "Greenhouse",
        theme: "greenhouse",
        here: 1,
        members: 3,
        active: true,
        startedByMe: false,
        unread: 0,
        chatMuted: false,
      },
    ],
    mySeat: "out",
    ...patch,
  } as ViewSnapshot;
}

/** Radix menus open from the keyboard in jsdom. */
async function openMenu(name: string) {
  const trigger = screen.getByRole("button", { name });
  await act(async () => {
    fireEvent.keyDown(trigger, { key: "Enter" });
  });
}

async function choose(role: "menuitem" | "menuitemcheckbox", name: string) {
  await act(async () => {
    fireEvent.click(screen.getByRole(role, { name }));
  });
}

afterEach(() => {
  cleanup();
  localStorage.clear();
});

function todayWith(text: string | null): TodayStore {
  const store = new TodayStore({ loadClient: () => new Promise(() => {}) });
  if (text) void store.add(text);
  return store;
}

describe("sit down", () => {
  const frame = { current: null };
  const services = (today = todayWith("Logo")) =>
    ({ today, threads: { listStuckThreads: async () => [] } }) as unknown as Partial<AppServices>;

  it("a full room opens with the pill; the open request brings the card back and closing gives the pill", async () => {
    const full = snap({ buddies: [makeBuddy({ userId: "a" }), makeBuddy({ userId: "b" })] });
    renderScreen(<SitDown frame={frame} />, { snapshot: full, services: services() });
    const pill = screen.getByRole("button", { name: "Sit down in Greenhouse" });
    expect(pill.textContent).toBe("Sit down");
    act(() => raisePageEvent("qm:sit-card-open"));
    await screen.findByRole("dialog", { name: "Update your list" });
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    screen.getByRole("button", { name: "Sit down in Greenhouse" });
  });

  it("a taken desk asks to sit again, and the snapshot's error shows", () => {
    renderScreen(<SitDown frame={frame} />, {
      snapshot: snap({ deskTaken: true, error: "boom" }),
      services: services(),
    });
    const card = screen.getByRole("dialog", { name: "Your desk was taken. Sit down again?" });
    within(card).getByText("Something went wrong. Try again.");
  });

  it("from the stuck banner: sits, sets the status once seated, then opens that person's stuck chat", async () => {
    const leo = makeBuddy({ userId: "leo", name: "Leo", status: "needs_hand" });
    const opened = vi.fn();
    const stop = onPageEvent("qm:open-person", opened);
    const view = renderScreen(<SitDown frame={frame} />, {
      snapshot: snap({ buddies: [leo] }),
      services: services(),
    });
    fireEvent.click(await screen.findByRole("button", { name: "Leo is stuck · Sit down to help" }));
    expect(view.sent()).toEqual([{ type: "sit_down" }]);
    view.publish(snap({ buddies: [leo, ME], busy: true }));
    expect(opened).not.toHaveBeenCalled();
    view.publish(snap({ buddies: [leo, ME], mySeat: "seated", needsCheckIn: true }));
    expect(view.sent()).toEqual([{ type: "sit_down" }, { type: "check_in", workingOn: "Logo" }]);
    expect(opened).toHaveBeenCalledWith({ userId: "leo", view: "stuck" });
    stop();
  });

  it("a failed sit-down forgets its status: a later seat sets nothing", async () => {
    const view = renderScreen(<SitDown frame={frame} />, { snapshot: snap(), services: services() });
    fireEvent.click(screen.getByRole("button", { name: "Sit down" }));
    view.publish(snap({ busy: true }));
    view.publish(snap({ error: "Something went wrong. Try again." }));
    view.publish(snap({ mySeat: "seated" }));
    expect(view.sent()).toEqual([{ type: "sit_down" }]);
  });
});

describe("join banner", () => {
  const starterRooms = snap().rooms!.map((r) => ({ ...r, startedByMe: true }));
  it("shows the count, hides on ×, and shows again for a newer request", async () => {
    const requests = [{ createdAt: "2026-01-01T10:00:00Z" }, { createdAt: "2026-01-01T11:00:00Z" }];
    const listJoinRequests = vi.fn(async () => requests);
    renderScreen(<StageBanners />, {
      snapshot: snap({ rooms: starterRooms, connection: "SUBSCRIBED" }),
      services: { backend: { listJoinRequests } as unknown as AppServices["backend"] },
    });
    await screen.findByText("2 want to join");
    fireEvent.click(screen.getByRole("button", { name: "Hide" }));
    expect(screen.queryByText("2 want to join")).toBeNull();
    expect(localStorage.getItem("rarederuza.joinBannerDismissed.r1")).toBe("2026-01-01T11:00:00Z");
    requests.push({ createdAt: "2026-01-01T12:00:00Z" });
    act(() => raisePageEvent("rarederuza:room-settings-closed"));
    await screen.findByText("3 want to join");
    expect(listJoinRequests).toHaveBeenCalledTimes(2);
  });

  it("asks nothing of a member", () => {
    const listJoinRequests = vi.fn(async () => []);
    renderScreen(<StageBanners />, {
      snapshot: snap(),
      services: { backend: { listJoinRequests } as unknown as AppServices["backend"] },
    });
    expect(listJoinRequests).not.toHaveBeenCalled();
  });
});

describe("room actions", () => {
  const services = (counts: Record<string, number> = {}) =>
    ({
      backend: { myJoinRequestCounts: async () => counts, canDecorate: async () => true },
      invites: { enabled: () => true, checkEnabled: async () => true },
    }) as unknown as Partial<AppServices>;

  it("lists the entries in order and mutes; stand up asks first with Cancel focused", async () => {
    const seated = snap({
      mySeat: "seated",
      buddies: [ME, makeBuddy({ userId: "maya", name: "Maya" })],
      rooms: snap().rooms!.map((r) => ({ ...r, startedByMe: true })),
    });
    const view = renderScreen(
      <>
        <RoomActionsMenu />
        <StandConfirmDialog />
      </>,
      { snapshot: seated, services: services({ r1: 2 }) },
    );
    await openMenu("Room actions");
    screen.getByRole("button", { name: "Close menu" });
    await waitFor(() => screen.getByText("2 want to join"));
    const labels = screen.getAllByRole("menuitem").map((item) => item.textContent);
    expect(labels).toEqual([
      "Stand up · leave your desk",
      "Cowork now",
      "Plan a time",
      "Post a time",
      "Decorate room",
      "Room settings2 want to join",
      "Mute chat",
    ]);
    await choose("menuitem", "Mute chat");
    expect(view.sent()).toEqual([{ type: "set_chat_muted", muted: true }]);

    await openMenu("Room actions");
    await choose("menuitem", "Decorate room");
    expect(decorateMode.room()).toBe("r1");
    decorateMode.close();

    await openMenu("Room actions");
    await choose("menuitem", "Stand up · leave your desk");
    const dialog = await screen.findByRole("alertdialog", { name: "Stand up from your desk?" });
    within(dialog).getByText("Your desk frees up and you leave the room for now. You can sit down again any time.");
    await waitFor(() => expect(document.activeElement?.textContent).toBe("Cancel"));
    fireEvent.click(within(dialog).getByRole("button", { name: "Stand up" }));
    expect(view.sent().at(-1)).toEqual({ type: "stand_up" });
  });
});

describe("focus controls", () => {
  it("preselects the stored length, stores a new choice and starts it", async () => {
    localStorage.setItem("focus.lastLength", "50");
    const view = renderScreen(<FocusControls toast={() => {}} />, {
      snapshot: snap({ mySeat: "seated", features: { focus: true, play: true } }),
    });
    await openMenu("Focus");
    expect(screen.getByRole("menuitemcheckbox", { name: "50 min" }).getAttribute("aria-checked")).toBe("true");
    await choose("menuitemcheckbox", "No timer");
    expect(localStorage.getItem("focus.lastLength")).toBe("0");
    expect(view.sent()).toEqual([{ type: "start_focus", length: 0 }]);
  });

  it("toasts a newly joined session and names its host", () => {
    const toast = vi.fn();
    const now = Date.now();
    const until = new Date(now + 20 * 60_000).toISOString();
    const maya = { started: new Date(now - 60_000).toISOString(), until };
    const base = {
      mySeat: "seated" as const,
      features: { focus: true, play: true },
      buddies: [makeBuddy({ userId: "maya", name: "Maya" })],
    };
    const view = renderScreen(<FocusControls toast={toast} />, { snapshot: snap({ ...base, focusing: { maya } }) });
    const mine = { started: new Date(now).toISOString(), until };
    view.publish(snap({ ...base, focusing: { maya, me: mine }, myFocus: mine }));
    expect(toast).toHaveBeenCalledWith("You joined Maya's focus · 20 min left", 4000);
    screen.getByRole("group", { name: "With Maya, 20m left. End focus" });
  });
});

describe("invitations card", () => {
  const invite = makeRoomInvite({ inviteId: "i1", roomId: "r2" });

  it("joins and switches rooms", async () => {
    const backend = { myRoomInvites: vi.fn(async () => [invite]), respondRoomInvite: vi.fn(async () => "r2") };
    const view = renderScreen(<InvitationsCard />, {
      services: { backend: backend as unknown as AppServices["backend"] },
    });
    const row = await screen.findByTitle("Sam invited you to Night Owls · 1 person");
    fireEvent.click(within(row).getByRole("button", { name: "Join" }));
    await waitFor(() => expect(view.sent()).toEqual([{ type: "switch_room", roomId: "r2" }]));
    expect(backend.respondRoomInvite).toHaveBeenCalledWith("i1", true);
    expect(screen.queryByText("Night Owls")).toBeNull();
  });

  it("an expired invitation says so and the list reads again", async () => {
    const backend = {
      myRoomInvites: vi.fn().mockResolvedValueOnce([invite]).mockResolvedValue([]),
      respondRoomInvite: vi.fn(async () => Promise.reject(new BackendError("invite_expired", "x"))),
    };
    renderScreen(<InvitationsCard />, { services: { backend: backend as unknown as AppServices["backend"] } });
    fireEvent.click(await screen.findByRole("button", { name: "Join" }));
    await screen.findByRole("alert");
    expect(screen.getByRole("alert").textContent).toBe("That invite is no longer open.");
    expect(backend.myRoomInvites).toHaveBeenCalledTimes(2);
  });
});
