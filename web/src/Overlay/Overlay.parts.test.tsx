// The overlay root with its parts in place, against a fake shell: the chat
// notice and badges, the buddy card's quick actions, the poke cue and the
// main window's room.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { DEFAULT_NOTIFY_PREFS, setNotifyPrefs } from "../shared/notify/notifyPrefs";
import { DEFAULT_SNAPSHOT, type Buddy, type ChatLine, type PlayEntry, type ViewSnapshot } from "../shared/snapshot";
import { installShell, removeShell, settle, type FakeShell } from "../testing/fakeShell";
import { TodayStore } from "../shared/today/todayStore";
import { Overlay } from "./Overlay";
import { partsLoaded } from "./lazyParts";
import { makeBuddy, makeChatLine } from "../testing/factories";

const buddy = (userId: string, patch: Partial<Buddy> = {}): Buddy => makeBuddy({ userId, ...patch });
const me = buddy("me", { isMe: true, name: "Mia" });
const ann = buddy("ann", { name: "Ann Lee", status: "celebrating", text: "shipped it" });

const line = (id: string, authorId: string, body: string): ChatLine => makeChatLine({ id, authorId, body });
const seated = (patch: Partial<ViewSnapshot> = {}): ViewSnapshot => ({
  ...DEFAULT_SNAPSHOT,
  auth: "signed_in",
  mySeat: "seated",
  holdsDesk: true,
  me: { userId: "me", name: "Mia" } as ViewSnapshot["me"],
  room: { id: "r1", name: "Studio" } as ViewSnapshot["room"],
  buddies: [me, ann],
  ...patch,
});
const withUnread = (lines: ChatLine[], patch: Partial<ViewSnapshot["chat"]> = {}): Partial<ViewSnapshot> => ({
  chat: { ...DEFAULT_SNAPSHOT.chat, roomId: "r1", items: lines, unread: lines.length, meId: "me", ...patch },
});

let shell: FakeShell;
const commands = () =>
  shell.emitted.filter((e) => e.event === "qm://command").map((e) => e.payload as { type: string });
const visibleFlags = () =>
  shell.invoke.mock.calls.filter(([c]) => c === "overlay_layout").map(([, a]) => (a as { visible: boolean }).visible);

async function publish(snapshot: ViewSnapshot) {
  await act(async () => {
    shell.hub.deliver("qm://state", snapshot);
    await settle();
  });
}
async function mount(snapshot: ViewSnapshot) {
  // The stage and the pop-ups are a chunk of their own, in before the overlay first shows.
  await partsLoaded;
  render(<Overlay today={new TodayStore({ loadClient: () => new Promise(() => {}) })} />);
  await act(settle);
  await publish(snapshot);
}
const hit = (kind: string, index?: number) =>
  [...document.querySelectorAll<HTMLElement>(`.overlay-hit[data-hit="${kind}"]`)].at(index ?? 0)!;

beforeEach(() => {
  localStorage.clear();
  shell = installShell("overlay");
  shell.invoke.mockImplementation(async (command) =>
    command === "overlay_layout" ? { corner: "bottom-right" } : null,
  );
});
afterEach(() => {
  cleanup();
  setNotifyPrefs({ ...DEFAULT_NOTIFY_PREFS });
  removeShell();
});

