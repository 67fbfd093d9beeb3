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

describe("RoomScene pets and paper balls", () => {
  const withPets: Buddy[] = [
    makeBuddy({ userId: "me", name: "Dana", isMe: true, pet: "cat", petName: "Miso" }),
    makeBuddy({ userId: "ana", name: "Ana", avatarId: 3, pet: "dog", petName: " Biscuit " }),
  ];
  const reduceMotion = () =>
    vi.stubGlobal("matchMedia", (query: string) => ({ matches: query.includes("reduce"), addEventListener() {} }));
  afterEach(() => vi.unstubAllGlobals());

  it("rests other pets beside their desks with their names and walks the user's own on the floor", () => {
    render(<RoomScene {...props({ buddies: withPets })} />);
    const theirs = document.querySelector<HTMLElement>('.scene-pet[data-pet="ana"]')!;
    expect(theirs.dataset.pose).toBe("sleep");
    expect(document.querySelector('[data-pet-tag="ana"]')!.textContent).toBe("Biscuit");
    expect(screen.getByRole("button", { name: "Your cat. Click to hop" })).toBeTruthy();
    expect(document.querySelector('[data-pet-tag="me"]')!.textContent).toBe("Miso");
    // The own pet is drawn once, alive, not also as a resting picture.
    expect(document.querySelector('.scene-pet[data-pet="me"]')).toBeNull();
  });

  it("shows only the user's pet with others hidden", () => {
    const hidden = { get: () => true, set: () => {}, subscribe: () => () => {} };
    render(<RoomScene {...props({ buddies: withPets, hideOtherPets: hidden })} />);
    expect(document.querySelector('.scene-pet[data-pet="ana"]')).toBeNull();
    expect(screen.getByTestId("own-pet")).toBeTruthy();
  });

  it("rests someone's hit on its target's desk at once under reduced motion, flinching them to the left", () => {
    reduceMotion();
    const { rerender } = render(<RoomScene {...props({ buddies: withPets })} />);
    const at = Date.now();
    rerender(
      <RoomScene
        {...props({ buddies: withPets, plays: [{ id: 7, kind: "ball", from: "ana", to: "me", outcome: "hit", at }] })}
      />,
    );
    expect(document.querySelectorAll('.scene-ball.is-resting[data-rest="me"]')).toHaveLength(1);
    expect(document.querySelector('.scene-person[data-user="me"]')!.classList.contains("is-flinching")).toBe(true);
  });

  it("throws at Ana from a pull away from her, sends the hit once and never within the cool-down", () => {
    reduceMotion();
    const sent: AppCommand[] = [];
    render(<RoomScene {...props({ buddies: withPets, send: (c) => sent.push(c) })} />);
    const mine = document.querySelector<HTMLElement>('.scene-person[data-user="me"]')!;
    const ana = document.querySelector<HTMLElement>('.scene-person[data-user="ana"]')!;
    const hand = {
      x: parseFloat(mine.style.left) + parseFloat(mine.style.width) * 0.17,
      y: parseFloat(mine.style.top) + parseFloat(mine.style.height) * 0.595,
    };
    const head = {
      x: parseFloat(ana.style.left) + parseFloat(ana.style.width) / 2,
      y: parseFloat(ana.style.top) + parseFloat(ana.style.height) * 0.2,
    };
    const d = Math.hypot(head.x - hand.x, head.y - hand.y);
    const k = d / 2.75 / d;
    const pull = { clientX: hand.x - (head.x - hand.x) * k, clientY: hand.y - (head.y - hand.y) * k };
    const throwOnce = () => {
      fireEvent.pointerDown(mine, { button: 0, clientX: hand.x, clientY: hand.y });
      act(() => {
        window.dispatchEvent(new MouseEvent("pointermove", pull));
      });
      act(() => {
        window.dispatchEvent(new MouseEvent("pointerup", pull));
      });
    };
    throwOnce();
    expect(sent).toEqual([{ type: "throw_ball", to: "ana" }]);
    expect(document.querySelectorAll('.scene-ball.is-resting[data-rest="ana"]')).toHaveLength(1);
    throwOnce();
    expect(sent).toHaveLength(1);
  });
});
