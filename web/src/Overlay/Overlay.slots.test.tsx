// The overlay root with the bar and stack widget, the list card, the quick
// reply, the mini chat and the update flag in place, against a fake shell.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_NOTIFY_PREFS, setNotifyPrefs } from "../shared/notify/notifyPrefs";
import { DEFAULT_SNAPSHOT, type Buddy, type ChatLine, type ViewSnapshot } from "../shared/snapshot";
import { installShell, removeShell, settle, type FakeShell } from "../testing/fakeShell";
import type { TodayList } from "../shared/today/todayItems";
import { TodayStore } from "../shared/today/todayStore";
import { UpdateStore } from "../shared/update/updateStore";
import { Overlay, UPDATE_FLAG_TEXT } from "./Overlay";
import { partsLoaded } from "./lazyParts";
import { ASK_QUESTION } from "./parts/ListCard";
import { MINI_CHAT_WIDTH } from "./parts/miniChatSize";
import type { UpdateSource } from "./updateFlag";
import { followUpdates } from "./updateFollow";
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
const withUnread = (lines: ChatLine[]): Partial<ViewSnapshot> => ({
  chat: {
    ...DEFAULT_SNAPSHOT.chat,
    roomId: "r1",
    items: lines,
    unread: lines.length,
    meId: "me",
    authors: { ann: { name: "Ann Lee", avatarId: 2, look: null, seat: 1 } },
  },
});

let shell: FakeShell;
const commands = () =>
  shell.emitted
    .filter((e) => e.event === "qm://command")
    .map((e) => e.payload as { type: string } & Record<string, unknown>);
const lastLayout = () =>
  shell.invoke.mock.calls
    .filter(([c]) => c === "overlay_layout")
    .map(([, a]) => a as { width: number; height: number })
    .at(-1)!;

/** A today store whose lists are given, never loaded. */
function todayWith(lists: { mine?: TodayList; of?: Record<string, TodayList> } = {}): TodayStore {
  const today = new TodayStore({ loadClient: () => new Promise(() => {}) });
  if (lists.mine) vi.spyOn(today, "mine").mockReturnValue(lists.mine);
  vi.spyOn(today, "of").mockImplementation((userId) => lists.of?.[userId]);
  return today;
}

async function publish(snapshot: ViewSnapshot) {
  await act(async () => {
    shell.hub.deliver("qm://state", snapshot);
    await settle();
  });
}
async function mount(snapshot: ViewSnapshot, props: { today?: TodayStore; update?: UpdateSource } = {}) {
  // The stage and the pop-ups are a chunk of their own, in before the overlay first shows.
  await partsLoaded;
  render(<Overlay today={props.today ?? todayWith()} update={props.update} />);
  await act(settle);
  await publish(snapshot);
}
const hits = (kind: string) => [...document.querySelectorAll<HTMLElement>(`.overlay-hit[data-hit="${kind}"]`)];
const click = (element: Element) => act(async () => fireEvent.click(element));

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

describe("the bar and stack widget", () => {
  it.each(["bar", "stack"] as const)(
    "draws the %s widget in place of the desk figures, one head per person",
    async (style) => {
      await mount(seated({ overlayStyle: style }));
      const widget = document.querySelector(`[data-testid="overlay-stage"] .overlay-widget.is-${style}`);
      expect(widget).not.toBeNull();
      expect([...widget!.querySelectorAll(".widget-head")].map((h) => h.getAttribute("data-user-id"))).toEqual([
        "me",
        "ann",
      ]);
      expect(document.querySelector(".buddy")).toBeNull();
      expect(document.querySelector(".overlay-pill")).toBeNull();

      await publish(seated({ overlayStyle: "desk" }));
      expect(document.querySelector(".overlay-widget")).toBeNull();
      expect(document.querySelectorAll(".buddy")).toHaveLength(2);
    },
  );
});

describe("the list card", () => {
  it("opens on a bar head with that person's list, and Help asks for their person view and closes it", async () => {
    const list: TodayList = {
      userId: "ann",
      items: [{ id: "i1", text: "deploy", state: "stuck", stuckNote: "CI red", cheers: 0 }],
    };
    await mount(seated({ overlayStyle: "bar" }), { today: todayWith({ of: { ann: list } }) });
    const before = lastLayout().height;
    await click(hits("item")[1]!);

    const card = screen.getByRole("dialog", { name: "Ann Lee" });
    expect(card.closest('[data-panel="card"]')).not.toBeNull();
    expect(card.textContent).toContain("deploy");
    expect(card.textContent).toContain("CI red");
    expect(lastLayout().height).toBeGreaterThan(before);

    await click(screen.getByRole("button", { name: "Help" }));
    // Ann celebrates, so her status view, not the stuck one.
    expect(commands().filter((c) => c.type === "open_person")).toEqual([
      { type: "open_person", userId: "ann", view: "status" },
    ]);
    expect(screen.queryByRole("dialog", { name: "Ann Lee" })).toBeNull();
  });

  it("shows the user's own list with the ask form when the help button asks, and keeps it past the auto-close", async () => {
    const mine: TodayList = { userId: "me", items: [{ id: "m1", text: "write docs", state: "now", cheers: 0 }] };
    await mount(seated({ overlayStyle: "bar" }), { today: todayWith({ mine }) });
    const help = hits("action").at(-1)!;
    await click(help);
    const card = screen.getByRole("dialog", { name: "Your list" });
    expect(card.textContent).toContain(ASK_QUESTION);
    await act(() => new Promise((r) => setTimeout(r, 1700)));
    expect(screen.getByRole("dialog", { name: "Your list" })).toBeTruthy();
  });
});

