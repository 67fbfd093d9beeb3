import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../../shared/snapshot";
import { renderScreen } from "../../../testing/renderScreen";
import type { AppServices } from "../../root/appServices";
import type { InvitePreview } from "../../invites/inviteRecords";
import { PersonInviteError } from "../../invites/personInviteError";
import { chooserRows } from "./chooserView";
import { FriendInviteAnswer } from "./FriendInviteAnswer";
import { FriendInviteDialog } from "./FriendInviteDialog";
import { InviteChooser } from "./InviteChooser";
import { codeRoute } from "./InviteCodeRouter";
import { InviteCopyRow } from "./InviteCopyRow";
import { RoomInviteJoin } from "./RoomInviteJoin";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const pending = () => ({ read: () => null, remember: vi.fn(), clear: vi.fn() });
const invitesOn = (over: Record<string, unknown> = {}) => ({
  enabled: () => true,
  onEnabledChange: () => () => undefined,
  ...over,
});
const services = (s: Record<string, unknown>) => s as unknown as Partial<AppServices>;

describe("the chooser", () => {
  it.each([
    [true, 2, ["room", "friend"]],
    [true, 0, ["friend", "room"]],
    [false, 0, ["room"]],
  ] as const)("friend invites %s, %i others here → %j", (on, others, rows) => {
    expect(chooserRows(on, others)).toEqual(rows);
  });

  it("focuses the first row and says how many desks are open", () => {
    renderScreen(
      <InviteChooser
        roomName="The Greenhouse"
        here={0}
        desksOpen={1}
        onClose={vi.fn()}
        onFriend={vi.fn()}
        onRoom={vi.fn()}
      />,
      { services: services({ invites: invitesOn() }) },
    );
    const rows = screen.getByRole("dialog", { name: "Invite" }).querySelectorAll("button");
    expect([...rows].map((r) => r.textContent)).toEqual([
      "Plan a timeOffer free times. They pick one, and you become rarederuza.",
      "Cowork nowThey join The Greenhouse right away. 1 desk open.",
    ]);
    expect(document.activeElement).toBe(rows[0]);
  });
});

describe("the copy row", () => {
  const card = { roomName: "Studio", theme: "tatami", inviterName: "Dana", inviterAvatar: 4, code: "GRN4ZX" };

  it("confirms each copy in its label for two seconds and names a failure", async () => {
    vi.useFakeTimers();
    const copyText = vi.fn().mockResolvedValue(undefined);
    renderScreen(<InviteCopyRow card={card} url="https://x/join/GRN4ZX" clipboard={{ copyText }} action={null} />);
    expect(screen.queryByRole("button", { name: "Copy image" })).toBeNull();
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Copy message" })));
    expect(copyText).toHaveBeenLastCalledWith(
      "I invited you to Studio on Rarederuza: https://x/join/GRN4ZX\n\nOr open Rarederuza and enter code GRN4ZX",
    );
    expect(screen.getByRole("button", { name: "Message copied" })).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByRole("button", { description: "Join code G R N 4 Z X. Copy" })));
    expect(screen.getByText("Code copied")).toBeTruthy();
    act(() => vi.advanceTimersByTime(2000));
    expect(screen.getByText("Tap the code to copy it")).toBeTruthy();
    copyText.mockRejectedValueOnce(new Error("denied"));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Copy link" })));
    expect(screen.getByRole("alert").textContent).toContain("Could not copy the link. Try again.");
  });
});

