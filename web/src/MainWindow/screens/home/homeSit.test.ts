import { describe, expect, it } from "vitest";
import type { SeatState, ViewSnapshot } from "../../../shared/snapshot";
import { HomeSitFlow } from "./homeSit";

type S = Pick<ViewSnapshot, "room" | "mySeat" | "busy" | "error" | "needsCheckIn" | "myVisitJoinedAt">;

const room = (id: string) => ({ id, name: id, seatCount: 5, theme: "greenhouse" });
const snap = (roomId: string | null, mySeat: SeatState = "out", over: Partial<S> = {}): S => ({
  room: roomId ? room(roomId) : null,
  mySeat,
  busy: false,
  error: null,
  needsCheckIn: false,
  myVisitJoinedAt: mySeat === "out" ? null : "2026-12-27T09:00:00Z",
  ...over,
});
const STATUS = { text: "Write the intro", pose: "working" as const };

describe("sitting down from home", () => {
  it("moves to another room, then sits, then sets the status from the list, in that order", () => {
    const flow = new HomeSitFlow();
    expect(flow.start(snap("a", "seated"), "b", STATUS)).toEqual([{ type: "switch_room", roomId: "b" }]);
    expect(flow.onSnapshot(snap("a", "seated", { busy: true }))).toEqual([]);
    expect(flow.onSnapshot(snap("b", "out"))).toEqual([{ type: "sit_down" }]);
    expect(flow.target).toBe("b");
    expect(flow.onSnapshot(snap("b", "out", { busy: true }))).toEqual([]);
    expect(flow.onSnapshot(snap("b", "seated"))).toEqual([
      { type: "set_pose", pose: "working", text: "Write the intro" },
    ]);
    expect(flow.target).toBeNull();
  });

  it("checks in with the item when a check-in is due", () => {
    const flow = new HomeSitFlow();
    expect(flow.start(snap("a"), "a", STATUS)).toEqual([{ type: "sit_down" }]);
    expect(flow.onSnapshot(snap("a", "seated", { needsCheckIn: true }))).toEqual([
      { type: "check_in", workingOn: "Write the intro" },
    ]);
  });

  it.each([
    ["already seated in that room", snap("a", "seated")],
    ["away at a desk there", snap("a", "away")],
  ])("does nothing when %s", (_name, start) => {
    const flow = new HomeSitFlow();
    expect(flow.start(start, "a", STATUS)).toEqual([]);
    expect(flow.target).toBeNull();
  });

  it("stops after the switch when the room it opens already has the user at a desk", () => {
    const flow = new HomeSitFlow();
    flow.start(snap("a"), "b", STATUS);
    expect(flow.onSnapshot(snap("b", "seated"))).toEqual([]);
    expect(flow.target).toBeNull();
  });

  it("waits for the backend's seat, not the one the engine shows before it answers", () => {
    const flow = new HomeSitFlow();
    flow.start(snap("a"), "a", STATUS);
    expect(flow.onSnapshot(snap("a", "seated", { myVisitJoinedAt: null }))).toEqual([]);
    expect(flow.target).toBe("a");
    expect(flow.expire()).toBe(true);
  });

  it("runs one at a time", () => {
    const flow = new HomeSitFlow();
    flow.start(snap("a"), "b", STATUS);
    expect(flow.start(snap("a"), "c", STATUS)).toEqual([]);
    expect(flow.target).toBe("b");
  });

  it("frees the buttons when the time runs out, and a late seat then sets nothing", () => {
    const flow = new HomeSitFlow();
    flow.start(snap("a"), "a", STATUS);
    expect(flow.expire()).toBe(true);
    expect(flow.expire()).toBe(false);
    expect(flow.onSnapshot(snap("a", "seated"))).toEqual([]);
    expect(flow.start(snap("a"), "a", null)).toEqual([{ type: "sit_down" }]);
  });

  it("gives up when the switch fails, not on an error that was already showing", () => {
    const flow = new HomeSitFlow();
    flow.start(snap("a", "out", { error: "old" }), "b", STATUS);
    flow.onSnapshot(snap("a", "out", { error: "old" }));
    expect(flow.target).toBe("b");
    flow.onSnapshot(snap("a", "out", { busy: true }));
    flow.onSnapshot(snap("a", "out", { error: "Couldn't switch" }));
    expect(flow.target).toBeNull();
  });

  it("forgets the sit-down when another room opens meanwhile", () => {
    const flow = new HomeSitFlow();
    flow.start(snap("a"), "a", STATUS);
    expect(flow.onSnapshot(snap("c", "out"))).toEqual([]);
    expect(flow.target).toBeNull();
    expect(flow.onSnapshot(snap("a", "seated"))).toEqual([]);
  });
});
