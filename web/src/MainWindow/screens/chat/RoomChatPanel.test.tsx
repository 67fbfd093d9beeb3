import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT, type ChatLine, type ViewSnapshot } from "../../../shared/snapshot";
import type { ThreadsApi } from "../../../shared/threads/threadsApi";
import { makeBuddy, makeChatLine } from "../../../testing/factories";
import { renderScreen } from "../../../testing/renderScreen";
import type { BackendFacade } from "../../backend/backendFacade";
import { THANKS_CLOSE_MS } from "../../chat/messageMenu";
import { COMPOSER_SELECTOR } from "../../frame/navigationStore";
import { RoomChatPanel } from "./RoomChatPanel";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const author = (name: string, seat: number) => ({ name, avatarId: 2, look: null, seat });

function snapshotWith(items: ChatLine[]): ViewSnapshot {
  return {
    ...DEFAULT_SNAPSHOT,
    auth: "signed_in",
    room: { id: "r1", name: "Studio" } as ViewSnapshot["room"],
    mySeat: "seated",
    buddies: [
      makeBuddy({ userId: "me", name: "Mia", isMe: true }),
      makeBuddy({ userId: "sam", name: "Sam Ortiz" }),
      makeBuddy({ userId: "sal", name: "Sally" }),
    ],
    chat: {
      ...DEFAULT_SNAPSHOT.chat,
      roomId: "r1",
      status: "ready",
      canPost: true,
      meId: "me",
      authors: { me: author("Mia", 1), sam: author("Sam Ortiz", 2), sal: author("Sally", 3) },
      items,
    },
  };
}

const quietThreads = () =>
  ({
    listStuckThreads: async () => [],
    getDiscussions: async () => [],
    toggleCheer: async () => true,
  }) as unknown as ThreadsApi;

function renderPanel(items: ChatLine[] = [], backend: Partial<BackendFacade> = {}) {
  return renderScreen(<RoomChatPanel />, {
    snapshot: snapshotWith(items),
    services: { threads: quietThreads(), backend: backend as BackendFacade },
  });
}

const box = () => screen.getByRole("textbox", { name: "Message Studio" }) as HTMLTextAreaElement;

function type(text: string) {
  fireEvent.change(box(), { target: { value: text, selectionStart: text.length, selectionEnd: text.length } });
}

describe("the composer with the mention picker", () => {
  beforeEach(() => {
    // The picker places the caret after its render on the next frame.
    vi.stubGlobal("requestAnimationFrame", (run: FrameRequestCallback) => setTimeout(() => run(0), 0));
  });

  it("is the box the frame's write-in-the-chat shortcut focuses", () => {
    renderPanel();
    expect(document.querySelector(COMPOSER_SELECTOR)).toBe(box());
  });

  it("picks the highlighted name on Enter and sends nothing; the next Enter sends the line", () => {
    const shown = renderPanel();
    type("hi @Sa");
    expect(screen.getAllByRole("option").map((o) => o.textContent)).toEqual(["Sally", "Sam Ortiz"]);
    fireEvent.keyDown(box(), { key: "ArrowDown" });
    fireEvent.keyDown(box(), { key: "Enter" });
    // The token is the name as written, spaces and all.
    expect(box().value).toBe("hi @Sam Ortiz ");
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(shown.sent()).toEqual([]);

    fireEvent.keyDown(box(), { key: "Enter" });
    expect(shown.sent()).toEqual([{ type: "send_message", text: "hi @Sam Ortiz", clientId: expect.any(String) }]);
    expect(box().value).toBe("");
  });

  it("leaves Enter to the box while text is being composed, and a new line to Shift+Enter", () => {
    const shown = renderPanel();
    type("hi @Sa");
    fireEvent.keyDown(box(), { key: "Enter", isComposing: true });
    type("hello");
    fireEvent.keyDown(box(), { key: "Enter", shiftKey: true });
    expect(shown.sent()).toEqual([]);
  });
});

describe("the message menu", () => {
  const lines = [
    makeChatLine({ id: "m1", authorId: "sam", body: "mine to report", createdAt: "2026-03-10T11:58:00Z" }),
    makeChatLine({ id: "m2", authorId: "me", body: "my own", createdAt: "2026-03-10T11:59:00Z" }),
  ];

  it("opens on a right-click of another's line only, closes on Escape, reports after the confirm, and closes 1800 ms after the thanks", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: false, toFake: ["setTimeout", "clearTimeout"] });
    const reportMessage = vi.fn(async () => {});
    renderPanel(lines, { reportMessage });
    expect(fireEvent.contextMenu(screen.getByText("my own"))).toBe(true);
    expect(screen.queryByRole("menu")).toBeNull();

    fireEvent.contextMenu(screen.getByText("mine to report"));
    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    expect(screen.queryByRole("menu")).toBeNull();

    expect(fireEvent.contextMenu(screen.getByText("mine to report"))).toBe(false);
    expect(screen.getAllByRole("menuitem").map((b) => b.textContent)).toEqual([
      "Report message",
      "Hide Sam's messages",
      "Hide Sam",
    ]);
    fireEvent.click(screen.getByRole("menuitem", { name: "Report message" }));
    expect(screen.getByText("Report this message?")).toBeTruthy();
    expect(reportMessage).not.toHaveBeenCalled();
    await act(async () => {
      fireEvent.click(screen.getByRole("menuitem", { name: "Report" }));
    });
    expect(reportMessage).toHaveBeenCalledWith("m1");
    expect(screen.getByRole("status").textContent).toContain("Thanks, we got it");
    act(() => vi.advanceTimersByTime(THANKS_CLOSE_MS - 1));
    expect(screen.queryByRole("menu")).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("keeps the menu open with the failure text when hiding fails, and drops the author's lines when it works", async () => {
    let fail = true;
    const hideMessages = vi.fn(async () => {
      if (fail) throw new Error("offline");
    });
    renderPanel(lines, { hideMessages });
    fireEvent.click(screen.getByRole("button", { name: "More options for Sam Ortiz's message" }));
    await act(async () => {
      fireEvent.click(screen.getByRole("menuitem", { name: "Hide Sam's messages" }));
    });
    expect(screen.getByRole("alert").textContent).toBe("Something went wrong. Try again.");
    expect(screen.getByText("mine to report")).toBeTruthy();

    fail = false;
    await act(async () => {
      fireEvent.click(screen.getByRole("menuitem", { name: "Hide Sam's messages" }));
    });
    expect(hideMessages).toHaveBeenLastCalledWith("sam");
    expect(screen.queryByRole("menu")).toBeNull();
    expect(screen.queryByText("mine to report")).toBeNull();
    expect(screen.getByText("my own")).toBeTruthy();
  });
});