describe("the quick reply", () => {
  const openQuick = async () => {
    await mount(seated({ overlaySize: "medium" }));
    // Ann's status bubble; the user's own figure carries none.
    await click(hits("bubble")[0]!);
    return screen.getByRole("dialog", { name: "Reply to Ann Lee" });
  };

  it("opens on a status bubble, and a text chip sends the reply at once", async () => {
    const quick = await openQuick();
    expect(quick.closest('[data-panel="quick"]')).not.toBeNull();
    await click(screen.getByRole("button", { name: "Congrats!" }));
    const sent = commands().filter((c) => c.type === "send_reply");
    expect(sent).toHaveLength(1);
    expect(sent[0]).toMatchObject({ userId: "ann", target: "status", text: "Congrats!" });
    expect(sent[0]!.requestId).toMatch(/^ov-\d+-\d+$/);
  });

  it("drops the half-written reply and the keyboard when it closes, so it opens empty again", async () => {
    await openQuick();
    const field = screen.getByPlaceholderText("Reply to Ann Lee…") as HTMLInputElement;
    await act(async () => fireEvent.change(field, { target: { value: "nice one" } }));
    await act(settle);
    const focus = () =>
      shell.invoke.mock.calls.filter(([c]) => c === "overlay_set_key_focus").map(([, a]) => (a as { on: boolean }).on);
    expect(focus()).toEqual([true]);

    await act(async () => fireEvent.keyDown(field, { key: "Escape" }));
    await act(settle);
    expect(screen.queryByRole("dialog", { name: "Reply to Ann Lee" })).toBeNull();
    expect(focus()).toEqual([true, false]);

    await click(hits("bubble")[0]!);
    expect((screen.getByPlaceholderText("Reply to Ann Lee…") as HTMLInputElement).value).toBe("");
    expect(commands().filter((c) => c.type === "send_reply")).toEqual([]);
  });
});

describe("the mini chat", () => {
  it("opens from the notice in a panel of its own, marks the chat read, and answers in the chat", async () => {
    await mount(seated(withUnread([line("l1", "ann", "anyone free?")])));
    expect(document.querySelector(".chat-notice")).not.toBeNull();
    await click(hits("bubble").at(-1)!);

    const chat = screen.getByRole("dialog", { name: "Room chat" });
    expect(chat.closest('[data-panel="chat"]')).not.toBeNull();
    expect(document.querySelector(".chat-notice")).toBeNull();
    expect(chat.querySelector('[aria-current="true"]')?.getAttribute("data-line-id")).toBe("l1");
    expect(lastLayout().width).toBeGreaterThanOrEqual(MINI_CHAT_WIDTH);
    expect(commands().filter((c) => c.type === "chat_mark_read")).toHaveLength(1);

    const field = screen.getByPlaceholderText("Reply in chat");
    await act(async () => fireEvent.change(field, { target: { value: "  me!  " } }));
    await act(async () => fireEvent.keyDown(field, { key: "Enter" }));
    expect(commands().filter((c) => c.type === "send_chat_reply")).toEqual([
      expect.objectContaining({ type: "send_chat_reply", userId: "ann", text: "me!" }),
    ]);

    await click(screen.getByRole("button", { name: "Open chat" }));
    expect(screen.queryByRole("dialog", { name: "Room chat" })).toBeNull();
    expect(
      commands()
        .map((c) => c.type)
        .slice(-2)
        .sort(),
    ).toEqual(["chat_mark_read", "open_chat"]);
  });
});

describe("the update state", () => {
  it("follows the main window's update state and restarts from the menu", async () => {
    const restartApp = vi.fn(async () => null);
    const store = new UpdateStore({ restartApp });
    await mount(seated(), { update: followUpdates(store) });
    expect(shell.emitted.some((e) => e.event === "qm://update-get")).toBe(true);
    expect(screen.queryByText(UPDATE_FLAG_TEXT)).toBeNull();

    await act(async () => {
      shell.hub.deliver("qm://update-state", { phase: "ready" });
      await settle();
    });
    // Without its version the payload is not an update state.
    expect(screen.queryByText(UPDATE_FLAG_TEXT)).toBeNull();

    await act(async () => {
      shell.hub.deliver("qm://update-state", { phase: "ready", version: "2.0.0" });
      await settle();
    });
    expect(screen.getByText(UPDATE_FLAG_TEXT)).toBeTruthy();

    await click(hits("grip")[0]!);
    await click(screen.getByRole("menuitem", { name: "Update ready · Restart" }));
    expect(restartApp).toHaveBeenCalledTimes(1);
    expect(screen.queryByText(UPDATE_FLAG_TEXT)).toBeNull();
  });

  it("loads the window's own update follower after the first paint and then shows what it hears", async () => {
    await mount(seated());
    await vi.waitFor(() => expect(shell.emitted.some((e) => e.event === "qm://update-get")).toBe(true));
    await act(async () => {
      shell.hub.deliver("qm://update-state", { phase: "ready", version: "2.0.0" });
      await settle();
    });
    expect(screen.getByText(UPDATE_FLAG_TEXT)).toBeTruthy();
  });
});
