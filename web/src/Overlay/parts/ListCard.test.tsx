import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useDismiss } from "../../shared/dismissStack";
import type { Buddy } from "../../shared/snapshot";
import type { TodayItem, TodayList } from "../../shared/today/todayItems";
import { listCardHeight } from "../listCardSize";
import { ASK_PLACEHOLDER, ListCard, type ListCardEdits } from "./ListCard";
import { makeBuddy } from "../../testing/factories";

const buddy = (extra: Partial<Buddy> = {}): Buddy => makeBuddy({ userId: "b", name: "Bo", ...extra });
const item = (id: string, state: TodayItem["state"], extra: Partial<TodayItem> = {}): TodayItem => ({
  id,
  text: `task ${id}`,
  state,
  cheers: 0,
  ...extra,
});
const listOf = (items: TodayItem[], userId = "b"): TodayList => ({ userId, items });

function edits(): ListCardEdits & Record<"tick" | "askHelp" | "clearHelp" | "cheer", ReturnType<typeof vi.fn>> {
  return {
    tick: vi.fn(async () => {}),
    askHelp: vi.fn(async () => {}),
    clearHelp: vi.fn(async () => {}),
    cheer: vi.fn(async () => {}),
  };
}

/** The card inside something that, like the overlay, closes every pop-up on Escape. */
function Harness({
  b,
  list,
  today,
  initialAsk = null,
  onClose = () => {},
  onOpenPerson = () => {},
}: {
  b: Buddy;
  list: TodayList | undefined;
  today: ListCardEdits;
  initialAsk?: string | null;
  onClose?: () => void;
  onOpenPerson?: (id: string, view: "stuck" | "status") => void;
}) {
  const [askId, setAskId] = useState<string | null>(initialAsk);
  const [open, setOpen] = useState(true);
  useDismiss(open, () => {
    setOpen(false);
    onClose();
  });
  if (!open) return <p>closed</p>;
  return (
    <ListCard
      buddy={b}
      list={list}
      askId={askId}
      onAsk={setAskId}
      onClose={onClose}
      onOpenPerson={onOpenPerson}
      today={today}
    />
  );
}

afterEach(cleanup);

const rowTexts = () => [...document.querySelectorAll(".list-row-text")].map((e) => e.textContent);

