import { describe, expect, it } from "vitest";
import type { StuckThread } from "../../../../shared/threads/threadsApi";
import {
  SitDownFlow,
  pillCorner,
  pillZone,
  sitForm,
  startsDismissed,
  statusCommand,
  stuckBannerPerson,
} from "./sitRules";

describe("sit form", () => {
  it.each([
    { name: "a free desk opens the card", others: 2, seats: 5, taken: false, seat: "out", form: "card" },
    { name: "a full room opens the pill", others: 4, seats: 4, taken: false, seat: "out", form: "pill" },
    { name: "a taken desk is never full to its owner", others: 4, seats: 4, taken: true, seat: "out", form: "card" },
    { name: "more people than desks is full too", others: 6, seats: 4, taken: false, seat: "out", form: "pill" },
    { name: "seated shows nothing", others: 4, seats: 4, taken: false, seat: "seated", form: "none" },
    { name: "away shows nothing", others: 1, seats: 4, taken: false, seat: "away", form: "none" },
  ] as const)("$name", ({ others, seats, taken, seat, form }) => {
    const dismissed = startsDismissed({ mySeat: seat, othersPresent: others, seatCount: seats, deskTaken: taken });
    expect(sitForm(seat, dismissed)).toBe(form);
  });
});

describe("pill corner", () => {
  const stage = { width: 1000, height: 600 };
  const leftDesk = { x: 100, y: 400, width: 80, height: 80 };
  const rightDesk = { x: 820, y: 400, width: 80, height: 80 };
  const topDesk = { x: 100, y: 20, width: 80, height: 80 };
  const inRight = { x: 800, y: 500, width: 40, height: 40 };
  const inLeft = { x: 40, y: 500, width: 40, height: 40 };
  it.each([
    { name: "desk on the left, clear elsewhere: the other corner", desk: leftDesk, marks: [], corner: "right" },
    { name: "desk on the right, in its own zone: moves left", desk: rightDesk, marks: [], corner: "left" },
    { name: "desk high on the left: stays on the desk's side", desk: topDesk, marks: [], corner: "left" },
    { name: "desk's side clear but a stuck figure there: moves", desk: topDesk, marks: [inLeft], corner: "right" },
    {
      name: "both blocked, fewer on the other side: moves",
      desk: leftDesk,
      marks: [inRight, { ...inLeft, x: 200 }],
      corner: "right",
    },
    { name: "both blocked equally: keeps the desk's side", desk: leftDesk, marks: [inRight], corner: "left" },
  ])("$name", ({ desk, marks, corner }) => {
    expect(pillCorner({ stage, desk, marks })).toBe(corner);
  });

  it("keeps its zone inside a small stage", () => {
    expect(pillZone("right", { width: 300, height: 200 })).toEqual({ x: 12, y: 44, width: 276, height: 144 });
    expect(pillZone("left", stage)).toEqual({ x: 12, y: 288, width: 320, height: 300 });
  });
});

describe("stuck banner person", () => {
  const thread = (userId: string, stuckSince: string, solvedAt: string | null = null): StuckThread => ({
    id: `t-${userId}-${stuckSince}`,
    roomId: "r",
    userId,
    stuckSince,
    solvedAt,
    closedAt: null,
  });
  const buddies = [
    { userId: "me", name: "You", status: "needs_hand", isMe: true },
    { userId: "leo", name: "Leo", status: "needs_hand", isMe: false },
    { userId: "sam", name: "Sam", status: "working", isMe: false },
    { userId: "ava", name: "Ava", status: "needs_hand", isMe: false },
  ] as const;
  it.each([
    { name: "without threads: the first stuck other", threads: [], who: "leo" },
    {
      name: "the newest open stuck chat wins",
      threads: [thread("leo", "2026-01-01T10:00:00Z"), thread("ava", "2026-01-01T11:00:00Z")],
      who: "ava",
    },
    {
      name: "a solved chat does not count",
      threads: [thread("ava", "2026-01-01T11:00:00Z", "2026-01-01T11:30:00Z")],
      who: "leo",
    },
    { name: "the user's own chat is never named", threads: [thread("me", "2026-01-01T12:00:00Z")], who: "leo" },
    {
      name: "a chat of someone no longer stuck is ignored",
      threads: [thread("sam", "2026-01-01T12:00:00Z")],
      who: "leo",
    },
  ])("$name", ({ threads, who }) => {
    expect(stuckBannerPerson(buddies, "me", threads)?.userId).toBe(who);
  });
  it("names nobody when only the user is stuck", () => {
    expect(stuckBannerPerson(buddies.slice(0, 1), "me", [])).toBeNull();
  });
});

describe("sitting down with a status", () => {
  const room = { id: "r1", name: "Room", seatCount: 5, theme: "greenhouse" };
  const snap = (patch: object = {}) => ({
    room,
    mySeat: "out" as const,
    busy: false,
    error: null,
    needsCheckIn: false,
    ...patch,
  });

  it.each([
    {
      name: "a check-in leaves the working pose out",
      needs: true,
      pose: "working",
      command: { type: "check_in", workingOn: "Logo" },
    },
    {
      name: "a check-in keeps a stuck pose",
      needs: true,
      pose: "need_hand",
      command: { type: "check_in", workingOn: "Logo", pose: "need_hand" },
    },
    {
      name: "without a check-in the pose is set",
      needs: false,
      pose: "working",
      command: { type: "set_pose", pose: "working", text: "Logo" },
    },
  ] as const)("$name", ({ needs, pose, command }) => {
    expect(statusCommand({ text: "Logo", pose }, needs)).toEqual(command);
  });

  it("sends the status once seated, then opens the helped person's chat", () => {
    const flow = new SitDownFlow();
    expect(flow.start(snap(), { text: "Logo", pose: "working" }, "leo")).toEqual({ type: "sit_down" });
    expect(flow.onSnapshot(snap({ busy: true })).commands).toEqual([]);
    expect(flow.onSnapshot(snap({ mySeat: "seated", needsCheckIn: true }))).toEqual({
      commands: [{ type: "check_in", workingOn: "Logo" }],
      openStuckOf: "leo",
    });
    expect(flow.waiting).toBe(false);
  });

  it.each([
    { name: "a failed sit-down", steps: [snap({ busy: true }), snap({ error: "Something went wrong. Try again." })] },
    { name: "a room change", steps: [snap({ room: { ...room, id: "r2" } })] },
  ])("drops the remembered status after $name", ({ steps }) => {
    const flow = new SitDownFlow();
    flow.start(snap(), { text: "Logo", pose: "need_hand" }, "leo");
    for (const step of steps) flow.onSnapshot(step);
    // A seat taken later some other way sets nothing.
    expect(flow.onSnapshot(snap({ mySeat: "seated" }))).toEqual({ commands: [], openStuckOf: null });
  });

  it("an error already showing when it started does not end it before it runs", () => {
    const flow = new SitDownFlow();
    flow.start(snap({ error: "Old" }), { text: "Logo", pose: "working" });
    flow.onSnapshot(snap({ error: "Old" }));
    expect(flow.onSnapshot(snap({ mySeat: "seated" })).commands).toHaveLength(1);
  });
});
