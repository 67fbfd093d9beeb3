import { act, cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { layoutOverlay, type Dock } from "../overlayLayout";
import type { Buddy, FocusSession } from "../snapshot";
import type { TodayItem, TodayList } from "../today/todayItems";
import { OverlayWidget, focusFill, type WidgetToday } from "./OverlayWidget";
import { makeBuddy } from "../../testing/factories";

const NOW = Date.parse("2024-05-01T10:00:00Z");
const buddy = (userId: string, extra: Partial<Buddy> = {}): Buddy =>
  makeBuddy({ userId, name: userId.toUpperCase(), ...extra });
const item = (id: string, state: TodayItem["state"], text = id): TodayItem => ({ id, text, state, cheers: 0 });

function todayOf(lists: Record<string, TodayItem[]>, times: Record<string, number> = {}): WidgetToday {
  const list = (userId: string): TodayList | undefined =>
    lists[userId] ? { userId, items: lists[userId]! } : undefined;
  return {
    mine: () => list("me") ?? { userId: "me", items: [] },
    of: list,
    statusChangedAt: (id) => times[id] ?? null,
  };
}

function draw(
  buddies: Buddy[],
  opts: {
    style?: "bar" | "stack";
    dock?: Dock;
    hovered?: number | null;
    today?: WidgetToday;
    panelOpen?: boolean;
    myFocus?: FocusSession | null;
  } = {},
) {
  const style = opts.style ?? "bar";
  const dock = opts.dock ?? "up";
  const layout = layoutOverlay({
    buddies,
    size: "medium",
    quiet: false,
    style,
    dock,
    align: "right",
    roomName: "Den",
    selfActions: { focus: true, help: true },
  });
  const view = render(
    <OverlayWidget
      layout={layout}
      buddies={buddies}
      dock={dock}
      align="right"
      hovered={opts.hovered ?? null}
      myFocus={opts.myFocus ?? null}
      style={style}
      panelOpen={opts.panelOpen ?? false}
      today={opts.today ?? todayOf({})}
      now={() => Date.now()}
    />,
  );
  return { layout, view, container: view.container };
}

const bubbles = (c: HTMLElement) => [...c.querySelectorAll<HTMLElement>(".bar-bubble")];

let bubbleWidth = 120;
beforeEach(() => {
  vi.useFakeTimers({ now: NOW });
  bubbleWidth = 120;
  vi.spyOn(HTMLElement.prototype, "offsetWidth", "get").mockImplementation(function (this: HTMLElement) {
    return this.classList.contains("bar-bubble") ? bubbleWidth : 0;
  });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

const winners = () => ["a", "b", "c"].map((id) => buddy(id, { status: "celebrating", text: `won ${id}` }));

describe("bar bubbles", () => {
  it("fans three celebrating buddies' bubbles out around their heads and keeps them inside the window", () => {
    const { layout, container } = draw(winners());
    const heads = layout.items.map((i) => i.x + i.w / 2).sort((a, b) => a - b);
    expect(heads).toEqual([145, 191, 237]);
    expect(layout.width).toBe(562);
    // Aims are 49, 191 and 333; 120 wide, the first is pulled in to 6 + 60
    // and its tail, 79 away from its head, stops 12 inside the bubble.
    const list = bubbles(container);
    expect(list.map((b) => b.dataset.userId)).toEqual(["a", "b", "c"]);
    expect(list.map((b) => b.style.left)).toEqual(["66px", "191px", "333px"]);
    expect(list[0]!.querySelector<HTMLElement>(".bar-bubble-tail")!.style.left).toBe("calc(50% + 48px)");
    expect(list[1]!.querySelector<HTMLElement>(".bar-bubble-tail")!.style.left).toBe("calc(50% + 0px)");
    // Each stands 9 above the pill when docked up.
    expect(list[0]!.style.top).toBe(`${layout.pill!.y - 9}px`);
  });

  it("pulls wide bubbles back from both window edges and clamps their tails", () => {
    bubbleWidth = 480;
    const { container } = draw(winners());
    const list = bubbles(container);
    // A 562 window leaves centres between 246 and 316.
    expect(list.map((b) => b.style.left)).toEqual(["246px", "246px", "316px"]);
    expect(list[0]!.querySelector<HTMLElement>(".bar-bubble-tail")!.style.left).toBe("calc(50% - 101px)");
  });

  it("draws below the pill when docked down", () => {
    const { layout, container } = draw(winners(), { dock: "down" });
    const first = bubbles(container)[0]!;
    expect(first.className).toContain("is-below");
    expect(first.style.top).toBe(`${layout.pill!.y + layout.pill!.h + 9}px`);
  });

  it("tags a working buddy with a stuck item as needing help, and leaves plain working buddies without a bubble", () => {
    const today = todayOf({ a: [item("x", "stuck", "webhook 400")] });
    const { container } = draw([buddy("a"), buddy("b", { text: "writing docs" })], { today });
    const list = bubbles(container);
    expect(list).toHaveLength(1);
    expect(list[0]!.textContent).toContain("NEEDS HELP");
    expect(list[0]!.textContent).toContain("webhook 400");
  });

  it("stacks the most recent status change on top", () => {
    const today = todayOf({}, { a: 5000, b: 1000 });
    const { container } = draw(winners(), { today });
    const z = Object.fromEntries(bubbles(container).map((b) => [b.dataset.userId, Number(b.style.zIndex)]));
    expect(z).toEqual({ c: 10, b: 11, a: 12 });
  });

  it("shows no bubbles while a panel is open", () => {
    expect(bubbles(draw(winners(), { panelOpen: true }).container)).toHaveLength(0);
  });
});

describe("stack slides", () => {
  it("shows a slide only for the hovered head when nobody is stuck", () => {
    const buddies = [buddy("a", { text: "x" }), buddy("b"), buddy("c")];
    const probe = draw(buddies, { style: "stack" });
    expect(probe.container.querySelectorAll(".stack-slide")).toHaveLength(0);
    const hit = probe.layout.hits.findIndex((h) => h.kind === "item" && h.buddyIndex === 1);
    cleanup();
    const { container, layout } = draw(buddies, { style: "stack", hovered: hit });
    const slides = [...container.querySelectorAll<HTMLElement>(".stack-slide")];
    expect(slides.map((s) => s.dataset.userId)).toEqual(["b"]);
    expect(slides[0]!.textContent).toBe("Working");
    const head = layout.items.find((i) => i.buddyIndex === 1)!;
    expect(slides[0]!.style.top).toBe(`${head.y + head.h / 2}px`);
    expect(slides[0]!.style.left).toBe(`${layout.pill!.x - 8}px`);
  });

  it("always shows stuck buddies, with the tag and the current item's text", () => {
    const today = todayOf({ b: [item("x", "stuck", "flaky test")] });
    const { container } = draw([buddy("a", { status: "needs_hand", text: "deploy" }), buddy("b"), buddy("c")], {
      style: "stack",
      today,
    });
    const slides = [...container.querySelectorAll<HTMLElement>(".stack-slide")];
    expect(slides.map((s) => [s.dataset.userId, s.textContent]).sort()).toEqual([
      ["a", "NEEDS HELPStuck"],
      ["b", "NEEDS HELPflaky test"],
    ]);
  });
});

describe("heads, buttons and grip", () => {
  it("labels heads and marks the hovered one", () => {
    const buddies = [buddy("a", { status: "away" }), buddy("me", { isMe: true, name: "Me" })];
    const probe = draw(buddies);
    const hit = probe.layout.hits.findIndex((h) => h.kind === "item" && h.buddyIndex === 1);
    cleanup();
    const { container } = draw(buddies, { hovered: hit });
    const heads = [...container.querySelectorAll<HTMLElement>(".widget-head")];
    expect(heads.map((h) => h.getAttribute("aria-label")).sort()).toEqual(["A, Away", "You, Working"]);
    expect(container.querySelector(".widget-head.is-hover")?.getAttribute("data-user-id")).toBe("me");
    expect(container.querySelector(".widget-grip")?.textContent).toBe("⋮");
  });

  it.each([
    ["bar", "now", "✋ Need help", false],
    ["bar", "stuck", "Clear", true],
    ["stack", "stuck", "✋", true],
  ] as const)("help button in the %s with the current item %s reads %j", (style, state, text, on) => {
    const { container } = draw([buddy("a")], { style, today: todayOf({ me: [item("m", state)] }) });
    const help = container.querySelector(".widget-action.is-help")!;
    expect(help.textContent).toBe(text);
    expect(help.classList.contains("is-on")).toBe(on);
  });

  it("shows the focus session's time left and fill, ticking every second", () => {
    const session = {
      started: new Date(NOW - 5 * 60_000).toISOString(),
      until: new Date(NOW + 20 * 60_000).toISOString(),
    };
    const { container } = draw([buddy("a")], { myFocus: session });
    const focus = container.querySelector(".widget-action.is-focus")!;
    expect(focus.querySelector(".widget-focus-time")?.textContent).toBe("20:00");
    expect((focus.querySelector(".widget-focus-fill") as HTMLElement).style.width).toBe("80%");
    act(() => vi.advanceTimersByTime(1000));
    expect(container.querySelector(".widget-focus-time")?.textContent).toBe("19:59");
  });

  it("reads Focusing without an end, and ▶ Focus or the stack's icons otherwise", () => {
    const open = { started: new Date(NOW - 60_000).toISOString(), until: null };
    expect(draw([buddy("a")], { myFocus: open }).container.querySelector(".widget-focus-time")?.textContent).toBe(
      "Focusing",
    );
    expect(focusFill(open, NOW)).toBe(100);
    cleanup();
    expect(draw([buddy("a")]).container.querySelector(".is-focus")?.textContent).toBe("▶ Focus");
    cleanup();
    expect(
      draw([buddy("a")], { style: "stack", myFocus: open }).container.querySelector(".is-focus")?.textContent,
    ).toBe("■");
    cleanup();
    expect(draw([buddy("a")], { style: "stack" }).container.querySelector(".is-focus")?.textContent).toBe("▶");
  });
});