describe("list card", () => {
  it("shows at most five rows, stuck first, then current, to do and done, with the head count", () => {
    const items = [
      item("d1", "done"),
      item("t1", "todo"),
      item("n", "now"),
      item("d2", "done"),
      item("t2", "todo"),
      item("s", "stuck"),
    ];
    render(<Harness b={buddy({ name: "Bo" })} list={listOf(items)} today={edits()} />);
    expect(rowTexts()).toEqual(["task s", "task n", "task t1", "task t2", "task d1"]);
    expect(screen.getByText("2 of 6")).toBeTruthy();
    expect(screen.getByText("Bo")).toBeTruthy();
    expect(screen.getByText("Working")).toBeTruthy();
  });

  it.each([
    [true, "Nothing yet.", "Your list"],
    [false, "No list today.", "Bo"],
  ])("an empty list for isMe=%s reads %j", (isMe, empty, title) => {
    render(<Harness b={buddy({ isMe })} list={undefined} today={edits()} />);
    expect(screen.getByText(empty)).toBeTruthy();
    expect(screen.getByRole("dialog").getAttribute("aria-label")).toBe(title);
    expect(document.querySelector(".list-card-count")).toBeNull();
  });

  it("ticks the user's own items done and back, and clears a stuck item's help", () => {
    const today = edits();
    const items = [item("s", "stuck", { stuckNote: "auth fails" }), item("n", "now"), item("d", "done", { cheers: 2 })];
    render(<Harness b={buddy({ isMe: true })} list={listOf(items, "me")} today={today} />);
    fireEvent.click(screen.getByRole("checkbox", { name: "Done: task n" }));
    fireEvent.click(screen.getByRole("checkbox", { name: "Undo task d" }));
    expect(today.tick.mock.calls).toEqual([["n"], ["d"]]);
    expect(screen.getByText("Needs help")).toBeTruthy();
    expect(screen.getByText("auth fails")).toBeTruthy();
    expect(screen.getByText("🎉 2")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Clear Needs help: task s" }));
    expect(today.clearHelp).toHaveBeenCalledWith("s");
    // Only open items that are not stuck can ask for help.
    expect(screen.getAllByRole("button", { name: /^Ask for help:/ }).map((b) => b.getAttribute("aria-label"))).toEqual([
      "Ask for help: task n",
    ]);
  });

  it("asks for help with a trimmed note cut to 80, then closes the form", () => {
    const today = edits();
    render(<Harness b={buddy({ isMe: true })} list={listOf([item("n", "now")], "me")} today={today} />);
    fireEvent.click(screen.getByRole("button", { name: "Ask for help: task n" }));
    const field = screen.getByPlaceholderText(ASK_PLACEHOLDER) as HTMLInputElement;
    expect(document.activeElement).toBe(field);
    expect(screen.getByText("What’s blocking you?", { exact: false })).toBeTruthy();
    fireEvent.change(field, { target: { value: `   ${"x".repeat(90)}  ` } });
    fireEvent.click(screen.getByRole("button", { name: "Ask for help" }));
    expect(today.askHelp).toHaveBeenCalledWith("n", "x".repeat(80));
    expect(screen.queryByPlaceholderText(ASK_PLACEHOLDER)).toBeNull();
  });

  it("sends an empty note as no note", () => {
    const today = edits();
    render(<Harness b={buddy({ isMe: true })} list={listOf([item("n", "now")], "me")} today={today} initialAsk="n" />);
    fireEvent.change(screen.getByPlaceholderText(ASK_PLACEHOLDER), { target: { value: "   " } });
    fireEvent.click(screen.getByRole("button", { name: "Ask for help" }));
    expect(today.askHelp).toHaveBeenCalledWith("n", "");
  });

  it("Escape or Cancel closes only the form, not the card", () => {
    const onClose = vi.fn();
    render(
      <Harness
        b={buddy({ isMe: true })}
        list={listOf([item("n", "now")], "me")}
        today={edits()}
        initialAsk="n"
        onClose={onClose}
      />,
    );
    fireEvent.keyDown(screen.getByPlaceholderText(ASK_PLACEHOLDER), { key: "Escape" });
    expect(screen.queryByPlaceholderText(ASK_PLACEHOLDER)).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Ask for help: task n" }));
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(screen.queryByPlaceholderText(ASK_PLACEHOLDER)).toBeNull();
    // With the form closed, Escape closes the card.
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["needs_hand", "stuck"],
    ["working", "status"],
  ] as const)(
    "another's stuck item offers Help, which opens the person (status %s → %s) and closes",
    (status, view) => {
      const onClose = vi.fn();
      const onOpenPerson = vi.fn();
      render(
        <Harness
          b={buddy({ status })}
          list={listOf([item("s", "stuck")])}
          today={edits()}
          onClose={onClose}
          onOpenPerson={onOpenPerson}
        />,
      );
      expect(screen.queryByRole("checkbox")).toBeNull();
      fireEvent.click(screen.getByRole("button", { name: "Help" }));
      expect(onOpenPerson).toHaveBeenCalledWith("b", view);
      expect(onClose).toHaveBeenCalled();
    },
  );

  it("another's done item can be cheered; their open items have no buttons", () => {
    const today = edits();
    render(<Harness b={buddy()} list={listOf([item("n", "now"), item("d", "done")])} today={today} />);
    expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual(["Cheer"]);
    fireEvent.click(screen.getByRole("button", { name: "Cheer" }));
    expect(today.cheer).toHaveBeenCalledWith("b", "d");
  });
});

describe("list card height", () => {
  it("counts the help note of a stuck item shown first even when it sits late in the list", () => {
    const items = [
      ...["a", "b", "c", "d", "e"].map((id) => item(id, "done")),
      item("s", "stuck", { stuckNote: "why" }),
    ];
    // 38 + 5 rows × 30 + one note × 16 + 20
    expect(listCardHeight(listOf(items), false)).toBe(224);
    expect(listCardHeight(undefined, true)).toBe(38 + 30 + 104 + 20);
    expect(listCardHeight(listOf(items), true)).toBe(320);
  });
});
