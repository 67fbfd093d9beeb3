import { describe, expect, it } from "vitest";
import { makeTodayRow } from "../../../testing/factories";
import {
  agoWords,
  arcOrder,
  arcPose,
  bubblePlace,
  bubbleWidth,
  cheeredCount,
  flip,
  FLIP_REST,
  type FlipEvent,
  forYouRooms,
  helpRows,
  type HomePerson,
  type HomeRoom,
  notInLine,
  roomBubble,
  roomCardLine,
  roomChip,
  sceneShares,
  seatCard,
  whenWords,
  winReads,
  winsFrom,
  clockWords,
  dayWord,
} from "./homeRules";

const person = (userId: string, over: Partial<HomePerson> = {}): HomePerson => ({
  userId,
  name: userId,
  avatarId: 1,
  look: null,
  isMe: false,
  here: true,
  away: false,
  pose: "working",
  nowText: null,
  winText: null,
  lastInAt: null,
  focusLeft: null,
  ...over,
});

const room = (id: string, people: HomePerson[] = [], over: Partial<HomeRoom> = {}): HomeRoom => ({
  id,
  name: id,
  theme: "snowy_cabin",
  seatCount: 10,
  hereFallback: 0,
  people,
  loaded: true,
  ...over,
});

const local = (y: number, mo: number, d: number, h = 0, mi = 0) => new Date(y, mo - 1, d, h, mi).getTime();

describe("the rooms arc", () => {
  const ids = (n: number) => Array.from({ length: n }, (_, i) => ({ id: `r${i + 1}` }));
  const laid = (n: number, current: string | null) =>
    arcOrder(ids(n), current).map((c) => `${c.kind === "room" ? c.room.id : "new"}@${c.offset}`);

  it.each([
    [1, "r1", ["r1@0", "new@1"]],
    [2, "r1", ["r2@-1", "r1@0", "new@1"]],
    // The current room last in the list still sits in the middle.
    [3, "r3", ["r1@-1", "r3@0", "r2@1", "new@2"]],
    [5, "r2", ["r1@-2", "r3@-1", "r2@0", "r4@1", "r5@2", "new@3"]],
    [2, null, ["r1@0", "r2@1", "new@2"]],
  ])("%i rooms with %s current", (n, current, expected) => {
    expect(laid(n, current)).toEqual(expected);
  });

  it.each([
    [0, -4, 0, 1.035],
    [1, 4, 0.7, 1],
    [-2, 16, -1.6, 1],
    [3, 32, 2.6, 1],
    [-4, 52, -3.6, 1],
    [7, 52, 3.6, 1],
  ])("a card at offset %i is lowered %i px, turned %f° and scaled %f", (d, lower, rotate, scale) => {
    expect(arcPose(d)).toMatchObject({ lower, rotate, scale });
  });
});

describe("the card flip", () => {
  const run = (...events: FlipEvent[]) => events.reduce(flip, FLIP_REST);
  it.each<[FlipEvent[], { flipped: boolean; pinned: boolean }]>([
    [["hovered"], { flipped: true, pinned: false }],
    [["hovered", "left"], { flipped: false, pinned: false }],
    [["art"], { flipped: true, pinned: true }],
    [["art", "left"], { flipped: true, pinned: true }],
    [["art", "art"], { flipped: false, pinned: false }],
    // A hover flip is not pinned, so the art's click pins it rather than unflipping.
    [["hovered", "art"], { flipped: true, pinned: true }],
    [["whosIn", "left"], { flipped: true, pinned: true }],
    [["whosIn", "back"], { flipped: false, pinned: false }],
    [["art", "hovered"], { flipped: true, pinned: true }],
  ])("%j", (events, expected) => {
    expect(run(...events)).toEqual(expected);
  });
});