describe("joining from a room invite", () => {
  const preview = (over: Record<string, unknown>) => ({
    status: "ok",
    roomId: "r1",
    roomName: "Two desks",
    inviterName: "Una",
    seatsTaken: 1,
    seatCount: 2,
    alreadyMember: false,
    ...over,
  });

  it("says a full room is full and never joins it", async () => {
    const joinWithCode = vi.fn();
    renderScreen(<RoomInviteJoin token="FULL22" onRoom={vi.fn()} onDone={vi.fn()} />, {
      services: services({
        backend: { previewRoomInvite: vi.fn().mockResolvedValue(preview({ seatsTaken: 2 })), joinWithCode },
        pendingInvites: pending(),
      }),
    });
    expect(await screen.findByText("Two desks is full")).toBeTruthy();
    expect(screen.getByText("Every seat is taken.")).toBeTruthy();
    expect(joinWithCode).not.toHaveBeenCalled();
  });

  it.each([
    ["expired", "This invite has expired. Ask for a new one."],
    ["not_found", "That link doesn't match a room."],
  ])("a %s invite cannot be joined", async (status, line) => {
    renderScreen(<RoomInviteJoin token="X" onRoom={vi.fn()} onDone={vi.fn()} />, {
      services: services({
        backend: { previewRoomInvite: vi.fn().mockResolvedValue(preview({ status })) },
        pendingInvites: pending(),
      }),
    });
    expect(await screen.findByText(line)).toBeTruthy();
    expect(screen.getByText("Cannot join")).toBeTruthy();
  });

  it("joins and goes to the room", async () => {
    const onRoom = vi.fn();
    const onDone = vi.fn();
    renderScreen(<RoomInviteJoin token="GRN4ZX" onRoom={onRoom} onDone={onDone} />, {
      services: services({
        backend: {
          previewRoomInvite: vi.fn().mockResolvedValue(preview({})),
          joinWithCode: vi.fn().mockResolvedValue("r1"),
        },
        pendingInvites: pending(),
      }),
    });
    const join = await screen.findByRole("button", { name: "Join" });
    await act(async () => fireEvent.click(join));
    expect(onRoom).toHaveBeenCalledWith("r1");
    expect(onDone).toHaveBeenCalled();
  });

  it.each([
    ["person", "ABC234", "friend"],
    ["room", "A".repeat(43), "roomLink"],
    ["room", "GRN4ZX", "roomCode"],
    [null, "ZZZ999", "none"],
  ] as const)("a %s value %s routes to %s", (kind, value, route) => {
    expect(codeRoute(kind, value)).toBe(route);
  });
});

const signedIn: ViewSnapshot = {
  ...DEFAULT_SNAPSHOT,
  me: { userId: "u1", name: "Dana Lee", avatarId: 4, look: null },
  room: { id: "r1", name: "The Greenhouse", seatCount: 5, theme: "greenhouse" },
  rooms: [],
} as ViewSnapshot;

describe("planning a time", () => {
  it("makes one invitation for two quick copies", async () => {
    let resolve: (v: unknown) => void = () => undefined;
    const create = vi.fn(() => new Promise((r) => (resolve = r)));
    const copyText = vi.fn().mockResolvedValue(undefined);
    const showToast = vi.fn();
    renderScreen(
      <FriendInviteDialog
        roomId="r1"
        roomName="The Greenhouse"
        onClose={vi.fn()}
        onWholeRoom={vi.fn()}
        showToast={showToast}
        clipboard={{ copyText }}
        now={() => Date.parse("2026-03-10T09:00:00Z")}
        zone="UTC"
      />,
      {
        snapshot: signedIn,
        services: services({
          invites: invitesOn({ create, myInvites: vi.fn().mockResolvedValue([]), revoke: vi.fn() }),
          backend: { getRoomAvailability: vi.fn().mockResolvedValue([]) },
          analytics: { capture: vi.fn() },
        }),
      },
    );
    fireEvent.click(screen.getByRole("button", { name: "Copy link" }));
    fireEvent.click(screen.getByRole("button", { name: "Copy code" }));
    await act(async () =>
      resolve({ inviteId: "i1", url: "https://x/d/T", code: "ABC234", rangeIds: [], expiresAt: null }),
    );
    await waitFor(() => expect(screen.getByText(/Link ready\. Waiting for a reply\./)).toBeTruthy());
    expect(create).toHaveBeenCalledTimes(1);
    expect(create).toHaveBeenCalledWith(expect.objectContaining({ room: "r1", ranges: [], minutes: 60, note: null }));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Copy link" })));
    expect(copyText).toHaveBeenLastCalledWith("https://x/d/T#ABC234");
    expect(showToast).toHaveBeenCalledWith("Link copied");
  });

  it("names a missing room", async () => {
    renderScreen(
      <FriendInviteDialog
        roomId={null}
        roomName=""
        onClose={vi.fn()}
        onWholeRoom={vi.fn()}
        showToast={vi.fn()}
        clipboard={{ copyText: vi.fn() }}
        zone="UTC"
      />,
      {
        snapshot: signedIn,
        services: services({
          invites: invitesOn({ create: vi.fn(), myInvites: vi.fn().mockResolvedValue([]) }),
          backend: { getRoomAvailability: vi.fn().mockResolvedValue([]) },
          analytics: {},
        }),
      },
    );
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Copy invite message" })));
    expect(screen.getByRole("alert").textContent).toContain("You're not in this room.");
  });
});

