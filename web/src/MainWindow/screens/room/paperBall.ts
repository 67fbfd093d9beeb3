// Paper balls in the room scene, as plain geometry: the points on a person
// a ball starts from, aims at and rests on; the areas a ball may fly in and
// land on; and the slingshot throw from a pull to a hit or a landing.

import type { Box } from "../../stage/deskLayout";

export type Point = { x: number; y: number };

export const MIN_PULL = 10;
export const PULL_GAIN = 2.75;
export const STRETCH_SHARE = 0.6;
export const PULL_INSET = 8;
export const ASSIST_CONE_DEG = 32;
export const ASSIST_TIE_DEG = 6;
export const ASSIST_TOLERANCE = 0.45;
export const FLOOR_BAND_TOP = 0.75;
export const AIM_MARGIN = 12;
export const AIM_TOP = 0.14;
export const BALL_RADIUS = 13;
export const HIT_GROWTH = 20 + BALL_RADIUS;
export const HIT_SAMPLES = 64;
export const ARC_BASE = 46;
export const ARC_PER_PX = 0.22;
export const ARC_CEILING = 24;
export const FLIGHT_MS = 620;
export const SHORTEST_HIT_MS = 140;
export const WALL_REST_BELOW = 6;

/** A person as a ball sees them: their sprite box. */
export interface BallPerson {
  userId: string;
  name: string;
  sprite: Box;
  away: boolean;
  focusing: boolean;
}

const feet = (b: Box) => b.y + b.height;
const mid = (b: Box) => b.x + b.width / 2;

export const headPoint = (s: Box): Point => ({ x: mid(s), y: feet(s) - 0.8 * s.height });
export const deskPoint = (s: Box): Point => ({ x: mid(s) - 0.29 * s.width, y: feet(s) - 0.37 * s.height });
export const handPoint = (s: Box): Point => ({ x: mid(s) - 0.33 * s.width, y: feet(s) - 0.405 * s.height });

export interface BallAreas {
  width: number;
  height: number;
  aimRoom: { left: number; top: number; right: number; bottom: number };
  /** The wall line and the stretch of it a ball may rest on. */
  rest: { y: number; left: number; right: number };
}

/**
 * The aim room (where a throw may go) and the rest floor, from the stage,
 * the floor's front line (none without a floor), the wall line with its
 * edges at the back, and everyone's feet.
 */
export function ballAreas(input: {
  width: number;
  height: number;
  frontY: number | null;
  wallY: number;
  wallEdges: readonly [number, number];
  feetYs: readonly number[];
}): BallAreas {
  const { width: W, height: H } = input;
  const bottom = Math.min(H - AIM_MARGIN, input.frontY ?? 0.9 * H);
  const bandTop = Math.min(FLOOR_BAND_TOP * H, ...input.feetYs, bottom);
  const aimRoom = { left: AIM_MARGIN, right: W - AIM_MARGIN, top: Math.min(AIM_TOP * H + AIM_MARGIN, bandTop), bottom };
  let left = Math.max(aimRoom.left, input.wallEdges[0] + BALL_RADIUS);
  let right = Math.min(aimRoom.right, input.wallEdges[1] - BALL_RADIUS);
  if (left > right) [left, right] = [aimRoom.left, aimRoom.right];
  return { width: W, height: H, aimRoom, rest: { y: input.wallY, left, right } };
}

/** How far a ray from p in direction u (a unit vector) runs before it leaves the box; 0 when it starts outside. */
function exitDistance(p: Point, u: Point, box: { left: number; top: number; right: number; bottom: number }): number {
  let t = Infinity;
  if (u.x > 0) t = Math.min(t, (box.right - p.x) / u.x);
  if (u.x < 0) t = Math.min(t, (box.left - p.x) / u.x);
  if (u.y > 0) t = Math.min(t, (box.bottom - p.y) / u.y);
  if (u.y < 0) t = Math.min(t, (box.top - p.y) / u.y);
  return Number.isFinite(t) ? Math.max(0, t) : 0;
}

/** The throw's length for a pull of c: linear at first, stretching to the room's edge over the last of the pull. */
export function throwDistance(c: number, longestPull: number, longestThrow: number): number {
  const M = longestPull;
  const R = longestThrow;
  if (c <= STRETCH_SHARE * M || PULL_GAIN * M >= R) return Math.min(PULL_GAIN * c, R);
  if (c >= M) return R;
  const knee = PULL_GAIN * STRETCH_SHARE * M;
  return Math.min(R, knee + ((R - knee) * (c - STRETCH_SHARE * M)) / (M - STRETCH_SHARE * M));
}

