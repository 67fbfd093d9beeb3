import { describe, expect, it } from "vitest";
import {
  addResting,
  fallMs,
  ownFlightFrames,
  ownFlightTotal,
  restingDeadlines,
  restingOpacity,
  sweepResting,
  type RestingBall,
  type RestingBalls,
} from "./ballFlights";
import {
  arcControl,
  ballAreas,
  computeThrow,
  curvePoint,
  handPoint,
  headPoint,
  hitTest,
  landingFromShares,
  relativeLanding,
  throwDistance,
  type BallPerson,
  type Point,
} from "./paperBall";
import { canThrow } from "./usePaperBalls";

const areasOf = (width: number, height: number) =>
  ballAreas({
    width,
    height,
    frontY: height - 80,
    wallY: 0.45 * height,
    wallEdges: [0, width],
    feetYs: [0.76 * height],
  });
const AREAS = areasOf(800, 500);
const ME: BallPerson = {
  userId: "me",
  name: "You",
  sprite: { x: 200, y: 180, width: 100, height: 200 },
  away: false,
  focusing: false,
};
const MAYA: BallPerson = {
  userId: "maya",
  name: "Maya",
  sprite: { x: 500, y: 180, width: 100, height: 200 },
  away: false,
  focusing: false,
};
const HAND = handPoint(ME.sprite);

/** The point pulled c px from the hand, away from the given point. */
function pullAwayFrom(target: Point, c: number): Point {
  const dx = target.x - HAND.x;
  const dy = target.y - HAND.y;
  const d = Math.hypot(dx, dy);
  return { x: HAND.x - (dx / d) * c, y: HAND.y - (dy / d) * c };
}

describe("the areas a ball flies in", () => {
  it("keeps the aim room 12 px in from the sides, its top at 14 % plus 12 px, its bottom on the front line", () => {
    expect(AREAS.aimRoom).toEqual({ left: 12, right: 788, top: 82, bottom: 420 });
    expect(AREAS.rest).toEqual({ y: 225, left: 13, right: 787 });
  });

  it("uses the aim room's sides when the wall is too narrow for a ball", () => {
    const narrow = ballAreas({ width: 800, height: 500, frontY: null, wallY: 225, wallEdges: [400, 410], feetYs: [] });
    expect(narrow.rest).toMatchObject({ left: 12, right: 788 });
    expect(narrow.aimRoom.bottom).toBe(450);
  });
});

describe("the throw", () => {
  it("throws nothing for a pull of 9 px and something for 10 px", () => {
    expect(computeThrow(HAND, { x: HAND.x - 9, y: HAND.y }, [MAYA], AREAS)).toBeNull();
    expect(computeThrow(HAND, { x: HAND.x - 10, y: HAND.y }, [MAYA], AREAS)).not.toBeNull();
  });

  it.each([
    { name: "a short pull: 2.75 px per px", c: 50, M: 200, R: 600, d: 137.5 },
    { name: "the linear throw stops at the room's edge", c: 100, M: 200, R: 200, d: 200 },
    { name: "a room that the longest pull reaches stays linear", c: 150, M: 200, R: 500, d: 412.5 },
    { name: "the longest pull reaches the edge", c: 200, M: 200, R: 900, d: 900 },
    { name: "between: stretches toward the edge", c: 160, M: 200, R: 900, d: 330 + ((900 - 330) * 40) / 80 },
  ])("$name", ({ c, M, R, d }) => {
    expect(throwDistance(c, M, R)).toBeCloseTo(d, 6);
  });

  it("throws opposite the pull and hits the person it was aimed at", () => {
    const shot = computeThrow(HAND, pullAwayFrom(headPoint(MAYA.sprite), 120), [MAYA], AREAS)!;
    expect(shot.result).toBe("hit");
    expect(shot.target?.userId).toBe("maya");
    expect(shot.locked?.userId).toBe("maya");
    expect(shot.start).toEqual(shot.pulled);
    expect(shot.time).toBeGreaterThanOrEqual(140);
    expect(shot.time).toBeLessThan(620);
  });

  it("falls short of a locked person with too small a pull", () => {
    const shot = computeThrow(HAND, pullAwayFrom(headPoint(MAYA.sprite), 40), [MAYA], AREAS)!;
    expect([shot.result, shot.locked?.userId, shot.target]).toEqual(["short", "maya", null]);
  });

  it("never locks on or hits a focusing person", () => {
    const focusing = { ...MAYA, focusing: true };
    const shot = computeThrow(HAND, pullAwayFrom(headPoint(MAYA.sprite), 120), [focusing], AREAS)!;
    expect([shot.result, shot.locked, shot.target]).toEqual(["miss", null, null]);
    expect(hitTest(shot.start, headPoint(MAYA.sprite), [focusing])).toBeNull();
  });

  it("hits the back wall at the aimed height and drops to 6 px under the wall line", () => {
    const shot = computeThrow(HAND, { x: HAND.x, y: HAND.y + 60 }, [MAYA], AREAS)!;
    expect(shot.result).toBe("miss");
    expect(shot.wall).toEqual({ x: HAND.x, y: HAND.y - 165 });
    expect(shot.landing).toEqual({ x: HAND.x, y: 231 });
    expect(shot.time).toBe(620);
  });

  it("keeps every arc's top at or below the 24 px line", () => {
    const s = { x: 40, y: 100 };
    for (const e of [
      { x: 760, y: 100 },
      { x: 100, y: 280 },
      { x: 400, y: 60 },
    ]) {
      const c = arcControl(s, e);
      const top = Math.min(...Array.from({ length: 101 }, (_, i) => curvePoint(s, c, e, i / 100).y));
      expect(top).toBeGreaterThanOrEqual(24 - 1e-6);
    }
    // A long throw high up is pulled down exactly onto the line; a low one keeps its own height.
    const c = arcControl(s, { x: 760, y: 100 });
    expect(curvePoint(s, c, { x: 760, y: 100 }, 0.5).y).toBeCloseTo(24, 6);
    const low = { x: 40, y: 300 };
    expect(arcControl(low, { x: 760, y: 300 }).y).toBeCloseTo(300 - (46 + 0.22 * 720), 6);
  });
});

