import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { AppCommand, Buddy, OverlayResult } from "../../shared/snapshot";
import { BuddyCard } from "./BuddyCard";
import type { CardContext } from "./cardActions";
import { GripBadge } from "./UnreadBadges";
import { useQuickActions } from "./useQuickActions";
import { makeBuddy } from "../../testing/factories";

const NOW = Date.parse("2024-05-01T10:00:00Z");
const buddy = (extra: Partial<Buddy>): Buddy =>
  makeBuddy({ userId: "b", name: "Bo", status: "celebrating", text: "Shipped it", ...extra });
const ctx: CardContext = { holdsDesk: true, mySeat: "seated", iFocus: false, quiet: false, now: NOW };

function Harness({ b, result, sent }: { b: Buddy; result: OverlayResult | null; sent: AppCommand[] }) {
  const actions = useQuickActions({
    result,
    cheeredUsers: [],
    pokeReady: {},
    openUserId: b.userId,
    onClose: () => {},
    onToast: () => {},
    send: (c) => sent.push(c),
  });
  return (
    <BuddyCard
      buddy={b}
      context={ctx}
      focusMinutesLeft={null}
      cheeredUsers={[]}
      actions={actions}
      onClose={() => {}}
      onOpenPerson={() => {}}
      onJoinFocus={() => {}}
    />
  );
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("buddy card", () => {
  it("cheer shows Cheered with an undo that waits for the engine, then undoes", () => {
    const sent: AppCommand[] = [];
    const b = buddy({});
    const view = render(<Harness b={b} result={null} sent={sent} />);
    fireEvent.click(screen.getByRole("button", { name: "Cheer" }));
    const requestId = (sent[0] as { requestId: string }).requestId;
    expect(screen.getByText("Cheered")).toBeTruthy();
    const undo = screen.getByRole("button", { name: "Undo · 5" }) as HTMLButtonElement;
    expect(undo.disabled).toBe(true);

    view.rerender(
      <Harness b={b} result={{ requestId, kind: "cheer", userId: "b", ok: true, cheered: true }} sent={sent} />,
    );
    act(() => vi.advanceTimersByTime(1000));
    fireEvent.click(screen.getByRole("button", { name: "Undo · 4" }));
    expect(sent.at(-1)).toEqual({ type: "undo_reply", requestId });
    expect(screen.getByRole("button", { name: "Undoing…" })).toBeTruthy();

    view.rerender(
      <Harness b={b} result={{ requestId, kind: "undo", userId: "b", ok: true, cheered: false }} sent={sent} />,
    );
    expect(screen.getByRole("button", { name: "Cheer" }).getAttribute("aria-pressed")).toBe("false");
  });

  it("an away buddy's card offers only Poke", () => {
    render(<Harness b={buddy({ status: "away" })} result={null} sent={[]} />);
    expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual(["Poke", "Open in Rarederuza"]);
  });

  it("shows the failure text in the foot when a cheer fails", () => {
    const sent: AppCommand[] = [];
    const b = buddy({});
    const view = render(<Harness b={b} result={null} sent={sent} />);
    fireEvent.click(screen.getByRole("button", { name: "Cheer" }));
    const requestId = (sent[0] as { requestId: string }).requestId;
    view.rerender(<Harness b={b} result={{ requestId, kind: "cheer", userId: "b", ok: false }} sent={sent} />);
    expect(screen.getAllByRole("alert").map((e) => e.textContent)).toContain("Could not send. Try again.");
  });
});

describe("grip badge", () => {
  it("reads 99+ for 150 and labels the count with the room", () => {
    render(<GripBadge grip={{ x: 0, y: 20, w: 14, h: 28 }} count={150} more={false} roomName="Den" mode="full" />);
    expect(screen.getByRole("status").textContent).toBe("99+");
    expect(screen.getByRole("status").getAttribute("aria-label")).toBe("150 unread messages in Den");
  });
  it("keeps its last number while fading out at 0", () => {
    const view = render(<GripBadge grip={{ x: 0, y: 20, w: 14, h: 28 }} count={3} more roomName={null} mode="badge" />);
    view.rerender(<GripBadge grip={{ x: 0, y: 20, w: 14, h: 28 }} count={0} more roomName={null} mode="badge" />);
    const badge = screen.getByRole("status");
    expect(badge.textContent).toBe("3");
    expect(badge.className).toContain("is-out");
  });
});
