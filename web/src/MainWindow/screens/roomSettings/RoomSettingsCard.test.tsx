import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT } from "../../../shared/snapshot";
import { renderScreen } from "../../../testing/renderScreen";
import type { BackendFacade } from "../../backend/backendFacade";
import type { RoomInfo } from "../../backend/peopleRecords";
import type { WorkroomApi } from "../../backend/workroomApi";
import type { MakerServices } from "../../makers/makerServices";
import { BackendError } from "../../../shared/backendErrors";
import { raisePageEvent, onPageEvent } from "../../../shared/pageEvents";
import { RoomSettingsCard } from "./RoomSettingsCard";
import { RoomSettingsHost } from "./RoomSettingsHost";

afterEach(() => cleanup());

const ROOM = "room-1";
const SNAPSHOT = {
  ...DEFAULT_SNAPSHOT,
  auth: "signed_in" as const,
  me: { userId: "ana", name: "Ana", avatarId: 3, look: null },
};
const INFO = {
  id: ROOM,
  name: "Studio",
  intent: null,
  about: null,
  startedBy: "ana",
  startedByName: "Ana",
  hostDays: null,
  hostFrom: null,
  hostTo: null,
  hostTz: null,
  hostHereNow: false,
  memberCount: 2,
  hereCount: 1,
  stuckCount: 0,
  celebratingCount: 0,
  visibility: "public",
  house: false,
} as RoomInfo;
const member = (userId: string, name: string, seat: number) => ({
  userId,
  name,
  avatarId: 1,
  profession: null,
  workLine: null,
  timeZone: "UTC",
  links: [],
  isMe: userId === "ana",
  isTeam: false,
  seat,
  status: "seated",
  hiddenScope: null,
  pose: "working",
  workingOn: null,
  stuckWith: null,
  celebrating: null,
});

function deferred<T = void>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

function cardServices(backend: Partial<Record<keyof BackendFacade, unknown>>, startedBy: string) {
  const all = {
    readRoomSettings: async () => ({
      roomId: ROOM,
      name: "Studio",
      visibility: "public",
      approveRequests: false,
      about: "Late writers",
      pendingRequests: 0,
    }),
    listJoinRequests: async () => [],
    listRoomPeople: async () => [member("ana", "Ana", 0), member("ben", "Ben", 1)],
    readRoomLook: async () => ({ startedBy, theme: "tatami" }),
    getRoomInfo: async () => ({ ...INFO, startedBy }),
    setRoomVisibility: vi.fn(async () => {}),
    setRoomInfo: vi.fn(async () => {}),
    ...backend,
  };
  const services = {
    backend: all as unknown as BackendFacade,
    workroom: { roomHistory: async () => [] } as unknown as WorkroomApi,
    makers: { made: { listRoomPictures: async () => [] } } as unknown as MakerServices,
  };
  return { all, services };
}

function open(
  backend: Partial<Record<keyof BackendFacade, unknown>>,
  startedBy = "ana",
  initialTab: "room" | "requests" = "room",
) {
  const { all, services } = cardServices(backend, startedBy);
  const onClose = vi.fn();
  const view = renderScreen(
    <RoomSettingsCard roomId={ROOM} roomName="Studio" initialTab={initialTab} onClose={onClose} />,
    { snapshot: SNAPSHOT, services },
  );
  return { ...view, all, onClose };
}

