import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT, type AppCommand, type Buddy, type ChatLine, type ChatState } from "../../../shared/snapshot";
import { makeBuddy, makeChatLine } from "../../../testing/factories";
import type { PersonHint } from "../../people/personSheet";
import { RoomScene, type RoomSceneProps } from "./RoomScene";
import { CARD_DELAY_MS } from "./personPointer";

let size = { width: 1000, height: 640 };
beforeEach(() => {
  size = { width: 1000, height: 640 };
  vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockImplementation(function (this: HTMLElement) {
    return this.classList.contains("room-scene-stage") ? size.width : 0;
  });
  vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockImplementation(function (this: HTMLElement) {
    return this.classList.contains("room-scene-stage") ? size.height : 0;
  });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

const chat = (items: ChatLine[] = []): ChatState => ({
  ...DEFAULT_SNAPSHOT.chat,
  roomId: "r1",
  status: "ready",
  items,
  canPost: true,
  meId: "me",
});

const people: Buddy[] = [
  makeBuddy({ userId: "me", name: "Dana", isMe: true }),
  makeBuddy({ userId: "ana", name: "Ana", avatarId: 3, visitJoinedAt: "2026-03-02T09:00:00Z" }),
];

function props(patch: Partial<RoomSceneProps> = {}): RoomSceneProps {
  return {
    theme: "greenhouse",
    roomName: "Night Owls",
    roomId: "r1",
    buddies: people,
    meId: "me",
    selectedId: null,
    onSelect: () => {},
    focusing: {},
    plays: [],
    pokeReady: {},
    canPlay: true,
    canJoin: true,
    send: () => {},
    starter: false,
    seatCount: 5,
    myStatus: { canEdit: true, pose: "working", needsCheckIn: false, error: null },
    chat: chat(),
    hiddenAuthors: new Set(),
    onSeeList: () => {},
    today: {
      mine: () => ({ userId: "me", items: [] }),
      of: () => undefined,
      statusChangedAt: () => null,
      cheer: () => {},
      version: 0,
    },
    art: null,
    useDecor: () => ({ placed: [], load: "ready", loadError: null, notice: null, reload: () => {} }),
    ...patch,
  };
}

describe("RoomScene", () => {
  it("draws nobody before its box has a size", () => {
    size = { width: 0, height: 0 };
    render(<RoomScene {...props()} />);
    expect(screen.getByTestId("room-scene").dataset.people).toBe("0");
    expect(screen.queryByRole("button", { name: "Ana" })).toBeNull();
  });

  it("names each figure and its state, and marks the user's desk when they are out", () => {
    const { rerender } = render(<RoomScene {...props()} />);
    expect(screen.getByRole("button", { name: "You" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Ana" }).getAttribute("aria-description")).toBe("Working");
    expect(screen.queryByTestId("your-desk")).toBeNull();
    rerender(<RoomScene {...props({ buddies: people.slice(1) })} />);
    expect(screen.getByTestId("your-desk").textContent).toBe("Your desk");
  });

  it("opens the card 400 ms after a click, and pokes instead on a double-click", () => {
    vi.useFakeTimers();
    const opened: PersonHint[] = [];
    const sent: AppCommand[] = [];
    render(<RoomScene {...props({ openCard: (p) => opened.push(p), send: (c) => sent.push(c) })} />);
    const ana = screen.getByRole("button", { name: "Ana" });
    fireEvent.click(ana);
    act(() => void vi.advanceTimersByTime(CARD_DELAY_MS));
    expect(opened).toEqual([
      {
        userId: "ana",
        name: "Ana",
        avatarId: 3,
        look: null,
        roomName: "Night Owls",
        roomStyle: "greenhouse",
        inRoom: true,
        visitJoinedAt: "2026-03-02T09:00:00Z",
      },
    ]);
    fireEvent.click(ana);
    fireEvent.click(ana);
    fireEvent.doubleClick(ana);
    act(() => void vi.advanceTimersByTime(CARD_DELAY_MS));
    expect(opened).toHaveLength(1);
    expect(sent).toEqual([{ type: "poke", to: "ana" }]);
  });

  it("floats a new chat line over its author and drops it after its lifetime", () => {
    vi.useFakeTimers();
    const history = [makeChatLine({ id: "1", authorId: "ana", body: "old news", createdAt: new Date().toISOString() })];
    const { rerender } = render(<RoomScene {...props({ chat: chat(history) })} />);
    expect(screen.queryByRole("button", { name: /said:/ })).toBeNull();
    const fresh = makeChatLine({ id: "2", authorId: "ana", body: "lunch?", createdAt: new Date().toISOString() });
    rerender(<RoomScene {...props({ chat: chat([...history, fresh]) })} />);
    expect(screen.getByRole("button", { name: "Ana said: lunch?. Open the room chat" })).toBeTruthy();
    act(() => void vi.advanceTimersByTime(6000 + 40));
    expect(screen.queryByRole("button", { name: /said:/ })).toBeNull();
  });

  it("offers a focusing person's join and sends it", () => {
    const sent: AppCommand[] = [];
    const focusing = { ana: { started: new Date(Date.now() - 60_000).toISOString(), until: null } };
    render(<RoomScene {...props({ focusing, send: (c) => sent.push(c) })} />);
    expect(screen.getByRole("button", { name: "Ana" }).getAttribute("aria-description")).toBe("Focus · no timer");
    fireEvent.click(screen.getAllByRole("button", { name: "Join" })[0]!);
    expect(sent).toEqual([{ type: "join_focus", userId: "ana" }]);
  });

  it("offers no join for a session whose end has passed", () => {
    const focusing = {
      ana: {
        started: new Date(Date.now() - 3_600_000).toISOString(),
        until: new Date(Date.now() - 60_000).toISOString(),
      },
    };
    render(<RoomScene {...props({ focusing })} />);
    expect(screen.queryByRole("button", { name: "Join" })).toBeNull();
    expect(document.querySelectorAll("[data-lamp]")).toHaveLength(0);
  });

  it("marks a rise in someone's cheers with a 🎉 for 1.5 s", () => {
    vi.useFakeTimers();
    const listWith = (cheers: number) => ({
      mine: () => ({ userId: "me", items: [] }),
      of: (id: string) =>
        id === "ana"
          ? { userId: "ana", items: [{ id: "i1", text: "Ship", state: "now" as const, cheers }] }
          : undefined,
      statusChangedAt: () => null,
      cheer: () => {},
      version: cheers,
    });
    const { rerender } = render(<RoomScene {...props({ today: listWith(0) })} />);
    expect(document.querySelectorAll(".scene-reaction")).toHaveLength(0);
    rerender(<RoomScene {...props({ today: listWith(1) })} />);
    expect(document.querySelectorAll(".scene-reaction")).toHaveLength(1);
    act(() => void vi.advanceTimersByTime(1500));
    expect(document.querySelectorAll(".scene-reaction")).toHaveLength(0);
  });
});
