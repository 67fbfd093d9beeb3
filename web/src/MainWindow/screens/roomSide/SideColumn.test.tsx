import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import type { TodayItem } from "../../../shared/today/todayItems";
import type { TodayStore } from "../../../shared/today/todayStore";
import { SideColumn, type SideTab } from "./SideColumn";
import type { SidePerson } from "./sidePeople";

afterEach(cleanup);

const PEOPLE: SidePerson[] = [
  { userId: "me", name: "You", profession: null, isMe: true, avatarId: 1, look: null },
  { userId: "ana", name: "Ana", profession: "Designer", isMe: false, avatarId: 2, look: null },
];

function todayWith(others: Record<string, TodayItem[]>, mine: TodayItem[] = []) {
  const listeners = new Set<() => void>();
  const store = {
    version: 0,
    others,
    mine: () => ({ userId: "me", items: mine }),
    of: (id: string) => (store.others[id] ? { userId: id, items: store.others[id]! } : undefined),
    subscribe: (l: () => void) => (listeners.add(l), () => listeners.delete(l)),
    set(next: Record<string, TodayItem[]>) {
      store.others = next;
      store.version += 1;
      for (const l of listeners) l();
    },
    roomHistory: () => new Promise(() => {}),
  };
  return store;
}

function Column({
  today,
  focusPerson = null,
  unread = 0,
}: {
  today: unknown;
  focusPerson?: string | null;
  unread?: number;
}) {
  const [tab, setTab] = useState<SideTab>("chat");
  return (
    <SideColumn
      tab={tab}
      onTab={setTab}
      people={PEOPLE}
      now={Date.now()}
      chatUnread={unread}
      chat={<div role="log" aria-label="Chat lines" />}
      focusPerson={focusPerson}
      roomId="r1"
      chatLines={[]}
      authorName={() => null}
      today={today as TodayStore}
      openStuck={() => {}}
    />
  );
}

const stuckItem: TodayItem = { id: "i1", text: "Review the plan", state: "stuck", cheers: 0 };

describe("the side column", () => {
  it("falls back to All when the last stuck row goes, with the chat kept mounted", () => {
    const won: TodayItem = { id: "i2", text: "Ship it", state: "done", cheers: 0 };
    const today = todayWith({ ana: [stuckItem, won] });
    render(<Column today={today} />);
    fireEvent.click(screen.getByRole("tab", { name: "Stuck 1" }));
    expect(screen.getByRole("list", { name: "Stuck now" }).textContent).toContain("Ana needs help · Review the plan");
    expect(screen.getByRole("log", { hidden: true }).closest("[hidden]")).not.toBeNull();
    fireEvent.click(screen.getByRole("tab", { name: "All" }));
    fireEvent.click(screen.getByRole("tab", { name: "Stuck 1" }));
    act(() => today.set({ ana: [{ ...stuckItem, state: "todo" }, won] }));
    expect(screen.getByRole("tab", { name: "All" }).getAttribute("aria-selected")).toBe("true");
    expect(screen.getByRole("tab", { name: "Stuck 0" })).toBeTruthy();
    expect(screen.getByRole("log").closest("[hidden]")).toBeNull();
  });

  it("shows the chat's unread count on the Chat tab only while Room is chosen, and brings a focused person's list forward", () => {
    const today = todayWith({ ana: [stuckItem] });
    const { rerender } = render(<Column today={today} unread={3} />);
    expect(screen.queryByLabelText("3 unread")).toBeNull();
    rerender(<Column today={today} unread={3} focusPerson="ana" />);
    expect(screen.getByRole("tab", { name: "Room" }).getAttribute("aria-selected")).toBe("true");
    expect(screen.getByLabelText("3 unread")).toBeTruthy();
    expect(screen.getByRole("group", { name: "Ana's list" }).className).toContain("is-focus");
  });

  it("locks the add field at five open items", () => {
    const open = (i: number): TodayItem => ({ id: `m${i}`, text: `Item ${i}`, state: "todo", cheers: 0 });
    const today = todayWith({}, [1, 2, 3, 4, 5].map(open));
    render(<Column today={today} focusPerson="me" />);
    const field = screen.getByRole("textbox", { name: "Add an item" }) as HTMLInputElement;
    expect(field.disabled).toBe(true);
    expect(field.placeholder).toBe("Up to 5 open items");
  });
});