export const distance = (a: Point, b: Point) => Math.hypot(b.x - a.x, b.y - a.y);

export function curvePoint(s: Point, c: Point, e: Point, t: number): Point {
  const u = 1 - t;
  return { x: u * u * s.x + 2 * u * t * c.x + t * t * e.x, y: u * u * s.y + 2 * u * t * c.y + t * t * e.y };
}

/** The arc's control point: raised by the throw's length, its top kept below the ceiling line. */
export function arcControl(s: Point, e: Point): Point {
  const x = (s.x + e.x) / 2;
  if (s.y <= ARC_CEILING || e.y <= ARC_CEILING) return { x, y: Math.min(s.y, e.y) };
  let y = Math.min(s.y, e.y) - (ARC_BASE + ARC_PER_PX * distance(s, e));
  // The top of a quadratic with ends a and b below the line and control k above it is on the line when k² = ab.
  const lowest = ARC_CEILING - Math.sqrt((s.y - ARC_CEILING) * (e.y - ARC_CEILING));
  if (y < lowest) y = lowest;
  return { x, y };
}

/** Where a segment from outside first enters the box, as a fraction of it; null when it misses or starts inside. */
function entry(a: Point, b: Point, box: Box): number | null {
  const inside = (p: Point) => p.x >= box.x && p.x <= box.x + box.width && p.y >= box.y && p.y <= box.y + box.height;
  if (inside(a)) return null;
  let lo = 0;
  let hi = 1;
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const clip = (p: number, q: number) => {
    if (p === 0) return q >= 0;
    const r = q / p;
    if (p < 0) lo = Math.max(lo, r);
    else hi = Math.min(hi, r);
    return lo <= hi;
  };
  if (
    clip(-dx, a.x - box.x) &&
    clip(dx, box.x + box.width - a.x) &&
    clip(-dy, a.y - box.y) &&
    clip(dy, box.y + box.height - a.y)
  ) {
    return lo;
  }
  return null;
}

export interface CurveHit {
  target: BallPerson;
  t: number;
  landing: Point;
  control: Point;
  time: number;
}

/** The first person the curve from s to e runs into, with the curve cut where it does. */
export function hitTest(s: Point, e: Point, people: readonly BallPerson[]): CurveHit | null {
  const c = arcControl(s, e);
  let best: { target: BallPerson; t: number } | null = null;
  let prev = s;
  for (let i = 1; i <= HIT_SAMPLES && best === null; i++) {
    const next = curvePoint(s, c, e, i / HIT_SAMPLES);
    for (const person of people) {
      if (person.focusing) continue;
      const box = {
        x: person.sprite.x - HIT_GROWTH,
        y: person.sprite.y - HIT_GROWTH,
        width: person.sprite.width + 2 * HIT_GROWTH,
        height: person.sprite.height + 2 * HIT_GROWTH,
      };
      const f = entry(prev, next, box);
      if (f === null) continue;
      const t = (i - 1 + f) / HIT_SAMPLES;
      if (!best || t < best.t) best = { target: person, t };
    }
    prev = next;
  }
  if (!best) return null;
  const { t } = best;
  const landing = curvePoint(s, c, e, t);
  // The first part of the curve up to t has its control a t-th of the way to the original one.
  const control = { x: s.x + t * (c.x - s.x), y: s.y + t * (c.y - s.y) };
  return {
    target: best.target,
    t,
    landing,
    control,
    time: t >= 1 ? FLIGHT_MS : Math.max(SHORTEST_HIT_MS, Math.round(FLIGHT_MS * t)),
  };
}

export type ThrowResult = "hit" | "short" | "long" | "miss";

export interface ThrowAim {
  pulled: Point;
  start: Point;
  landing: Point | null;
  wall: Point | null;
  control: Point;
  time: number;
  target: BallPerson | null;
  locked: BallPerson | null;
  result: ThrowResult | null;
}

/** A point moved onto the rest floor: within its ends, and below the wall line. */
export function onRestFloor(p: Point, areas: BallAreas): Point {
  const { rest } = areas;
  const x = Math.min(Math.max(p.x, rest.left), rest.right);
  return { x, y: p.y <= rest.y ? rest.y + WALL_REST_BELOW : p.y };
}