describe("the chat notice and unread badges", () => {
  it("shows the newest line as a notice until dismissed, and again for a newer line", async () => {
    await mount(seated(withUnread([line("l1", "ann", "hello   there")])));
    expect(document.querySelector(".chat-notice")?.textContent).toContain("Ann: hello there");

    await act(async () => fireEvent.click(hit("dismiss")));
    expect(document.querySelector(".chat-notice")).toBeNull();
    await publish(seated(withUnread([line("l1", "ann", "hello   there")])));
    expect(document.querySelector(".chat-notice")).toBeNull();

    await publish(seated(withUnread([line("l1", "ann", "hello"), line("l2", "ann", "still there?")])));
    expect(document.querySelector(".chat-notice")?.textContent).toContain("Ann: still there?");
  });

  it("counts on the grip what the figures do not show, and shows nothing for a muted chat", async () => {
    const lines = Array.from({ length: 150 }, (_, i) => line(`l${i}`, i % 2 ? "ann" : "zed", `line ${i}`));
    await mount(seated(withUnread(lines)));
    // Ann is on show and carries her own 75; the 75 of someone not in the room go on the grip.
    expect(document.querySelector(".sender-badge")?.textContent).toBe("75");
    expect(document.querySelector(".grip-badge")?.getAttribute("aria-label")).toBe("75 more unread messages in Studio");

    await publish(seated(withUnread(lines.concat(line("x", "zed", "more")), { unread: 151, muted: true })));
    expect(document.querySelector(".chat-notice")).toBeNull();
    expect(document.querySelector(".sender-badge")).toBeNull();
    expect(document.querySelector(".grip-badge.is-in")).toBeNull();
  });

  it("keeps quiet in badge mode: no notice, the whole count on the grip", async () => {
    setNotifyPrefs({ ...DEFAULT_NOTIFY_PREFS, enabled: false });
    const lines = Array.from({ length: 150 }, (_, i) => line(`l${i}`, "ann", `line ${i}`));
    await mount(seated(withUnread(lines)));
    expect(document.querySelector(".chat-notice")).toBeNull();
    expect(document.querySelector(".sender-badge")).toBeNull();
    const grip = document.querySelector(".grip-badge")!;
    expect(grip.textContent).toBe("99+");
    expect(grip.classList.contains("is-quiet")).toBe(true);
  });
});

describe("the buddy card's quick actions", () => {
  it("sends a cheer with its request id and shows the engine's answer", async () => {
    await mount(seated());
    await act(async () => fireEvent.click(hit("item", 1)));
    const cheer = screen.getByRole("button", { name: "Cheer" });
    await act(async () => fireEvent.click(cheer));
    const sent = commands().find((c) => c.type === "cheer") as { type: string; userId: string; requestId: string };
    expect(sent.userId).toBe("ann");
    expect(sent.requestId).toMatch(/^ov-\d+-\d+$/);
    expect(screen.getByText("Cheered")).toBeTruthy();
    expect((screen.getByRole("button", { name: /Undo · 5/ }) as HTMLButtonElement).disabled).toBe(true);

    await publish(
      seated({ overlayResult: { requestId: sent.requestId, kind: "cheer", userId: "ann", ok: true, cheered: true } }),
    );
    expect((screen.getByRole("button", { name: /Undo/ }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("starts from a cheer made elsewhere, so a click takes it back without an undo window", async () => {
    await mount(seated({ cheeredUsers: ["ann"] }));
    await act(async () => fireEvent.click(hit("item", 1)));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Cheered" })));
    expect(commands().filter((c) => c.type === "cheer")).toHaveLength(1);
    expect(screen.queryByRole("button", { name: /Undo/ })).toBeNull();
    expect(screen.getByRole("button", { name: "Cheer" }).getAttribute("aria-pressed")).toBe("false");
  });

  it("keeps the card open past the auto-close while the undo window runs", async () => {
    await mount(seated());
    await act(async () => fireEvent.click(hit("item", 1)));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Cheer" })));
    await act(() => new Promise((r) => setTimeout(r, 1700)));
    expect(document.querySelector(".buddy-card")).not.toBeNull();
  });
});

describe("the poke cue and the main window's room", () => {
  it("shows a new poke above the poker, never one already there at start", async () => {
    const old: PlayEntry = { id: 1, kind: "poke", from: "ann", to: "me", outcome: null, at: 1_700_000_000_000 };
    await mount(seated({ plays: [old] }));
    expect(document.querySelector(".poke-cue")).toBeNull();
    await publish(seated({ plays: [old, { ...old, id: 2 }] }));
    const cue = document.querySelector(`.buddy[data-user-id="ann"] .poke-cue`);
    expect(cue?.textContent).toBe("👋 Ann Lee poked you");
  });

  it("steps aside while the main window shows the same room and comes back when it does not", async () => {
    await mount(seated());
    const before = visibleFlags().length;
    const room = (showsRoom: boolean, visible = true) =>
      act(async () => {
        shell.hub.deliver("main-window-room", { visible, roomId: "r1", showsRoom });
        await settle();
      });
    await room(true);
    await room(true, false);
    await room(false);
    // Minimised (not visible) while on the room page, the overlay is back.
    expect(visibleFlags().slice(before - 1)).toEqual([true, false, true]);
  });
});
