import { describe, expect, it } from "vitest";
import type { LayoutHit } from "../shared/overlayLayout";
import type { Buddy } from "../shared/snapshot";
import { clickOutcome, type ClickContext } from "./clickDispatch";
import { CLOSED, openCard, openQuick } from "./popups";
import { makeBuddy } from "../testing/factories";

const rect = { x: 0, y: 0, w: 10, h: 10 };
const buddy = (userId: string, status: Buddy["status"], isMe = false): Buddy => makeBuddy({ userId, status, isMe });
const buddies = [
  buddy("me", "working", true),
  buddy("ann", "needs_hand"),
  buddy("bo", "celebrating"),
  buddy("cy", "away"),
];
const ctx = (patch: Partial<ClickContext> = {}): ClickContext => ({
  style: "desk",
  popups: CLOSED,
  buddies,
  focusRunning: false,
  myCurrentItem: undefined,
  notice: null,
  ...patch,
});
const item = (i: number): LayoutHit => ({ kind: "item", rect, pad: 0, buddyIndex: i });
const bubble = (i: number): LayoutHit => ({ kind: "bubble", rect, pad: 0, buddyIndex: i });
const action = (a: "focus" | "help"): LayoutHit => ({ kind: "action", rect, pad: 0, action: a });
const todo = { id: "t-1", text: "ship", state: "now" as const, cheers: 0 };

describe("overlay click dispatch", () => {
  it.each<[string, LayoutHit, Partial<ClickContext>, ReturnType<typeof clickOutcome>]>([
    [
      "desk: own figure opens the status editor",
      item(0),
      { popups: { ...CLOSED, menu: true } },
      { popups: CLOSED, commands: [{ type: "open_status" }] },
    ],
    [
      "desk: another figure opens its card",
      item(1),
      { popups: { ...CLOSED, menu: true } },
      { popups: openCard("ann", false), commands: [] },
    ],
    [
      "desk: the same figure closes its card",
      item(1),
      { popups: openCard("ann", false) },
      { popups: CLOSED, commands: [] },
    ],
    [
      "desk: a quick reply gives way to the card",
      item(1),
      { popups: openQuick("ann", "stuck") },
      { popups: openCard("ann", false), commands: [] },
    ],
    [
      "bar: a figure pins its list card",
      item(2),
      { style: "bar", popups: openCard("bo", false) },
      { popups: openCard("bo", true), commands: [] },
    ],
    [
      "bar: the pinned figure closes it",
      item(2),
      { style: "stack", popups: openCard("bo", true) },
      { popups: CLOSED, commands: [] },
    ],
    ["a stuck bubble opens a stuck reply", bubble(1), {}, { popups: openQuick("ann", "stuck"), commands: [] }],
    ["a celebrating bubble opens a status reply", bubble(2), {}, { popups: openQuick("bo", "status"), commands: [] }],
    ["an away bubble does nothing", bubble(3), {}, { popups: CLOSED, commands: [] }],
    [
      "the open quick bubble closes everything",
      bubble(1),
      { popups: openQuick("ann", "stuck") },
      { popups: CLOSED, commands: [] },
    ],
    [
      "the notice author's bubble opens the mini chat",
      bubble(1),
      { notice: { lineId: "l-9", authorId: "ann" } },
      { popups: { ...CLOSED, miniChat: { userId: "ann", lineId: "l-9" } }, commands: [] },
    ],
    ["a notice by the grip opens the chat", bubble(-1), {}, { popups: CLOSED, commands: [{ type: "open_chat" }] }],
    [
      "dismiss records the notice line",
      { kind: "dismiss", rect, pad: 0 },
      { notice: { lineId: "l-3", authorId: null } },
      { popups: CLOSED, commands: [], dismissNotice: "l-3" },
    ],
    [
      "focus starts a session",
      action("focus"),
      {},
      { popups: CLOSED, commands: [{ type: "start_focus", length: 25 }] },
    ],
    [
      "focus ends a running session",
      action("focus"),
      { focusRunning: true },
      { popups: CLOSED, commands: [{ type: "end_focus" }] },
    ],
    ["help without a current item does nothing", action("help"), {}, { popups: CLOSED, commands: [] }],
    [
      "help opens the own list with the ask form",
      action("help"),
      { myCurrentItem: todo },
      { popups: openCard("me", true, "t-1"), commands: [] },
    ],
    [
      "help on a stuck item clears its note",
      action("help"),
      { myCurrentItem: { ...todo, state: "stuck" } },
      { popups: CLOSED, commands: [], clearHelp: "t-1" },
    ],
    [
      "help while the user is not shown opens the status editor",
      action("help"),
      { myCurrentItem: todo, buddies: buddies.slice(1) },
      { popups: CLOSED, commands: [{ type: "open_status" }] },
    ],
    [
      "the grip opens the menu and closes a card",
      { kind: "grip", rect, pad: 0 },
      { popups: openCard("ann", false) },
      { popups: { ...CLOSED, menu: true }, commands: [] },
    ],
    [
      "the grip closes an open menu",
      { kind: "grip", rect, pad: 0 },
      { popups: { ...CLOSED, menu: true } },
      { popups: CLOSED, commands: [] },
    ],
  ])("%s", (_name, hit, patch, expected) => {
    expect(clickOutcome(hit, ctx(patch))).toEqual(expected);
  });
});
