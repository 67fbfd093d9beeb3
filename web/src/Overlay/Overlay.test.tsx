import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT, type Buddy, type ViewSnapshot } from "../shared/snapshot";
import { installShell, removeShell, settle, type FakeShell } from "../testing/fakeShell";
import { TodayStore } from "../shared/today/todayStore";
import { Overlay } from "./Overlay";
import { partsLoaded } from "./lazyParts";
import { ZOOM_KEY } from "./zoomState";
import { makeBuddy } from "../testing/factories";

const buddy = (userId: string, patch: Partial<Buddy> = {}): Buddy => makeBuddy({ userId, ...patch });
const me = buddy("me", { isMe: true });
const seated = (patch: Partial<ViewSnapshot> = {}): ViewSnapshot => ({
  ...DEFAULT_SNAPSHOT,
  auth: "signed_in",
  mySeat: "seated",
  buddies: [me, buddy("ann")],
  ...patch,
});

let shell: FakeShell;
let reply: unknown;
const layoutCalls = () =>
  shell.invoke.mock.calls
    .filter(([c]) => c === "overlay_layout")
    .map(([, a]) => a as { width: number; height: number; rects: unknown[]; visible: boolean; style: string });
const commands = () => shell.emitted.filter((e) => e.event === "qm://command").map((e) => e.payload);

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
const hit = (kind: string) => document.querySelector(`.overlay-hit[data-hit="${kind}"]`) as HTMLElement;

beforeEach(() => {
  localStorage.clear();
  shell = installShell("overlay");
  reply = { corner: "bottom-right" };
  shell.invoke.mockImplementation(async (command) => (command === "overlay_layout" ? reply : null));
});
afterEach(() => {
  cleanup();
  removeShell();
  vi.useRealTimers();
});

describe("overlay root and the native side", () => {
  it("reports each change of the layout once, and hides when the rules say so", async () => {
    await mount({ ...DEFAULT_SNAPSHOT, auth: "signed_out" });
    await publish(seated());
    await publish(seated()); // an equal snapshot changes nothing
    await publish(seated({ mySeat: "out" }));
    await publish(seated({ overlayShowMe: false, buddies: [me] }));
    await publish(seated({ overlayHidden: true }));
    await publish(seated({ overlayStyle: "bar" }));
    const calls = layoutCalls();
    expect(calls.map((c) => c.visible)).toEqual([false, true, false, true]);
    expect(calls.at(-1)!.style).toBe("bar");
    expect(calls[1]!.rects.length).toBeGreaterThan(0);
    for (let i = 1; i < calls.length; i++) expect(calls[i]).not.toEqual(calls[i - 1]);
  });

  it("adopts the corner of the reply and of the anchor event, and drops a native user size", async () => {
    reply = { corner: "top-left" };
    await mount(seated());
    expect(screen.getByTestId("overlay-view").dataset.corner).toBe("top-left");
    shell.invoke.mockImplementation(async (command) => {
      if (command === "overlay_user_size") return { width: 500, height: 300 };
      return command === "overlay_layout" ? {} : null;
    });
    await act(async () => {
      shell.hub.deliver("qm://overlay-anchor", { corner: "bottom-left" });
      await settle();
    });
    expect(screen.getByTestId("overlay-view").dataset.corner).toBe("bottom-left");
    const names = shell.invoke.mock.calls.map(([c]) => c);
    expect(names.filter((n) => n === "overlay_user_size").length).toBe(2);
    expect(names).toContain("overlay_clear_user_size");
  });

  it("keeps a failed layout call from moving the corner", async () => {
    reply = { corner: "top-right" };
    await mount(seated());
    shell.invoke.mockImplementation(async (command) => {
      if (command === "overlay_layout") throw new Error("window gone");
      return null;
    });
    await publish(seated({ buddies: [me, buddy("ann"), buddy("bo")] }));
    expect(screen.getByTestId("overlay-view").dataset.corner).toBe("top-right");
  });
});

