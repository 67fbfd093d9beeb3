import { describe, expect, it } from "vitest";
import { rankItems, switcherItems, type SwitcherContext, type SwitcherItem } from "./switcherView";

const ROOMS = [
  { id: "r1", name: "Night owls" },
  { id: "r2", name: "Greenhouse crew" },
];

const inRoom = (patch: Partial<SwitcherContext> = {}): SwitcherContext => ({
  mySeat: "seated",
  myPose: "working",
  focusing: false,
  focusFeature: true,
  inRoom: true,
  rooms: ROOMS,
  currentRoomId: "r1",
  friendInvites: true,
  people: [
    { userId: "u-maya", name: "Maya", stuck: true },
    { userId: "u-ola", name: "Ola", stuck: false },
  ],
  ...patch,
});

const ids = (items: SwitcherItem[]) => items.map((i) => i.id);
const NAVIGATION = ["add", "home", "people", "explore", "ideas", "history", "settings", "feedback"];

describe("switcherItems", () => {
  it("without a room lists only the rooms, adding one and the places", () => {
    const items = switcherItems(inRoom({ inRoom: false, currentRoomId: null, mySeat: "out", people: [] }));
    expect(ids(items)).toEqual(["room:r1", "room:r2", ...NAVIGATION]);
    expect(items.every((i) => i.hint !== "Here")).toBe(true);
  });

  it("seated in a room: people with their stuck mark, then the desk actions and both invites", () => {
    const items = switcherItems(inRoom());
    expect(ids(items)).toEqual([
      "room:r1",
      "room:r2",
      "person:u-maya",
      "person:u-ola",
      "stand",
      "hand",
      "status",
      "focus",
      "invite-now",
      "invite-plan",
      ...NAVIGATION,
    ]);
    const by = (id: string) => items.find((i) => i.id === id)!;
    expect(by("room:r1").hint).toBe("Here");
    expect([by("person:u-maya").stuck, by("person:u-ola").stuck]).toEqual([true, false]);
    expect([by("stand").label, by("stand").hint]).toEqual(["Stand up", "Ctrl+Shift+S"]);
    expect([by("hand").label, by("hand").hint]).toEqual(["Mark me stuck", "Ctrl+Shift+H"]);
    expect([by("focus").label, by("focus").hint]).toEqual(["Start focus (25 min)", "Ctrl+Shift+F"]);
    expect([by("invite-now").hint, by("invite-plan").hint]).toEqual(["Ctrl+I", undefined]);
    expect(by("ideas").action).toEqual({ kind: "place", route: { tab: "explore", sub: "ideas" } });
  });

  it.each<[string, Partial<SwitcherContext>, string[], string, string | null]>([
    ["out of a desk", { mySeat: "out" }, ["sit", "status"], "Sit down", null],
    ["away", { mySeat: "away" }, ["stand", "hand", "back", "status"], "Stand up", "Mark me stuck"],
    ["with the hand raised", { myPose: "need_hand" }, ["stand", "hand", "status"], "Stand up", "Mark me not stuck"],
  ])("%s, focus switched off", (_name, patch, desk, seatLabel, handLabel) => {
    const items = switcherItems(inRoom({ ...patch, focusFeature: false }));
    const actions = items.filter((i) => i.group === "Actions").map((i) => i.id);
    expect(actions.slice(0, desk.length)).toEqual(desk);
    expect(actions).not.toContain("focus");
    expect(items.find((i) => i.action.kind === "seat")!.label).toBe(seatLabel);
    expect(items.find((i) => i.id === "hand")?.label ?? null).toBe(handLabel);
    const back = items.find((i) => i.id === "back");
    if (back) expect(back.action).toEqual({ kind: "command", command: { type: "set_away", away: false } });
  });

  it("while focusing offers to end it; invites follow the chooser's order", () => {
    const alone = switcherItems(inRoom({ focusing: true, people: [] }));
    expect(alone.find((i) => i.id === "focus")!.label).toBe("End focus");
    // Nobody else here: planning leads and carries the key.
    const invites = alone.filter((i) => i.action.kind === "invite");
    expect(invites.map((i) => [i.id, i.hint])).toEqual([
      ["invite-plan", "Ctrl+I"],
      ["invite-now", undefined],
    ]);
    const off = switcherItems(inRoom({ friendInvites: false }));
    expect(off.filter((i) => i.action.kind === "invite").map((i) => i.id)).toEqual(["invite-now"]);
  });
});

describe("rankItems", () => {
  const all = switcherItems(inRoom());
  const labels = (query: string) => rankItems(all, query).map((i) => i.label);

  it.each([
    ["", all.length],
    ["   ", all.length],
  ])("a blank query %j keeps everything in order", (query, count) => {
    expect(rankItems(all, query)).toEqual(all);
    expect(rankItems(all, query)).toHaveLength(count);
  });

  it('"set" puts Settings first and drops "Update status"', () => {
    expect(labels("set")).toEqual(["Settings"]);
  });

  const named = (...names: string[]) =>
    names.map((label, index) => ({
      id: String(index),
      group: "Rooms",
      label,
      action: { kind: "seat" },
    })) as SwitcherItem[];

  it('"gt" ranks the places found by their letters after a label that contains it', () => {
    const ranked = rankItems(named("Go to Home", "Eggtimer", "Night owls", "Settings"), "gt");
    expect(ranked.map((i) => i.label)).toEqual(["Eggtimer", "Go to Home", "Night owls"]);
  });

  it.each([
    [
      "start beats word beats contains",
      "o",
      ["Ola", "Ola-crew", "Room one", "Night owls", "Go to Home", "Greenhouse/crew"],
    ],
    ["a word after -, _ or / counts as a word", "crew", ["Greenhouse/crew", "night_crew", "Ola-crew"]],
    ["upper-case and spaces around the query are ignored", "  OLA ", ["Ola", "Ola-crew"]],
    [
      "spaces inside the query are dropped for the letters rule",
      "g h",
      ["Go to Home", "Night owls", "Greenhouse/crew", "night_crew"],
    ],
    ["letters out of order match nothing", "zq", []],
  ])("%s", (_name, query, expected) => {
    const items = named("Go to Home", "Room one", "Ola", "Night owls", "Greenhouse/crew", "night_crew", "Ola-crew");
    expect(rankItems(items, query).map((i) => i.label)).toEqual(expected);
  });

  it("ties keep the first order", () => {
    const twins = [
      { id: "a", group: "Rooms", label: "Desk A", action: { kind: "seat" } },
      { id: "b", group: "Rooms", label: "Desk B", action: { kind: "seat" } },
    ] as SwitcherItem[];
    expect(rankItems(twins, "desk").map((i) => i.id)).toEqual(["a", "b"]);
    expect(rankItems([...twins].reverse(), "desk").map((i) => i.id)).toEqual(["b", "a"]);
  });
});
