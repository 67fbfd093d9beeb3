import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { TodayStore } from "../today/todayStore";
import { ListDialog } from "./ListDialog";
import { TodayListEditor } from "./TodayListEditor";

// A store that never reaches a backend: every edit stays as shown.
const offlineStore = () => new TodayStore({ loadClient: () => new Promise(() => {}) });

async function storeWith(...texts: string[]) {
  const store = offlineStore();
  for (const t of texts) void store.add(t);
  return store;
}

afterEach(cleanup);

describe("TodayListEditor", () => {
  it("shows the empty text and adds trimmed items, clearing the field", async () => {
    const store = offlineStore();
    render(<TodayListEditor store={store} />);
    expect(screen.getByText("Nothing yet. Add what you’ll work on.")).toBeTruthy();
    const field = screen.getByLabelText("Add something") as HTMLInputElement;
    expect(field.maxLength).toBe(40);
    fireEvent.change(field, { target: { value: "   " } });
    fireEvent.click(screen.getByText("Add"));
    expect(store.mine().items).toHaveLength(0);
    fireEvent.change(field, { target: { value: "  Write the report " } });
    fireEvent.click(screen.getByText("Add"));
    expect(store.mine().items.map((i) => i.text)).toEqual(["Write the report"]);
    expect(field.value).toBe("");
    expect(screen.getByText("Now")).toBeTruthy();
  });

  it("replaces adding with the five-open text, and brings it back when one is ticked", async () => {
    const store = await storeWith("a", "b", "c", "d", "e");
    render(<TodayListEditor store={store} />);
    expect(screen.queryByLabelText("Add something")).toBeNull();
    expect(screen.getByText("Five open is plenty. Finish one to add another.")).toBeTruthy();
    fireEvent.click(screen.getByLabelText("Done: c"));
    expect(screen.getByLabelText("Add something")).toBeTruthy();
    expect(screen.queryByText("Five open is plenty. Finish one to add another.")).toBeNull();
  });

  it("gives the first open item no up, the last no down, a done item neither, and moves items", async () => {
    const store = await storeWith("a", "b", "c");
    void store.tick(store.mine().items[2]!.id);
    render(<TodayListEditor store={store} />);
    expect(screen.queryByLabelText("Move up: a")).toBeNull();
    expect(screen.getByLabelText("Move down: a")).toBeTruthy();
    expect(screen.queryByLabelText("Move down: b")).toBeNull();
    expect(screen.queryByLabelText("Move up: c")).toBeNull();
    expect(screen.queryByLabelText("Move down: c")).toBeNull();
    expect(screen.getByLabelText("Remove: c")).toBeTruthy();
    fireEvent.click(screen.getByLabelText("Move up: b"));
    expect(store.mine().items.map((i) => i.text)).toEqual(["b", "a", "c"]);
  });

  it("asks for help with a note cut to 80, or none, and clears it again", async () => {
    const store = await storeWith("deploy", "docs");
    const onAsking = vi.fn();
    render(<TodayListEditor store={store} onAsking={onAsking} />);
    fireEvent.click(screen.getByLabelText("Need help with deploy"));
    expect(onAsking).toHaveBeenLastCalledWith(true);
    const note = screen.getByPlaceholderText("e.g. webhook returns 400 on every event");
    expect(document.activeElement).toBe(note);
    fireEvent.change(note, { target: { value: "x".repeat(100) } });
    expect(screen.getByText("100/80")).toBeTruthy();
    fireEvent.click(screen.getByText("Ask for help"));
    expect(onAsking).toHaveBeenLastCalledWith(false);
    expect(store.mine().items[0]).toMatchObject({ state: "stuck", stuckNote: "x".repeat(80) });
    expect(screen.getByLabelText("Asked for help with deploy. Clear").getAttribute("title")).toBe(
      `Asked for help: ${"x".repeat(80)} · Click to clear`,
    );

    fireEvent.click(screen.getByLabelText("Need help with docs"));
    fireEvent.click(screen.getByText("Ask for help"));
    expect(store.mine().items[1]!.state).toBe("stuck");
    expect(store.mine().items[1]!.stuckNote).toBeUndefined();
    expect(screen.getByLabelText("Asked for help with docs. Clear").getAttribute("title")).toBe(
      "Asked for help · Click to clear",
    );

    fireEvent.click(screen.getByLabelText("Asked for help with deploy. Clear"));
    expect(store.mine().items[0]!.state).not.toBe("stuck");
  });

  it("shows a 95-character item as its first 79 characters and an ellipsis", async () => {
    const store = offlineStore();
    store.mine().items.push({ id: "x1", text: "q".repeat(95), state: "now", cheers: 0 });
    render(<TodayListEditor store={store} />);
    expect(screen.getByText(`${"q".repeat(79)}…`)).toBeTruthy();
  });

  it("hides moves and removal in compact mode and does not mark Now", async () => {
    const store = await storeWith("a", "b");
    render(<TodayListEditor store={store} compact />);
    expect(screen.queryByText("Now")).toBeNull();
    expect(screen.queryByLabelText("Remove: a")).toBeNull();
    expect(screen.queryByLabelText("Move down: a")).toBeNull();
    expect(screen.getByLabelText("Need help with a")).toBeTruthy();
  });
});

describe("ListDialog", () => {
  it("keeps Sit down disabled until an open item exists, and shows busy", async () => {
    const store = offlineStore();
    const onConfirm = vi.fn();
    const { rerender } = render(<ListDialog store={store} mode="sit" onClose={() => {}} onConfirm={onConfirm} />);
    expect(screen.getByRole("dialog", { name: "Update your list" })).toBeTruthy();
    expect((screen.getByText("Sit down") as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText("Add what you’re working on first.")).toBeTruthy();
    act(() => void store.add("Plan the week"));
    const button = screen.getByText("Sit down") as HTMLButtonElement;
    expect(button.disabled).toBe(false);
    fireEvent.click(button);
    expect(onConfirm).toHaveBeenCalledOnce();
    rerender(<ListDialog store={store} mode="sit" busy error="Nope" onClose={() => {}} onConfirm={onConfirm} />);
    expect((screen.getByText("Sitting down…").closest("button") as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByRole("alert").textContent).toBe("Nope");
  });

  it.each([
    ["save", "Save"],
    ["done", "Done"],
  ] as const)("labels the %s button %s", (mode, label) => {
    render(<ListDialog store={offlineStore()} mode={mode} onClose={() => {}} onConfirm={() => {}} />);
    expect(screen.getByRole("button", { name: label })).toBeTruthy();
  });

  it("closes on Escape, but Escape inside the ask form closes only the form; never while busy", async () => {
    const store = await storeWith("a");
    const onClose = vi.fn();
    const { rerender } = render(<ListDialog store={store} mode="save" onClose={onClose} onConfirm={() => {}} />);
    fireEvent.click(screen.getByLabelText("Need help with a"));
    const note = screen.getByPlaceholderText("e.g. webhook returns 400 on every event");
    fireEvent.keyDown(note, { key: "Escape" });
    expect(screen.queryByPlaceholderText("e.g. webhook returns 400 on every event")).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(onClose).toHaveBeenCalledOnce();

    onClose.mockClear();
    rerender(<ListDialog store={store} mode="save" busy onClose={onClose} onConfirm={() => {}} />);
    fireEvent.keyDown(document.body, { key: "Escape" });
    fireEvent.click(screen.getByTestId("list-dialog-backdrop"));
    expect(onClose).not.toHaveBeenCalled();
  });
});