describe("a miss seen on other stages", () => {
  it.each([
    { w: 1200, h: 700 },
    { w: 520, h: 600 },
    { w: 800, h: 500 },
  ])("lands at the same spot of the aim room on a $w × $h stage", ({ w, h }) => {
    const shares = relativeLanding({ x: 300, y: 350 }, AREAS);
    const there = areasOf(w, h);
    expect(relativeLanding(landingFromShares(shares, there), there)).toEqual(shares);
  });

  it("turns a landing above the wall line into one 6 px under it", () => {
    const there = areasOf(1200, 700);
    expect(landingFromShares({ x: 0.5, y: 0 }, there)).toEqual({ x: 600, y: 0.45 * 700 + 6 });
  });
});

describe("the user's own flight", () => {
  it("adds the wall's impact, the fall and the bounce to a wall throw", () => {
    const flight = {
      id: "f",
      from: { x: 0, y: 300 },
      to: { x: 100, y: 231 },
      control: { x: 50, y: 0 },
      mine: true,
      time: 620,
      wall: { x: 100, y: 100 },
    };
    expect(fallMs(131)).toBe(330);
    expect(ownFlightTotal(flight)).toBe(600 + 70 + 330 + 220);
    expect(ownFlightTotal({ ...flight, wall: null, time: 140 })).toBe(300);
    const frames = ownFlightFrames({ ...flight, wall: null, time: 450 });
    expect(frames[8]).toMatchObject({ sx: 1.3, sy: 1.3 });
    expect(frames.at(-2)).toMatchObject({ at: 427.5, sx: 1.12, sy: 0.88 });
  });

  it.each([
    { drop: 1, ms: 160 },
    { drop: 10_000, ms: 480 },
  ])("keeps a fall of $drop px within 160..480 ms", ({ drop, ms }) => {
    expect(fallMs(drop)).toBe(ms);
  });
});

describe("resting balls", () => {
  const ball = (id: string, fadeAt: number): RestingBall => ({ id, point: { x: 0, y: 0 }, fadeAt, target: null });

  it("makes the oldest of three fade at once when a fourth lands on the same desk", () => {
    let all: RestingBalls = {};
    for (const [i, id] of ["a", "b", "c"].entries()) all = addResting(all, "maya", ball(id, 60_000 + i), i);
    all = addResting(all, "floor", ball("f", 30_000), 3);
    all = addResting(all, "maya", ball("d", 60_010), 10);
    expect(all.maya!.map((b) => b.fadeAt)).toEqual([10, 60_001, 60_002, 60_010]);
    expect(all.floor!.map((b) => b.fadeAt)).toEqual([30_000]);
    expect(restingOpacity(all.maya![0]!, 410)).toBeCloseTo(0.5, 6);
    expect(restingDeadlines(all)).toContain(810);
    expect(sweepResting(all, 810).maya!.map((b) => b.id)).toEqual(["b", "c", "d"]);
  });
});

describe("whether the user may throw", () => {
  const base = { canPlay: true, ownFocus: false, lastThrow: null as number | null, now: 10_000, others: [MAYA] };
  it.each([
    { name: "seated with someone to throw at", patch: {}, ok: true },
    { name: "not allowed to play", patch: { canPlay: false }, ok: false },
    { name: "in a focus session", patch: { ownFocus: true }, ok: false },
    { name: "within 2 s of the last throw", patch: { lastThrow: 8_001 }, ok: false },
    { name: "2 s after the last throw", patch: { lastThrow: 8_000 }, ok: true },
    {
      name: "only people away or focusing",
      patch: {
        others: [
          { ...MAYA, away: true },
          { ...MAYA, userId: "x", focusing: true },
        ],
      },
      ok: false,
    },
  ])("$name: $ok", ({ patch, ok }) => {
    expect(canThrow({ ...base, ...patch })).toBe(ok);
  });
});