describe("time words", () => {
  const now = local(2026, 3, 12, 18, 30); // a Thursday evening

  it.each([
    [local(2026, 3, 12, 18, 0), "a moment ago"],
    [local(2026, 3, 12, 9, 0), "this morning"],
    [local(2026, 3, 12, 12, 0), "this afternoon"],
    [local(2026, 3, 12, 17, 0), "this evening"],
    [local(2026, 3, 11, 23, 59), "yesterday"],
    [local(2026, 3, 9, 10, 0), "on Monday"],
    [local(2026, 3, 6, 10, 0), "on Friday"],
    [local(2026, 3, 5, 10, 0), "last week"],
  ])("when %s", (at, words) => {
    expect(whenWords(at, now)).toBe(words);
  });

  it.each([
    [30_000, "now"],
    [60_000, "1m ago"],
    [59 * 60_000, "59m ago"],
    [60 * 60_000, "1h ago"],
    [23.9 * 3_600_000, "23h ago"],
    [24 * 3_600_000, "yesterday"],
    [48 * 3_600_000, "2d ago"],
    [-5_000, "now"],
  ])("ago %i ms", (back, words) => {
    expect(agoWords(now - back, now)).toBe(words);
  });

  it.each([
    [new Date(2026, 2, 12, 9, 0), "9 AM", "Today"],
    [new Date(2026, 2, 13, 21, 30), "9:30 PM", "Tmrw"],
    [new Date(2026, 2, 15, 0, 5), "12:05 AM", "Sun"],
    [new Date(2026, 2, 12, 12, 0), "12 PM", "Today"],
  ])("%s reads %s on %s", (at, clock, day) => {
    expect(clockWords(at)).toBe(clock);
    expect(dayWord(at, now)).toBe(day);
  });
});

describe("the mini scene", () => {
  it.each([
    [0, []],
    [1, [0.5]],
    [2, [0.32, 0.68]],
    [3, [0.2, 0.5, 0.8]],
    [4, [0.14, 0.38, 0.62, 0.86]],
    [6, [0.14, 0.38, 0.62, 0.86]],
  ])("%i people stand at %j", (n, shares) => {
    expect(sceneShares(n)).toEqual(shares);
  });

  it.each([
    ["Hi", 84],
    ["x".repeat(12), 84.8],
    ["x".repeat(30), 132],
  ])("a bubble for %j is %f px wide", (text, width) => {
    expect(bubbleWidth(text)).toBeCloseTo(width, 5);
  });

  it("keeps the bubble inside the scene with its tail toward the person", () => {
    const nearEdge = bubblePlace("x".repeat(30), 10, 212, 120, 52);
    expect(nearEdge.left).toBe(4);
    // The person stands left of the bubble's centre; the tail leans as far as it may.
    expect(nearEdge.tail).toBe(-(132 / 2 - 12));
    expect(nearEdge.bottom).toBeCloseTo(120 - 0.9 * 52 - 6, 5);
    const right = bubblePlace("Hi", 210, 212, 120, 52);
    expect(right.left + right.width).toBe(208);
    const centred = bubblePlace("Hi", 106, 212, 120, 52);
    expect(centred).toMatchObject({ left: 64, tail: 0 });
  });

  it("bubbles the first stuck person, else the first celebrating, never the user", () => {
    const me = person("me", { isMe: true, pose: "need_hand" });
    expect(
      roomBubble(
        room("a", [me, person("b", { pose: "celebrating", winText: "Shipped" }), person("c", { pose: "need_hand" })]),
      ),
    ).toEqual({
      userId: "c",
      kind: "stuck",
      text: "Needs a hand",
    });
    expect(roomBubble(room("a", [me, person("b", { pose: "celebrating" })]))).toMatchObject({
      kind: "win",
      text: "A win",
    });
    expect(roomBubble(room("a", [me]))).toBeNull();
  });
});

describe("help rows", () => {
  const row = makeTodayRow;

  it("lists a person stuck in two rooms once, newest first, with the best text", () => {
    const sam = (_roomId: string) => person("sam", { pose: "need_hand", nowText: "the build" });
    const rooms = [
      room("a", [person("me", { isMe: true, pose: "need_hand" }), sam("a")]),
      room("b", [sam("b"), person("ravi", { here: false, pose: null })]),
    ];
    const today = [
      row("a", "sam", { statusChangedAt: "2026-03-12T09:00:00Z" }),
      row("b", "ravi", {
        needsHelp: true,
        nowItem: "Deploy",
        nowState: "stuck",
        helpNote: "VPN?",
        statusChangedAt: "2026-03-12T10:00:00Z",
      }),
      row("a", "me", { needsHelp: true }),
    ];
    const rows = helpRows(rooms, today);
    expect(rows.map((r) => [r.userId, r.roomId, r.text, r.note])).toEqual([
      ["ravi", "b", "Deploy", "VPN?"],
      ["sam", "a", "the build", null],
    ]);
  });

  it("falls back to the words for a hand with nothing said", () => {
    expect(helpRows([room("a", [person("p", { pose: "need_hand" })])], [])[0]?.text).toBe("Needs a hand");
  });
});

