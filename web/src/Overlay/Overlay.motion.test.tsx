// The overlay root's figure changes and tooltip, against a fake shell.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT, type Buddy, type ViewSnapshot } from "../shared/snapshot";
import { installShell, removeShell, settle, type FakeShell } from "../testing/fakeShell";
import { TodayStore } from "../shared/today/todayStore";
import { Overlay } from "./Overlay";
import { partsLoaded } from "./lazyParts";
import { makeBuddy } from "../testing/factories";

const buddy = (userId: string, patch: Partial<Buddy> = {}): Buddy => makeBuddy({ userId, ...patch });
const me = buddy("me", { isMe: true, name: "Mia" });
const seated = (patch: Partial<ViewSnapshot> = {}): ViewSnapshot => ({
  ...DEFAULT_SNAPSHOT,
  auth: "signed_in",
  mySeat: "seated",
  buddies: [me, buddy("ann"), buddy("bo")],
  ...patch,
});

let shell: FakeShell;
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
const figure = (userId: string) =>
  document.querySelectorAll<HTMLElement>(`.overlay-stage .buddy[data-user-id="${userId}"]`);
const hitOf = (kind: string, index = 0) =>
  [...document.querySelectorAll<HTMLElement>(`.overlay-hit[data-hit="${kind}"]`)][index]!;
const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  shell = installShell("overlay");
  shell.invoke.mockImplementation(async (command) =>
    command === "overlay_layout" ? { corner: "bottom-right" } : null,
  );
});
afterEach(() => {
  cleanup();
  removeShell();
  vi.useRealTimers();
});

describe("overlay figure changes", () => {
  it("keeps a figure that left on stage for its leave animation, then drops it", async () => {
    await mount(seated());
    await wait(400);
    expect(figure("bo")[0]!.className).not.toContain("is-entering");
    await publish(seated({ buddies: [me, buddy("ann")] }));
    await wait(20);
    const leaving = figure("bo");
    expect(leaving).toHaveLength(1);
    expect(leaving[0]!.className).toContain("is-leaving");
    await wait(200); // the list is compared one frame after it changed
    expect(figure("bo")).toHaveLength(1);
    await wait(20);
    expect(figure("bo")).toHaveLength(0);
  });

  it("has every figure enter again when the stage is rebuilt for a new size", async () => {
    await mount(seated());
    await wait(400);
    expect(document.querySelectorAll(".overlay-stage .is-entering")).toHaveLength(0);
    await publish(seated({ overlaySize: "large" }));
    expect(document.querySelectorAll(".overlay-stage .buddy.is-entering")).toHaveLength(3);
  });

  it("rings a figure whose owner raises a hand", async () => {
    await mount(seated());
    await publish(seated({ buddies: [me, buddy("ann", { status: "needs_hand" }), buddy("bo")] }));
    const ring = figure("ann")[0]!.querySelector<HTMLElement>(".buddy-pulse");
    expect(ring?.dataset.pulse).toBe("hand");
    expect(ring?.style.borderColor).toBe("rgb(242, 102, 92)");
    await wait(1300);
    expect(figure("ann")[0]!.querySelector(".buddy-pulse")).toBeNull();
  });
});

describe("overlay tooltip", () => {
  it("shows a stuck person's line, a name tag for others, and nothing while a pop-up is open", async () => {
    await mount(
      seated({
        buddies: [
          me,
          buddy("ann", { status: "needs_hand", text: "flaky build" }),
          buddy("bo", { profession: "Designer" }),
        ],
      }),
    );
    const items = () => [...document.querySelectorAll<HTMLElement>('.overlay-hit[data-hit="item"]')];
    const ofUser = (name: string) =>
      items().find((el) => {
        fireEvent.pointerEnter(el);
        return screen.queryByRole("tooltip")?.textContent?.includes(name);
      });
    expect(ofUser("flaky build")).toBeDefined();
    expect(screen.getByRole("tooltip").className).toContain("is-stuck");
    expect(screen.getByRole("tooltip").textContent).toBe("✋ flaky build");
    const bo = ofUser("bo")!;
    expect(screen.getByRole("img", { name: "bo · Designer" })).toBeDefined();
    expect(screen.getByRole("tooltip").style.width).toBe("150px");
    fireEvent.pointerLeave(bo);
    expect(screen.queryByRole("tooltip")).toBeNull();
    fireEvent.pointerEnter(bo);
    fireEvent.click(hitOf("grip"));
    expect(screen.queryByRole("tooltip")).toBeNull();
  });

  it("shows no figure tooltip in the bar, where hovering opens the card instead", async () => {
    await mount(seated({ overlayStyle: "bar" }));
    expect(document.querySelectorAll(".widget-head.is-entering")).toHaveLength(3);
    fireEvent.pointerEnter(hitOf("item"));
    expect(screen.queryByRole("tooltip")).toBeNull();
  });

  it("names the chip's hidden people and their states, and marks a stuck one", async () => {
    const crowd = Array.from({ length: 14 }, (_, i) => buddy(`p${i}`, { status: "needs_hand" }));
    await mount(seated({ overlaySize: "small", buddies: [me, ...crowd] }));
    const chip = document.querySelector<HTMLElement>(".overlay-chip");
    expect(chip).not.toBeNull();
    expect(chip!.getAttribute("aria-label")).toMatch(/^\d+ more people, one stuck$/);
    expect(chip!.textContent).toContain("✋");
    fireEvent.pointerEnter(hitOf("chip"));
    expect(screen.getByRole("tooltip").textContent).toMatch(/^p\d+(, p\d+)+ · stuck$/);
  });
});