const angleBetween = (u: Point, v: Point) => {
  const cos = (u.x * v.x + u.y * v.y) / (Math.hypot(u.x, u.y) * Math.hypot(v.x, v.y) || 1);
  return (Math.acos(Math.min(1, Math.max(-1, cos))) * 180) / Math.PI;
};

/**
 * The throw for a ball pulled from the hand to `pulled`: null under the
 * shortest pull; else where it goes, whom it hits, and whom the aim locks on.
 * `people` are the others in the room.
 */
export function computeThrow(
  hand: Point,
  pulled: Point,
  people: readonly BallPerson[],
  areas: BallAreas,
): ThrowAim | null {
  const pull = { x: pulled.x - hand.x, y: pulled.y - hand.y };
  const c = Math.hypot(pull.x, pull.y);
  if (c < MIN_PULL) return null;
  const back = { x: pull.x / c, y: pull.y / c };
  const dir = { x: -back.x, y: -back.y };
  const stage = {
    left: PULL_INSET,
    top: PULL_INSET,
    right: areas.width - PULL_INSET,
    bottom: areas.height - PULL_INSET,
  };
  const M = exitDistance(hand, back, stage);
  const R = exitDistance(hand, dir, areas.aimRoom);
  const length = throwDistance(c, M, R);
  const aimed = { x: hand.x + dir.x * length, y: hand.y + dir.y * length };

  // Aim assist: the nearest of the best-aligned people whose head is about as far as the throw.
  const candidates = people
    .filter((p) => !p.away && !p.focusing)
    .map((p) => {
      const head = headPoint(p.sprite);
      const to = { x: head.x - hand.x, y: head.y - hand.y };
      return { person: p, head, angle: angleBetween(dir, to), d: Math.hypot(to.x, to.y) };
    })
    .filter((q) => q.angle <= ASSIST_CONE_DEG);
  let assisted: (typeof candidates)[number] | null = null;
  if (candidates.length > 0) {
    const bestAngle = Math.min(...candidates.map((q) => q.angle));
    const ties = candidates.filter((q) => q.angle <= bestAngle + ASSIST_TIE_DEG).sort((a, b) => a.d - b.d);
    assisted = ties.find((q) => Math.abs(length - q.d) <= ASSIST_TOLERANCE * q.d) ?? ties[0]!;
  }
  const start = pulled;
  const within = assisted !== null && Math.abs(length - assisted.d) <= ASSIST_TOLERANCE * assisted.d;
  const ends = within ? [assisted!.head, aimed] : [aimed];
  for (const end of ends) {
    const hit = hitTest(start, end, people);
    if (hit) {
      return {
        pulled,
        start,
        landing: hit.landing,
        wall: null,
        control: hit.control,
        time: hit.time,
        target: hit.target,
        locked: assisted?.person ?? null,
        result: "hit",
      };
    }
  }
  const result: ThrowResult = assisted ? (length < assisted.d ? "short" : "long") : "miss";
  const landing = onRestFloor(aimed, areas);
  const wall = aimed.y < areas.rest.y ? { x: landing.x, y: aimed.y } : null;
  return {
    pulled,
    start,
    landing,
    wall,
    control: arcControl(start, wall ?? landing),
    time: FLIGHT_MS,
    target: null,
    locked: assisted?.person ?? null,
    result,
  };
}

/** A missed ball's landing as shares of the aim room, the form other people's stages turn back into points. */
export function relativeLanding(p: Point, areas: BallAreas): { x: number; y: number } {
  const { aimRoom: r } = areas;
  const share = (v: number, lo: number, hi: number) => (hi > lo ? Math.min(1, Math.max(0, (v - lo) / (hi - lo))) : 0);
  return { x: share(p.x, r.left, r.right), y: share(p.y, r.top, r.bottom) };
}

export function landingFromShares(land: { x: number; y: number }, areas: BallAreas): Point {
  const { aimRoom: r } = areas;
  return onRestFloor({ x: r.left + land.x * (r.right - r.left), y: r.top + land.y * (r.bottom - r.top) }, areas);
}

/** Where someone else's hit ball lands on its target: their centre, 12 % down from their top. */
export const incomingHitPoint = (s: Box): Point => ({ x: mid(s), y: s.y + 0.12 * s.height });

/** The control of someone else's flight: raised by its length above the higher end. */
export function incomingControl(from: Point, to: Point): Point {
  const raise = Math.min(90, 20 + 0.25 * distance(from, to));
  return { x: (from.x + to.x) / 2, y: Math.min(from.y, to.y) - raise };
}
