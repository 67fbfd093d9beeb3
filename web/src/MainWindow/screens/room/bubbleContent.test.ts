import { describe, expect, it } from "vitest";
import type { TodayItem, TodayList } from "../../../shared/today/todayItems";
import {
  bubbleContent,
  cheerTotal,
  latestFinished,
  shortText,
  speechLifetime,
  type BubbleInput,
} from "./bubbleContent";

const NOW = Date.parse("2026-03-02T10:00:00Z");
const ago = (minutes: number) => new Date(NOW - minutes * 60_000).toISOString();
const item = (id: string, state: TodayItem["state"], text = id, patch: Partial<TodayItem> = {}): TodayItem => ({
  id,
  text,
  state,
  cheers: 0,
  ...patch,
});
const list = (...items: TodayItem[]): TodayList => ({ userId: "u", items });
const input = (patch: Partial<BubbleInput>): BubbleInput => ({
  buddy: { status: "working", text: "" },
  list: undefined,
  focus: undefined,
  now: NOW,
  ...patch,
});

describe("short text", () => {
  it.each([
    { text: "  two   words \n here ", limit: 60, out: "two words here" },
    { text: "x".repeat(60), limit: 60, out: "x".repeat(60) },
    { text: "x".repeat(61), limit: 60, out: `${"x".repeat(59)}…` },
    { text: `${"a".repeat(58)} bcd`, limit: 60, out: `${"a".repeat(58)}…` },
    { text: "😀".repeat(61), limit: 60, out: `${"😀".repeat(59)}…` },
  ])("$text.length characters at limit $limit", ({ text, limit, out }) => {
    expect(shortText(text, limit)).toBe(out);
  });
});

describe("bubble variant and content", () => {
  it.each([
    {
      name: "away wins over everything",
      patch: { buddy: { status: "away", text: "Lunch" }, list: list(item("s", "stuck")) },
      variant: "away",
      headline: "Lunch",
      chip: "AWAY",
    },
    {
      name: "a stuck item beside another current item: the current one as headline, the stuck one below",
      patch: {
        list: list(item("now", "now", "Write docs"), item("s", "stuck", "Flaky test", { stuckNote: "Only on CI" })),
      },
      variant: "help",
      headline: "Write docs",
      chip: "NEEDS HELP",
      stuckLine: "✋ Needs help: Flaky test",
      note: "Only on CI",
    },
    {
      name: "the current item itself stuck: no second line",
      patch: { list: list(item("s", "stuck", "Flaky test")) },
      variant: "help",
      headline: "Flaky test",
      stuckLine: null,
    },
    {
      name: "needs_hand without a stuck item: the status text",
      patch: { buddy: { status: "needs_hand", text: "CSS grid" }, list: list(item("a", "now", "Layout")) },
      variant: "help",
      headline: "CSS grid",
    },
    {
      name: "finished 4 minutes ago celebrates with its cheers",
      patch: { list: list(item("d", "done", "Shipped", { doneAt: ago(4), cheers: 2 }), item("n", "now", "Next")) },
      variant: "celebrate",
      headline: "Shipped",
      chip: "CELEBRATING",
      cheers: 2,
      cheerId: "d",
    },
    {
      name: "finished 5 minutes ago is back to working",
      patch: { list: list(item("d", "done", "Shipped", { doneAt: ago(5) }), item("n", "now", "Next")) },
      variant: "working",
      headline: "Next",
    },
    {
      name: "finished 5 minutes ago with nothing left is done",
      patch: { list: list(item("d", "done", "Shipped", { doneAt: ago(5) })) },
      variant: "done",
      headline: "All done today",
    },
    {
      name: "celebrating status without a finished item: the current item, no cheers",
      patch: { buddy: { status: "celebrating", text: "" }, list: list(item("n", "now", "Next")) },
      variant: "celebrate",
      headline: "Next",
      cheers: null,
    },
    {
      name: "focus with a timer",
      patch: { list: list(item("n", "now", "Essay")), focus: { started: ago(15), until: ago(-15) } },
      variant: "focus",
      headline: "Essay",
      focusLine: "15m left",
      focusLeft: 0.5,
    },
    {
      name: "open-ended focus without an item",
      patch: { focus: { started: ago(15), until: null } },
      variant: "focus",
      headline: "Deep work",
      focusLine: "No timer",
      focusLeft: 1,
    },
    {
      name: "a focus session past its end is no focus",
      patch: { list: list(item("n", "now", "Essay")), focus: { started: ago(30), until: ago(1) } },
      variant: "working",
    },
    {
      name: "the user's own empty day asks",
      patch: { ownEditable: true },
      variant: "ghost",
      headline: "What are you working on?",
      chip: null,
    },
    { name: "someone else's empty day is done", patch: {}, variant: "done", headline: "All done today" },
    {
      name: "the user's own day with a status text is not a ghost",
      patch: { ownEditable: true, buddy: { status: "working", text: "Reading" } },
      variant: "done",
    },
  ] as const)("$name", ({ patch, name: _name, ...expected }) => {
    const content = bubbleContent(input(patch as Partial<BubbleInput>));
    expect(content).toMatchObject(expected);
  });

  it("cuts the headline at 60 and the note at 80 characters", () => {
    const content = bubbleContent(
      input({ list: list(item("s", "stuck", "h".repeat(70), { stuckNote: "n".repeat(90) })) }),
    );
    expect([...content.headline]).toHaveLength(60);
    expect([...content.note!]).toHaveLength(80);
  });

  it("takes the latest finish, the later item on a tie, and counts bad times as 0", () => {
    expect(
      latestFinished(list(item("a", "done", "a", { doneAt: ago(3) }), item("b", "done", "b", { doneAt: ago(3) })))?.id,
    ).toBe("b");
    expect(
      latestFinished(list(item("a", "done", "a", { doneAt: ago(3) }), item("b", "done", "b", { doneAt: "soon" })))?.id,
    ).toBe("a");
    expect(cheerTotal(list(item("a", "done", "a", { cheers: 2 }), item("b", "now", "b", { cheers: 1 })))).toBe(3);
  });
});

describe("speech lifetime", () => {
  it.each([
    { length: 1, ms: 6000 },
    { length: 60, ms: 6000 },
    { length: 61, ms: 7000 },
    { length: 90, ms: 7000 },
    { length: 91, ms: 8000 },
    { length: 300, ms: 10_000 },
  ])("$length characters live $ms ms", ({ length, ms }) => {
    expect(speechLifetime("x".repeat(length))).toBe(ms);
  });
});
