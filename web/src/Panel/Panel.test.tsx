import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT, type Buddy, type PanelCommand, type ViewSnapshot } from "../shared/snapshot";
import { installShell, removeShell, settle, type FakeShell } from "../testing/fakeShell";
import { PANEL_CLOSE_MS, PANEL_CLOSING_EVENT, Panel, panelMotionState } from "./Panel";
import { makeBuddy } from "../testing/factories";

const buddy = (userId: string, patch: Partial<Buddy> = {}): Buddy => makeBuddy({ userId, ...patch });
const me = buddy("me", { isMe: true, name: "Ana" });
const room = { id: "r1", name: "Night Owls", seatCount: 8, theme: "loft" };
const signedIn = (patch: Partial<ViewSnapshot> = {}): ViewSnapshot => ({
  ...DEFAULT_SNAPSHOT,
  auth: "signed_in",
  room,
  mySeat: "seated",
  holdsDesk: true,
  myPose: "working",
  hereCount: 2,
  buddies: [me, buddy("bo", { status: "needs_hand", text: "CI red" })],
  cheeredUsers: [],
  features: { focus: true, play: true },
  ...patch,
});

let shell: FakeShell;
let sent: PanelCommand[];
const invoked = () => shell.invoke.mock.calls.map(([c]) => c);

async function publish(snapshot: ViewSnapshot) {
  await act(async () => {
    shell.hub.deliver("qm://state", snapshot);
    await settle();
  });
}
async function mount(snapshot: ViewSnapshot, banner?: string) {
  render(<Panel send={(c) => sent.push(c)} updateBanner={banner ? <p>{banner}</p> : undefined} />);
  await act(settle);
  await publish(snapshot);
}

beforeEach(() => {
  shell = installShell("panel");
  shell.invoke.mockImplementation(async () => null);
  sent = [];
});
afterEach(() => {
  cleanup();
  removeShell();
  vi.useRealTimers();
});

describe("panel by auth state", () => {
  it("signed out shows the sign-in prompt, the banner and a footer without Open", async () => {
    await mount({ ...DEFAULT_SNAPSHOT, auth: "signed_out" }, "Update ready");
    expect(screen.getByText("Sign in to see who is here.")).toBeTruthy();
    expect(screen.getByText("Update ready")).toBeTruthy();
    expect(screen.queryByText("Open Rarederuza")).toBeNull();
    expect(screen.queryByText("Size")).toBeNull();
    await act(async () => {
      fireEvent.click(screen.getByText("Sign in"));
      await settle();
    });
    expect(invoked()).toEqual(["show_main", "hide_panel"]);
  });

  it("an unconfirmed stored sign-in offers Try again and Sign out", async () => {
    await mount({ ...DEFAULT_SNAPSHOT, auth: "loading", error: "Could not reach the server." });
    expect(screen.getByText("Could not reach the server.")).toBeTruthy();
    fireEvent.click(screen.getByText("Try again"));
    fireEvent.click(screen.getByText("Sign out"));
    expect(sent).toEqual([{ type: "retry_verify" }, { type: "sign_out" }]);
    expect(screen.queryByText("Open Rarederuza")).toBeNull();
  });

  it("signed in without a room says so and still offers the settings and footer", async () => {
    await mount(
      signedIn({ room: null, buddies: [], account: { email: "ana@example.com", identities: [], pendingEmail: null } }),
    );
    expect(screen.getByText("No room")).toBeTruthy();
    expect(screen.getByText("No room · Open Rarederuza to join one")).toBeTruthy();
    expect(screen.getByText("Signed in as ana@example.com")).toBeTruthy();
    fireEvent.click(screen.getByText("Expanded"));
    fireEvent.click(screen.getByLabelText("Quiet"));
    expect(sent).toEqual([
      { type: "set_overlay_size", size: "large" },
      { type: "set_overlay_layout", layout: "quiet" },
    ]);
    await act(async () => {
      fireEvent.click(screen.getByText("Quit"));
      await settle();
    });
    expect(invoked()).toContain("quit_app");
  });
});

