import { describe, expect, it } from "vitest";
import {
  edgeEnabled,
  hoverCardX,
  menuPlacement,
  nextEnabled,
  personMenuItems,
  pokeLabel,
  roomInfoLeft,
  type MenuState,
} from "./personMenu";

const base: MenuState = {
  name: "Maya",
  status: "working",
  seated: true,
  canPlay: true,
  focusing: false,
  celebratingPost: null,
  cheerPending: false,
  relation: "none",
  quillmoorStep: "idle",
  pokeWaitMs: 0,
};

const labels = (s: Partial<MenuState>) =>
  personMenuItems({ ...base, ...s }).map((i) => (i.disabled ? `(${i.label})` : i.label));

describe("menu entries by state", () => {
  it.each<[string, Partial<MenuState>, string[]]>([
    [
      "not seated, stuck person",
      { seated: false, status: "needs_hand" },
      ["Sit down to help", "View profile", "Report or hide Maya"],
    ],
    ["not seated, working person", { seated: false }, ["Sit down to reply", "View profile", "Report or hide Maya"]],
    [
      "seated, working, can play",
      {},
      ["Poke Maya", "Throw a paper ball", "Reply", "Add quillmoor", "View profile", "Report or hide Maya"],
    ],
    [
      "seated, stuck",
      { status: "needs_hand", relation: "request_sent" },
      [
        "Help Maya",
        "Poke Maya",
        "Throw a paper ball",
        "Reply",
        "(Request sent)",
        "View profile",
        "Report or hide Maya",
      ],
    ],
    [
      "celebrating with a post, cheered",
      { status: "celebrating", celebratingPost: { cheered: true }, canPlay: false, relation: "quillmoor" },
      ["(Cheered)", "Reply", "View profile", "Report or hide Maya"],
    ],
    [
      "celebrating without a post",
      { status: "celebrating", celebratingPost: null, canPlay: false, relation: "request_received" },
      ["Reply", "Accept quillmoor", "View profile", "Report or hide Maya"],
    ],
    [
      "cheer pending",
      {
        status: "celebrating",
        celebratingPost: { cheered: false },
        cheerPending: true,
        canPlay: false,
        relation: null,
      },
      ["(Cheer Maya)", "Reply", "View profile", "Report or hide Maya"],
    ],
    [
      "focusing person",
      { focusing: true, relation: null },
      ["(Maya is focusing)", "Reply", "View profile", "Report or hide Maya"],
    ],
    ["away person: no play", { status: "away", relation: null }, ["Reply", "View profile", "Report or hide Maya"]],
    [
      "poke waiting",
      { pokeWaitMs: 2100, quillmoorStep: "sending" },
      ["(Poked · 3s)", "Throw a paper ball", "Reply", "(Sending...)", "View profile", "Report or hide Maya"],
    ],
    [
      "accepted",
      { canPlay: false, relation: "request_received", quillmoorStep: "linked" },
      ["Reply", "(Rarederuza now)", "View profile", "Report or hide Maya"],
    ],
  ])("%s", (_name, state, expected) => {
    expect(labels(state)).toEqual(expected);
  });

  it("styles only the report entry quiet", () => {
    expect(
      personMenuItems(base)
        .filter((i) => i.quiet)
        .map((i) => i.key),
    ).toEqual(["report"]);
  });
});

describe("poke wait", () => {
  it.each([
    [3000, "Poked · 3s"],
    [2001, "Poked · 3s"],
    [1, "Poked · 1s"],
    [0, "Poke Maya"],
    [-500, "Poke Maya"],
  ])("%i ms reads %s", (ms, label) => {
    expect(pokeLabel("Maya", ms).label).toBe(label);
  });
});

describe("menu placement", () => {
  const win = { width: 800, height: 600 };
  it.each([
    // 4 entries: 66 + 136 + 14 = 216 high.
    ["above when it fits", { x: 400, y: 300, bottom: 420 }, 4, false, { x: 400, top: 74 }],
    ["kept 140 px from the left", { x: 20, y: 300, bottom: 420 }, 4, false, { x: 140, top: 74 }],
    ["kept 140 px from the right", { x: 790, y: 300, bottom: 420 }, 4, false, { x: 660, top: 74 }],
    ["below when there is no room above", { x: 400, y: 100, bottom: 220 }, 4, false, { x: 400, top: 226 }],
    ["below, kept off the bottom", { x: 400, y: 150, bottom: 500 }, 4, false, { x: 400, top: 376 }],
    ["the error line adds 40", { x: 400, y: 300, bottom: 420 }, 4, true, { x: 400, top: 34 }],
    ["no bottom known: above, never over 8", { x: 400, y: 100, bottom: null }, 4, false, { x: 400, top: 8 }],
    ["taller than the window: never over 8", { x: 400, y: 100, bottom: 200 }, 20, false, { x: 400, top: 8 }],
  ] as const)("%s", (_name, anchor, entries, error, expected) => {
    expect(menuPlacement(anchor, win, entries, error)).toEqual(expected);
  });
});

describe("keyboard over enabled entries", () => {
  const items = [{ disabled: false }, { disabled: true }, { disabled: false }, { disabled: true }];
  it("skips disabled entries and wraps", () => {
    expect(nextEnabled(items, 0, 1)).toBe(2);
    expect(nextEnabled(items, 2, 1)).toBe(0);
    expect(nextEnabled(items, 0, -1)).toBe(2);
    expect(edgeEnabled(items, false)).toBe(0);
    expect(edgeEnabled(items, true)).toBe(2);
    expect(nextEnabled([{ disabled: true }], 0, 1)).toBe(-1);
  });
});

describe("the other pop-ups' placement", () => {
  it("keeps the hover card 130 px from the edges and room info between 12 and width − 332", () => {
    expect([hoverCardX(20, 800), hoverCardX(400, 800), hoverCardX(790, 800)]).toEqual([130, 400, 670]);
    expect([roomInfoLeft(0, 800), roomInfoLeft(300, 800), roomInfoLeft(700, 800), roomInfoLeft(100, 300)]).toEqual([
      12, 300, 468, 12,
    ]);
  });
});