describe("overlay pointer input", () => {
  it("treats a 3 px wiggle as a click and 5 px as a window drag without a click", async () => {
    await mount(seated({ buddies: [me] }));
    const own = hit("item");
    fireEvent.pointerDown(own, { button: 0, clientX: 50, clientY: 50 });
    fireEvent.pointerMove(window, { clientX: 53, clientY: 50, buttons: 1 });
    fireEvent.pointerUp(window);
    fireEvent.click(own);
    await act(settle);
    expect(commands()).toEqual([{ type: "open_status" }]);
    expect(shell.invoke.mock.calls.some(([c]) => c === "plugin:window|start_dragging")).toBe(false);

    fireEvent.pointerDown(own, { button: 0, clientX: 50, clientY: 50 });
    fireEvent.pointerMove(window, { clientX: 54, clientY: 53, buttons: 1 });
    fireEvent.click(own);
    await act(settle);
    expect(shell.invoke.mock.calls.some(([c]) => c === "plugin:window|start_dragging")).toBe(true);
    expect(commands()).toHaveLength(1);
  });

  it("opens the menu from the grip and runs its items", async () => {
    await mount(seated({ chat: { ...DEFAULT_SNAPSHOT.chat, roomId: "r1", unread: 2 } }));
    const closed = layoutCalls().at(-1)!;
    await act(async () => {
      fireEvent.pointerEnter(hit("grip"));
      fireEvent.click(hit("grip"));
      await settle();
    });
    const items = [...document.querySelectorAll<HTMLElement>("[role=menuitem]")].map((b) => b.textContent);
    expect(items).toEqual([
      "Open chat",
      "Update status",
      "I'm stuck",
      "Stand up",
      "Reset position",
      "Hide widget",
      "Open Rarederuza",
    ]);
    const menu = layoutCalls().at(-1)!;
    expect(menu.rects.length).toBe(closed.rects.length + 1);
    expect(menu.width).toBeGreaterThanOrEqual(236);
    await act(async () => {
      fireEvent.click(screen.getByRole("menuitem", { name: "Hide widget" }));
      await settle();
    });
    expect(commands()).toEqual([{ type: "set_overlay_hidden", hidden: true }]);
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("adds a whole-window rectangle while the chevron is dragged", async () => {
    await mount(seated());
    const chevron = hit("chevron");
    expect(chevron).not.toBeNull();
    await act(async () => {
      fireEvent.pointerDown(chevron, { button: 0, screenX: 900, screenY: 700 });
      await settle();
    });
    const during = layoutCalls().at(-1)!;
    expect(during.rects.at(-1)).toEqual({ x: 0, y: 0, w: during.width, h: during.height });
    await act(async () => {
      fireEvent.pointerUp(window);
      await settle();
    });
    const after = layoutCalls().at(-1)!;
    expect(after.rects).not.toContainEqual({ x: 0, y: 0, w: after.width, h: after.height });
  });
});

describe("overlay zoom", () => {
  it("starts from the stored zoom, stores wheel changes, and a size choice stores 1", async () => {
    localStorage.setItem(ZOOM_KEY, "1.2");
    await mount(seated());
    const first = layoutCalls()[0]!;
    fireEvent.wheel(screen.getByTestId("overlay-view"), { deltaY: -20, ctrlKey: true });
    await act(settle);
    const zoomed = Number(localStorage.getItem(ZOOM_KEY));
    expect(zoomed).toBeGreaterThan(1.2);
    expect(layoutCalls().at(-1)!.width).toBeGreaterThan(first.width);
    fireEvent.wheel(screen.getByTestId("overlay-view"), { deltaY: -20 });
    expect(Number(localStorage.getItem(ZOOM_KEY))).toBe(zoomed);

    await act(async () => {
      fireEvent.click(hit("grip"));
      await settle();
    });
    await act(async () => {
      fireEvent.click(screen.getByRole("menuitemradio", { name: "Standard" }));
      await settle();
    });
    expect(localStorage.getItem(ZOOM_KEY)).toBe("1");
    expect(commands()).toEqual([{ type: "set_overlay_size", size: "medium" }]);
  });
});