describe("people list", () => {
  it("counts stuck and celebrating people and orders rows by tone", async () => {
    await mount(
      signedIn({
        hereCount: 3,
        buddies: [me, buddy("cy", { status: "celebrating" }), buddy("bo", { status: "needs_hand" })],
      }),
    );
    expect(screen.getByText("3 here", { exact: false }).textContent).toBe("3 here · 1 stuck · 1 celebrating");
    const names = [...document.querySelectorAll(".panel-person-name")].map((n) => n.textContent);
    expect(names).toEqual(["bo", "cy", "Ana (you)"]);
  });

  it.each([
    ["the sixth is away", buddy("f", { status: "away" }), "and 1 more"],
    ["all six work", buddy("f"), "and 1 more working"],
  ])("shows five rows and a link when %s", async (_name, sixth, link) => {
    await mount(signedIn({ buddies: [buddy("a"), buddy("b"), buddy("c"), buddy("d"), buddy("e"), sixth] }));
    expect(document.querySelectorAll(".panel-person")).toHaveLength(5);
    await act(async () => {
      fireEvent.click(screen.getByText(link));
      await settle();
    });
    expect(sent).toEqual([{ type: "open_people" }]);
    expect(invoked()).toContain("hide_panel");
  });

  it("offers no On it or Cheer without a desk, nor on the user's own row", async () => {
    await mount(
      signedIn({
        holdsDesk: false,
        mySeat: "out",
        buddies: [me, buddy("bo", { status: "needs_hand" }), buddy("cy", { status: "celebrating" })],
      }),
    );
    expect(screen.queryByText("On it")).toBeNull();
    expect(screen.queryByText("Cheer")).toBeNull();
  });

  it("On it: sending, done with Undo counting down, a failed undo returns to done with its text", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    await mount(signedIn());
    fireEvent.click(screen.getByText("On it"));
    const cmd = sent[0] as { type: string; requestId: string };
    expect(cmd.type).toBe("on_it");
    expect(cmd.requestId).toMatch(/^panel-\d+-\d+$/);
    expect(screen.getByText("You're on it")).toBeTruthy();
    expect((screen.getByText("Undo · 5") as HTMLButtonElement).disabled).toBe(true);
    await publish(signedIn({ overlayResult: { requestId: cmd.requestId, kind: "on_it", userId: "bo", ok: true } }));
    expect((screen.getByText("Undo · 5") as HTMLButtonElement).disabled).toBe(false);
    await act(async () => void vi.advanceTimersByTime(1000));
    fireEvent.click(screen.getByText("Undo · 4"));
    expect(sent[1]).toEqual({ type: "undo_reply", requestId: cmd.requestId });
    expect(screen.getByText("Undoing…")).toBeTruthy();
    await publish(signedIn({ overlayResult: { requestId: cmd.requestId, kind: "undo", userId: "bo", ok: false } }));
    expect(screen.getByText("Could not undo. Try again.")).toBeTruthy();
    expect(screen.getByText(/^Undo · \d$/)).toBeTruthy();
    // The window runs out: the tap goes and the row offers On it again.
    await act(async () => void vi.advanceTimersByTime(5000));
    expect(screen.getByText("On it")).toBeTruthy();
  });

  it("a cheer answered cheered false removes the tap; a failed send shows its error", async () => {
    await mount(
      signedIn({ buddies: [me, buddy("cy", { status: "celebrating" }), buddy("bo", { status: "needs_hand" })] }),
    );
    fireEvent.click(screen.getByText("Cheer"));
    const cheer = sent[0] as { requestId: string };
    expect(screen.getByText("Cheered")).toBeTruthy();
    await publish(
      signedIn({
        buddies: [me, buddy("cy", { status: "celebrating" }), buddy("bo", { status: "needs_hand" })],
        overlayResult: { requestId: cheer.requestId, kind: "cheer", userId: "cy", ok: true, cheered: false },
      }),
    );
    expect(screen.getByText("Cheer")).toBeTruthy();
    expect(screen.queryByText(/Undo/)).toBeNull();

    fireEvent.click(screen.getByText("On it"));
    const onIt = sent[1] as { requestId: string };
    await publish(
      signedIn({
        buddies: [me, buddy("cy", { status: "celebrating" }), buddy("bo", { status: "needs_hand" })],
        overlayResult: { requestId: onIt.requestId, kind: "on_it", userId: "bo", ok: false },
      }),
    );
    expect(screen.getByText("Could not send. Try again.")).toBeTruthy();
    expect(screen.getByText("On it")).toBeTruthy();
  });

  it("pressing Cheered sends the cheer without a tap", async () => {
    await mount(signedIn({ cheeredUsers: ["cy"], buddies: [me, buddy("cy", { status: "celebrating" })] }));
    const button = screen.getByText("Cheered");
    expect(button.getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(button);
    expect(sent[0]).toMatchObject({ type: "cheer", userId: "cy" });
    expect(screen.queryByText(/Undo/)).toBeNull();
  });
});

