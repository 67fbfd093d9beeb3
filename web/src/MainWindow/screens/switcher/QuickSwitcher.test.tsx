import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { QuickSwitcher } from "./QuickSwitcher";
import { switcherItems } from "./switcherView";

const ITEMS = switcherItems({
  mySeat: "seated",
  myPose: "working",
  focusing: false,
  focusFeature: false,
  inRoom: true,
  rooms: [{ id: "r1", name: "Night owls" }],
  currentRoomId: "r1",
  friendInvites: false,
  people: [{ userId: "u-maya", name: "Maya", stuck: true }],
});

function open() {
  const onRun = vi.fn();
  const onClose = vi.fn();
  render(<QuickSwitcher items={ITEMS} onRun={onRun} onClose={onClose} />);
  const field = screen.getByRole("combobox", { name: "Command palette" });
  const active = () => document.getElementById(field.getAttribute("aria-activedescendant") ?? "")?.textContent ?? null;
  return { onRun, onClose, field, active };
}

afterEach(cleanup);

describe("QuickSwitcher", () => {
  it("opens focused on its field, with every row, the stuck mark, groups and key caps", () => {
    const { field } = open();
    expect(document.activeElement).toBe(field);
    expect(field.getAttribute("placeholder")).toBe("Switch room, find a person or run an action");
    const dialog = screen.getByRole("dialog", { name: "Command palette" });
    const rows = within(dialog).getAllByRole("option");
    expect(rows).toHaveLength(ITEMS.length);
    expect(rows[0]!.textContent).toBe("Night owlsRoomsHere");
    expect(within(rows[1]!).getByRole("img", { name: "Stuck" })).toBeTruthy();
    expect(within(rows[2]!).getByLabelText("Ctrl+Shift+S")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Close" })).toBeTruthy();
  });

  it("moves the active row with wrap-around, resets it on typing and runs it on Enter", () => {
    const { field, active, onRun } = open();
    expect(active()).toMatch(/^Night owls/);
    fireEvent.keyDown(field, { key: "ArrowUp" });
    expect(active()).toMatch(/^Send feedback/);
    fireEvent.keyDown(field, { key: "ArrowDown" });
    fireEvent.keyDown(field, { key: "ArrowDown" });
    expect(active()).toMatch(/^Maya/);
    fireEvent.change(field, { target: { value: "set" } });
    expect(active()).toMatch(/^Settings/);
    fireEvent.keyDown(field, { key: "Enter" });
    expect(onRun).toHaveBeenCalledWith(expect.objectContaining({ id: "settings" }));
  });

  it("hovering makes a row active; a press keeps the field's focus and the click runs it", () => {
    const { field, active, onRun } = open();
    const row = screen.getByRole("option", { name: /Update status/ });
    fireEvent.mouseEnter(row);
    expect(active()).toMatch(/^Update status/);
    expect(fireEvent.mouseDown(row)).toBe(false);
    fireEvent.click(row);
    expect(onRun).toHaveBeenCalledWith(expect.objectContaining({ id: "status" }));
    expect(document.activeElement).toBe(field);
  });

  it('says "No matches" and runs nothing on Enter when nothing ranks', () => {
    const { field, onRun } = open();
    fireEvent.change(field, { target: { value: "zzqx" } });
    expect(screen.queryAllByRole("option")).toHaveLength(0);
    expect(screen.getByRole("status").textContent).toBe("No matches");
    fireEvent.keyDown(field, { key: "Enter" });
    expect(onRun).not.toHaveBeenCalled();
  });

  it("closes on Escape, on the backdrop, and not on a press inside", () => {
    const { field, onClose } = open();
    fireEvent.pointerDown(field);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(field, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
    cleanup();
    const again = open();
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(again.onClose).toHaveBeenCalled();
  });
});