describe("the room settings card", () => {
  it("shows a member who did not start the room who did, with no tabs and no save", async () => {
    const { sent } = open({}, "ben");
    expect(await screen.findByText("Ben started this room. Only Ben can change it.")).toBeTruthy();
    expect(screen.queryByRole("tablist")).toBeNull();
    expect(screen.queryByRole("button", { name: "Save" })).toBeNull();
    expect(screen.getByText("People · 1")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Leave this room" }));
    const confirm = screen.getByRole("group", { name: "Leave this room" });
    fireEvent.click(within(confirm).getByRole("button", { name: "Leave this room" }));
    expect(sent()).toEqual([{ type: "leave_crew", roomId: ROOM }]);
  });

  it("saves only a real change: going unlisted sends no line, a listed room needs one", async () => {
    const { all } = open({});
    const dialog = await screen.findByRole("dialog", { name: "Studio settings" });
    // The form shows once the room's settings are in; unchanged, it offers no Save.
    const forLine = await within(dialog).findByLabelText("WHAT'S THIS ROOM FOR?");
    expect(within(dialog).queryByRole("button", { name: "Save" })).toBeNull();

    // A listed room without its line cannot be saved.
    fireEvent.change(forLine, { target: { value: "  " } });
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(screen.getByRole("alert").textContent).toBe("A public room needs a line about what it is for.");
    expect(all.setRoomVisibility).not.toHaveBeenCalled();

    fireEvent.click(screen.getByRole("radio", { name: /Invite only/ }));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Save" })));
    expect(all.setRoomVisibility).toHaveBeenCalledWith(ROOM, "invite_only", false, null);
    expect(all.setRoomInfo).toHaveBeenCalledWith(
      expect.objectContaining({ roomId: ROOM, about: null, hostDays: null }),
    );
    expect((await screen.findByRole("status")).textContent).toBe("Saved");
  });

  it("shows a new scene at once and puts the old one back when the change fails", async () => {
    const change = deferred<never>();
    open({ setRoomTheme: vi.fn(() => change.promise) });
    const tatami = await screen.findByRole("radio", { name: "Tatami" });
    expect(tatami.getAttribute("aria-checked")).toBe("true");
    fireEvent.click(screen.getByRole("radio", { name: "Space deck" }));
    expect(screen.getByRole("radio", { name: "Space deck" }).getAttribute("aria-checked")).toBe("true");
    // A second choice while one saves is ignored.
    fireEvent.click(screen.getByRole("radio", { name: "Greenhouse" }));
    expect(screen.getByRole("radio", { name: "Greenhouse" }).getAttribute("aria-checked")).toBe("false");
    await act(async () =>
      change.reject(new BackendError("not_room_starter", "Only whoever started this room can change it.")),
    );
    expect(screen.getByRole("radio", { name: "Tatami" }).getAttribute("aria-checked")).toBe("true");
    expect(screen.getByText("Only whoever started this room can change it.")).toBeTruthy();
    // With no drawn picture on, the way back to the scene is shown as on and cannot be pressed.
    const back = screen.getByRole("button", { name: "Back to Tatami theme" });
    expect([back.getAttribute("aria-pressed"), (back as HTMLButtonElement).disabled]).toEqual(["true", true]);
    expect(screen.getByText("Rooms you keep show here, up to five.")).toBeTruthy();
  });

  it("answers one request at a time and shows why an answer failed", async () => {
    const approve = deferred();
    const decide = vi.fn(() => approve.promise);
    const requests = [
      {
        requestId: "q1",
        userId: "cy",
        name: "Cy",
        profession: "Poet",
        avatarId: 2,
        note: "Evenings",
        createdAt: new Date().toISOString(),
      },
      { requestId: "q2", userId: "di", name: null, profession: null, avatarId: null, note: null, createdAt: null },
    ];
    open({ listJoinRequests: async () => requests, decideJoinRequest: decide }, "ana", "requests");
    expect(await screen.findByRole("tab", { name: "Requests · 2" })).toBeTruthy();
    expect(screen.getByText("2 requests")).toBeTruthy();
    expect(screen.getByText("“Evenings”")).toBeTruthy();
    expect(screen.getByText("New quillmoor")).toBeTruthy();
    const [first, second] = screen.getAllByRole("button", { name: "Approve" });
    fireEvent.click(first!);
    expect(decide).toHaveBeenCalledWith("q1", true);
    expect((second as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getAllByRole("button", { name: "Decline" })[1] as HTMLButtonElement).disabled).toBe(true);
    await act(async () => approve.reject(new BackendError("unknown", "That request was already answered.")));
    expect(screen.getByRole("alert").textContent).toBe("That request was already answered.");
    expect((screen.getAllByRole("button", { name: "Approve" })[1] as HTMLButtonElement).disabled).toBe(false);
  });
});

describe("the room settings card opened by the room page", () => {
  const IN_ROOM = { ...SNAPSHOT, room: { id: ROOM, name: "Studio", seatCount: 6, theme: "tatami" } };
  const requests = [
    { requestId: "q1", userId: "cy", name: "Cy", profession: null, avatarId: 2, note: null, createdAt: null },
  ];

  it.each([
    ["room", "Room"],
    ["requests", "Requests · 1"],
  ] as const)("opens the current room's card at the %s tab it is asked for", async (tab, selected) => {
    const { services } = cardServices({ listJoinRequests: async () => requests }, "ana");
    renderScreen(<RoomSettingsHost />, { snapshot: IN_ROOM, services });
    expect(screen.queryByRole("dialog")).toBeNull();
    act(() => raisePageEvent("qm:open-room-settings", tab));
    const dialog = await screen.findByRole("dialog", { name: "Studio settings" });
    const chosen = await within(dialog).findByRole("tab", { name: selected });
    await vi.waitFor(() => expect(chosen.getAttribute("aria-selected")).toBe("true"));
    const others = within(dialog)
      .getAllByRole("tab")
      .filter((t) => t !== chosen);
    expect(others.every((t) => t.getAttribute("aria-selected") === "false")).toBe(true);
  });

  it("tells the room page when it closes, and opens nothing without a room", async () => {
    const closed = vi.fn();
    const stop = onPageEvent("rarederuza:room-settings-closed", closed);
    try {
      const { services } = cardServices({}, "ana");
      const view = renderScreen(<RoomSettingsHost />, { snapshot: IN_ROOM, services });
      act(() => raisePageEvent("qm:open-room-settings", "room"));
      const dialog = await screen.findByRole("dialog", { name: "Studio settings" });
      expect(closed).not.toHaveBeenCalled();
      fireEvent.click(within(dialog).getByRole("button", { name: "Close" }));
      await vi.waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
      expect(closed).toHaveBeenCalledTimes(1);

      view.publish(SNAPSHOT);
      act(() => raisePageEvent("qm:open-room-settings", "room"));
      await act(async () => {});
      expect(screen.queryByRole("dialog")).toBeNull();
    } finally {
      stop();
    }
  });
});