describe("own status block", () => {
  it.each([
    ["away", { mySeat: "away" as const }, "I'm back", { type: "set_away", away: false }],
    [
      "out with a line",
      {
        mySeat: "out" as const,
        holdsDesk: false,
        myStatus: { workingOn: " Docs ", stuckWith: null, celebrating: null },
      },
      "Sit down",
      { type: "sit_down" },
    ],
    [
      "out without a line",
      { mySeat: "out" as const, holdsDesk: false, myStatus: null },
      "Sit down",
      { type: "open_sit_card" },
    ],
    ["desk taken", { deskTaken: true, mySeat: "out" as const }, "Sit down", { type: "sit_down" }],
  ])("%s", async (_name, patch, label, command) => {
    await mount(signedIn(patch));
    fireEvent.click(screen.getByText(label));
    expect(sent).toEqual([command]);
  });

  it("seated: the line opens the inline editor, whose check-in goes through the bus", async () => {
    await mount(signedIn({ needsCheckIn: true, myStatus: { workingOn: "Docs", stuckWith: null, celebrating: null } }));
    expect(screen.getByText("Check in in the main window to set your status.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Your status: Working. Docs. Update" }));
    fireEvent.click(screen.getByRole("button", { name: "Update" }));
    expect(sent).toEqual([{ type: "check_in", workingOn: "Docs" }]);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("Focus 25 starts a session; while focusing the clock shows with End", async () => {
    await mount(signedIn());
    fireEvent.click(screen.getByText("Focus 25"));
    expect(sent).toEqual([{ type: "start_focus", length: 25 }]);
    const until = new Date(Date.now() + 10 * 60_000 + 5_000).toISOString();
    await publish(signedIn({ myFocus: { started: new Date().toISOString(), until } }));
    expect(screen.getByText(/^Focusing · 10:0\d$/)).toBeTruthy();
    expect(screen.getByRole("button", { name: /Your status: Focus\./ })).toBeTruthy();
    fireEvent.click(screen.getByText("End"));
    expect(sent[1]).toEqual({ type: "end_focus" });
    await publish(signedIn({ myFocus: { started: new Date().toISOString(), until: null } }));
    expect(screen.getByText("Focusing · No timer")).toBeTruthy();
    await publish(signedIn({ features: { focus: false, play: true } }));
    expect(screen.queryByText("Focus 25")).toBeNull();
  });
});

describe("command error", () => {
  it("shows until the panel sends, and shows again when the retry fails with the same text", async () => {
    await mount(signedIn({ error: "Could not sit down." }));
    expect(screen.getByRole("alert").textContent).toBe("Could not sit down.");
    fireEvent.click(screen.getByText("Compact"));
    expect(screen.queryByRole("alert")).toBeNull();
    // The clear and the next failure arrive merged in one snapshot.
    await publish(signedIn({ error: "Could not sit down." }));
    expect(screen.getByRole("alert").textContent).toBe("Could not sit down.");
  });
});

describe("closing motion", () => {
  it("maps triggers to motions", () => {
    expect((["focus", "visible", "closing", "hidden"] as const).map(panelMotionState)).toEqual([
      "enter",
      "enter",
      "closing",
      "idle",
    ]);
  });

  it("hides after the closing motion, unless focus comes back first and replays the enter motion", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    await mount(signedIn());
    const root = screen.getByTestId("panel-view");
    await act(async () => shell.hub.deliver(PANEL_CLOSING_EVENT, null));
    expect(root.classList.contains("panel-closing")).toBe(true);
    await act(async () => void vi.advanceTimersByTime(PANEL_CLOSE_MS - 50));
    act(() => void window.dispatchEvent(new Event("focus")));
    expect(root.classList.contains("panel-enter")).toBe(true);
    expect(root.classList.contains("panel-closing")).toBe(false);
    await act(async () => void vi.advanceTimersByTime(PANEL_CLOSE_MS));
    expect(invoked()).not.toContain("hide_panel");

    await act(async () => shell.hub.deliver(PANEL_CLOSING_EVENT, null));
    await act(async () => void vi.advanceTimersByTime(PANEL_CLOSE_MS + 1));
    expect(invoked()).toContain("hide_panel");
  });
});