describe("answering a friend invite", () => {
  const NOW = Date.parse("2026-03-10T08:00:00Z");
  const offer = (over: Partial<InvitePreview> = {}): InvitePreview => ({
    status: "ok",
    senderFirstName: "Dana",
    senderAvatarKey: "4",
    senderProfession: "Designer",
    senderTz: "Europe/Berlin",
    roomName: "The Greenhouse",
    roomTheme: "greenhouse",
    note: null,
    minutes: 60,
    ranges: [{ id: "a", startsAt: "2026-03-11T10:00:00Z", endsAt: "2026-03-11T12:00:00Z", passed: false }],
    pickedStart: null,
    isSelf: false,
    alreadyRarederuza: false,
    alreadyInRoom: false,
    free: [{ startsAt: "2026-03-11T10:30:00Z", endsAt: "2026-03-11T12:00:00Z" }],
    inviteCode: null,
    memberCount: null,
    seatCount: null,
    memberAvatarKeys: [],
    memberFirstNames: [],
    ...over,
  });

  const answer = (preview: InvitePreview, invites: Record<string, unknown>) =>
    renderScreen(
      <FriendInviteAnswer
        token="T"
        source="link"
        onDone={vi.fn()}
        onRoom={vi.fn()}
        showToast={vi.fn()}
        now={() => NOW}
        zone="UTC"
      />,
      {
        snapshot: signedIn,
        services: services({
          invites: { preview: vi.fn().mockResolvedValue(preview), ...invites },
          backend: { getRoomAvailability: vi.fn().mockResolvedValue([]) },
          pendingInvites: pending(),
          analytics: { capture: vi.fn() },
        }),
      },
    );

  it("chooses the first shared start, and accepting without one clears the web pick first", async () => {
    const pickStart = vi.fn().mockResolvedValue({ status: "ok", pickedStart: null });
    const claim = vi
      .fn()
      .mockRejectedValue(new PersonInviteError("invalid_input", "start is not one of the offered times"));
    answer(offer({ pickedStart: "2026-03-11T11:00:00Z" }), { pickStart, claim });
    expect(await screen.findByText("Dana invited you to cowork")).toBeTruthy();
    expect(await screen.findByRole("button", { name: "Accept · Wed 11:00 AM" })).toBeTruthy();
    // The own free time is in once the shared windows show.
    expect(await screen.findByText("tap a shared window to move it")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Just be rarederuza for now" }));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Just be rarederuza" })));
    expect(pickStart.mock.calls[0]!.slice(0, 2)).toEqual(["T", null]);
    expect(claim).toHaveBeenCalledWith("T", null);
    expect(await screen.findByText("That time is no longer free. Pick another.")).toBeTruthy();
  });

  it("saves a pick 900 ms after the last change", async () => {
    const pickStart = vi.fn().mockResolvedValue({ status: "ok", pickedStart: null });
    answer(offer(), { pickStart, claim: vi.fn() });
    expect(await screen.findByRole("button", { name: "Accept · Wed 10:30 AM" })).toBeTruthy();
    expect(await screen.findByText("tap a shared window to move it")).toBeTruthy();
    vi.useFakeTimers();
    fireEvent.click(screen.getByRole("button", { name: "Just be rarederuza for now" }));
    act(() => vi.advanceTimersByTime(800));
    expect(pickStart).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTime(100));
    expect(pickStart).toHaveBeenCalledWith("T", null, "Dana Lee", [
      { startsAt: "2026-03-11T10:30:00.000Z", endsAt: "2026-03-11T12:00:00.000Z" },
    ]);
  });

  it.each([
    ["invite_expired", "This invite is no longer available."],
    ["network", "Can't check this invite right now."],
    ["own_invite", "This is your own invite."],
  ] as const)("shows the %s screen", async (code, title) => {
    renderScreen(
      <FriendInviteAnswer token="T" source="code" onDone={vi.fn()} onRoom={vi.fn()} showToast={vi.fn()} zone="UTC" />,
      {
        snapshot: signedIn,
        services: services({
          invites: { preview: vi.fn().mockRejectedValue(new PersonInviteError(code)) },
          backend: {},
          pendingInvites: pending(),
          analytics: {},
        }),
      },
    );
    expect(await screen.findByText(title)).toBeTruthy();
  });
});