describe("wins", () => {
  const now = local(2026, 3, 12, 15, 0);
  const who = { userId: "maya", name: "Maya", avatarId: 2, look: null, roomId: "a", roomName: "A" };
  const item = (id: string, state: string, finishedAt: string | null) => ({
    id,
    text: id,
    state,
    finishedAt,
    cheers: 0,
    cheeredByMe: false,
  });

  it("counts only items finished since local midnight", () => {
    const items = [
      item("late-yesterday", "done", new Date(local(2026, 3, 11, 23, 59)).toISOString()),
      item("midnight", "done", new Date(local(2026, 3, 12, 0, 0)).toISOString()),
      item("open", "open", null),
      item("noon", "done", new Date(local(2026, 3, 12, 12, 0)).toISOString()),
    ];
    expect(winsFrom(items, who, now).map((w) => w.id)).toEqual(["midnight", "noon"]);
  });

  it("reads each person's list once, never the user's, only with something done", () => {
    const r = (userId: string, roomId: string, doneToday: number) => makeTodayRow(roomId, userId, { doneToday });
    expect(winReads([r("maya", "a", 1), r("maya", "b", 2), r("me", "a", 3), r("leo", "a", 0)], "me")).toEqual([
      { userId: "maya", roomId: "a" },
    ]);
  });

  it.each([
    [0, false, 0],
    [0, true, 1],
    [3, false, 2],
  ])("a cheer on %i (cheering %s) shows %i", (count, cheering, shown) => {
    expect(cheeredCount(count, cheering)).toBe(shown);
  });
});

describe("cards and the seat card", () => {
  const now = local(2026, 3, 12, 15, 0);

  it.each([
    [room("a", [], { loaded: false, hereFallback: 3 }), "3 here"],
    [room("a", [], { loaded: false, hereFallback: 0 }), "Quiet"],
    [room("a", [person("x", { here: false })]), "Quiet"],
    [room("a", [person("x"), person("y", { pose: "need_hand" })]), "2 here · 1 stuck"],
  ])("the chip %#", (r, chip) => {
    expect(roomChip(r)).toBe(chip);
  });

  it.each([
    [
      [person("a"), person("b", { pose: "need_hand" }), person("c", { pose: "celebrating" })],
      ["b needs help", "c: a win"],
    ],
    [
      [person("a", { away: true }), person("b")],
      ["a is away", "b is in"],
    ],
    [
      [person("a", { here: false, lastInAt: new Date(local(2026, 3, 12, 9)).toISOString() })],
      ["a was in this morning"],
    ],
    [[person("a", { here: false })], ["Nobody in yet today."]],
    [[person("me", { isMe: true })], ["Only you so far."]],
  ])("the card's line %#", (people, line) => {
    expect(roomCardLine(room("r", people), now)).toEqual(line);
  });

  it("names who is not in, latest first", () => {
    const r = room("r", [
      person("a", { here: false, lastInAt: new Date(local(2026, 3, 11, 10)).toISOString() }),
      person("b", { here: false, lastInAt: new Date(local(2026, 3, 12, 9)).toISOString() }),
      person("c", { here: false }),
      person("d"),
    ]);
    expect(notInLine(r, now)).toBe("Not in: b, a +1 · last in this morning");
    expect(notInLine(room("r", [person("c", { here: false })]), now)).toBe("Not in: c · not in yet");
  });

  it("offers the two busiest other rooms to sit in", () => {
    const rooms = [
      room("cur"),
      room("a", [], { loaded: false, hereFallback: 1 }),
      room("b", [person("x"), person("y")]),
      room("c", [person("z")]),
    ];
    expect(seatCard(null, "out", rooms)).toEqual({ state: "none" });
    expect(seatCard("cur", "away", rooms)).toEqual({ state: "seated", away: true });
    const sit = seatCard("cur", "out", rooms);
    expect(sit.state === "sit" && sit.otherRooms.map((r) => r.id)).toEqual(["b", "a"]);
  });
});

describe("for you", () => {
  const pub = (id: string, here: number, hereIds: string[] = []) => ({
    id,
    name: id,
    theme: "t",
    here,
    about: null,
    hereIds,
  });

  it("ranks by recent people held, then people here, then listed order; top three", () => {
    const rooms = [
      pub("quiet", 0),
      pub("mine", 9),
      pub("busy", 6),
      pub("two", 2, ["leo"]),
      pub("tie-a", 3),
      pub("tie-b", 3),
    ];
    expect(forYouRooms(rooms, new Set(["mine"]), new Set(["leo"])).map((r) => r.id)).toEqual(["two", "busy", "tie-a"]);
  });
});
