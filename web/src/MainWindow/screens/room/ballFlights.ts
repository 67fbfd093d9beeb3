// Paper balls over time: the keyframes of a flight, and the balls resting
// on desks and on the floor until they fade.

import { curvePoint, incomingControl, type Point } from "./paperBall";

export const OWN_FLIGHT_MIN_MS = 300;
export const OWN_FLIGHT_MAX_MS = 600;
export const WALL_IMPACT_MS = 70;
export const GRAVITY = 2400;
export const FALL_MIN_MS = 160;
export const FALL_MAX_MS = 480;
export const BOUNCE_PX = 6;
export const BOUNCE_MS = 220;
export const REST_AFTER_MS = 40;
export const DESK_REST_MS = 60_000;
export const FLOOR_REST_MS = 30_000;
export const BALL_FADE_MS = 800;
export const BALL_FADE_IN_MS = 200;
export const BALLS_PER_KEY = 3;
export const OWN_BALL_WINDOW_MS = 1_500;
export const OTHERS_FLIGHT_MS = 620;

/** One keyframe: when (ms from the start), where the ball's centre is, and its squash. */
export interface BallFrame {
  at: number;
  x: number;
  y: number;
  sx: number;
  sy: number;
}

export interface BallFlight {
  id: string;
  from: Point;
  to: Point;
  mine: boolean;
  control: Point;
  time: number;
  wall: Point | null;
}

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

export const ownFlightMs = (time: number) => clamp(time, OWN_FLIGHT_MIN_MS, OWN_FLIGHT_MAX_MS);

export function fallMs(drop: number): number {
  return clamp(Math.round(1000 * Math.sqrt((2 * Math.max(0, drop)) / GRAVITY)), FALL_MIN_MS, FALL_MAX_MS);
}

function arcFrames(from: Point, control: Point, to: Point, time: number, start: number, swell: number): BallFrame[] {
  const frames: BallFrame[] = [];
  for (let i = 0; i <= 16; i++) {
    const t = i / 16;
    const p = curvePoint(from, control, to, t);
    const s = 1 + 0.3 * Math.sin(Math.PI * t);
    frames.push({ at: start + swell * time * t, x: p.x, y: p.y, sx: s, sy: s });
  }
  return frames;
}

/** The user's own throw: the swelling arc, then a squash where it lands or hits the wall, falls and bounces. */
export function ownFlightFrames(flight: BallFlight): BallFrame[] {
  const time = ownFlightMs(flight.time);
  if (!flight.wall) {
    const frames = arcFrames(flight.from, flight.control, flight.to, time, 0, 0.9);
    frames.push({ at: 0.95 * time, ...flight.to, sx: 1.12, sy: 0.88 });
    frames.push({ at: time, ...flight.to, sx: 1, sy: 1 });
    return frames;
  }
  const { wall, to } = flight;
  const frames = arcFrames(flight.from, flight.control, wall, time, 0, 1);
  frames.push({ at: time + WALL_IMPACT_MS / 2, ...wall, sx: 1.14, sy: 0.86 });
  let at = time + WALL_IMPACT_MS;
  frames.push({ at, ...wall, sx: 1, sy: 1 });
  const fall = fallMs(to.y - wall.y);
  for (let i = 1; i <= 8; i++) {
    const t = i / 8;
    frames.push({
      at: at + fall * t,
      x: wall.x + (to.x - wall.x) * t,
      y: wall.y + (to.y - wall.y) * t * t,
      sx: 1,
      sy: 1,
    });
  }
  at += fall;
  frames[frames.length - 1] = { ...frames[frames.length - 1]!, sx: 1.14, sy: 0.84 };
  frames.push({ at: at + 0.45 * BOUNCE_MS, x: to.x, y: to.y - BOUNCE_PX, sx: 0.96, sy: 1.04 });
  frames.push({ at: at + 0.8 * BOUNCE_MS, ...to, sx: 1.06, sy: 0.94 });
  frames.push({ at: at + BOUNCE_MS, ...to, sx: 1, sy: 1 });
  return frames;
}

/** The whole length of the user's own flight, wall and bounce included. */
export function ownFlightTotal(flight: BallFlight): number {
  const frames = ownFlightFrames(flight);
  return frames[frames.length - 1]!.at;
}

/** Someone else's ball: eight steps along a plain arc from their hand. */
export function othersFlight(id: string, from: Point, to: Point): BallFlight {
  return { id, from, to, mine: false, control: incomingControl(from, to), time: OTHERS_FLIGHT_MS, wall: null };
}

export function othersFlightFrames(flight: BallFlight): BallFrame[] {
  return Array.from({ length: 9 }, (_, i) => {
    const p = curvePoint(flight.from, flight.control, flight.to, i / 8);
    return { at: (flight.time * i) / 8, x: p.x, y: p.y, sx: 1, sy: 1 };
  });
}

export type RestKey = string;
export const FLOOR_KEY: RestKey = "floor";

export interface RestingBall {
  id: string;
  /** On the floor: the point; on a desk: ignored for drawing, the offset places it. */
  point: Point;
  fadeAt: number;
  /** On a desk: the person, and the offset from their desk point in units of their sprite's width and height. */
  target: { userId: string; offset: Point } | null;
}

export type RestingBalls = Readonly<Record<RestKey, readonly RestingBall[]>>;

/** Adds a ball to its key; beyond three balls not yet fading, the oldest start fading now. */
export function addResting(all: RestingBalls, key: RestKey, ball: RestingBall, now: number): RestingBalls {
  const list = [...(all[key] ?? []), ball];
  const live = list.filter((b) => b.fadeAt > now);
  const surplus = new Set(live.slice(0, Math.max(0, live.length - BALLS_PER_KEY)).map((b) => b.id));
  return { ...all, [key]: list.map((b) => (surplus.has(b.id) ? { ...b, fadeAt: now } : b)) };
}

/** Drops the balls whose fade has ended. */
export function sweepResting(all: RestingBalls, now: number): RestingBalls {
  let changed = false;
  const next: Record<RestKey, RestingBall[]> = {};
  for (const [key, list] of Object.entries(all)) {
    const kept = list.filter((b) => b.fadeAt + BALL_FADE_MS > now);
    if (kept.length !== list.length) changed = true;
    if (kept.length > 0) next[key] = kept;
  }
  return changed ? next : all;
}

/** When each resting ball's fade ends: deadlines for the scene's clock. */
export const restingDeadlines = (all: RestingBalls): number[] =>
  Object.values(all).flatMap((list) => list.map((b) => b.fadeAt + BALL_FADE_MS));

/** A ball's opacity at a time: whole until its fade, then fading over 800 ms. */
export function restingOpacity(ball: RestingBall, now: number): number {
  if (now < ball.fadeAt) return 1;
  return Math.max(0, 1 - (now - ball.fadeAt) / BALL_FADE_MS);
}
