// The user's own pet on the floor of the room scene: the floor it walks on,
// the paths it takes round desks and people, what it does when idle, and
// its state machine. Everything here is pure; the driver runs the timers.

import type { PetKind } from "../../../shared/pets";
import type { Box } from "../../stage/deskLayout";
import { petFrame } from "../../stage/petFrames";
import type { Point } from "./paperBall";
import { overlaps, type PetPlacement } from "./roomPets";

export const PET_SPEED = 120;
export const TURN_MS = 160;
export const LIFT_MS = 220;
export const LAND_MS = 220;
export const REDUCED_WALK_MS = 240;
export const REDUCED_FADE_MS = 120;
export const LIFT_PX = 24;
export const HOP_MS = 370;
export const STRETCH_MS = 900;
export const LOOK_MS = 700;
export const BOB_PX = 4;
export const BOB_MS = 700;
export const FRAME_MS = 125;
export const DOZE_MS = 45_000;
export const IDLE_MIN_MS = 8_000;
export const IDLE_MAX_MS = 20_000;
export const WANDER_MIN_PX = 40;
export const DEPTH_SCALE = 0.3;
export const PATH_CELL = 8;
export const CLEARANCE = 2;
export const EDGE_MARGIN = 8;
export const FLOOR_STRIP_BELOW = 8;
const WANDER_TRIES = 24;
const FRONT_WITH_OTHERS = 12;

export type Facing = 1 | -1;

export interface OwnPetLayout {
  pet: PetKind;
  flies: boolean;
  wallY: number;
  frontY: number;
  width: number;
  rest: Point;
  restFacing: Facing;
  personX: number;
  scale: number;
  boxW: number;
  boxH: number;
  bottomPx: number;
  art: { left: number; right: number; top: number };
  blocked: Box[];
  tol: number;
  soft: Box[];
}

/** The own pet's floor, from its resting placement, the floor band, the people's desks and the other pets. */
export function ownPetLayout(input: {
  placement: PetPlacement;
  floor: { wallY: number; frontY: number };
  stage: { width: number; height: number };
  mine: { sprite: Box; plate: Box; bubble: Box };
  others: readonly { sprite: Box; plate: Box; bubble: Box }[];
  otherPets: readonly Box[];
}): OwnPetLayout {
  const { placement: p, floor, stage, mine, others } = input;
  const kind = p.frames;
  const sit = petFrame(kind, "sit")!;
  const sleep = petFrame(kind, "sleep")!;
  const crowd = others.length > 0;
  const desks = crowd ? [mine, ...others] : [mine];
  return {
    pet: kind,
    flies: p.pet === "dragon",
    wallY: floor.wallY,
    frontY: crowd ? Math.max(floor.frontY, stage.height - FRONT_WITH_OTHERS) : floor.frontY,
    width: stage.width,
    rest: { x: p.image.x + p.image.width / 2, y: p.floorY },
    restFacing: p.side === "left" ? 1 : -1,
    personX: mine.sprite.x + mine.sprite.width / 2,
    scale: p.scale,
    boxW: p.image.width,
    boxH: p.image.height,
    bottomPx: sit.bottom * p.scale,
    art: {
      left: Math.min(sit.left, sleep.left) * p.scale,
      right: (sit.w - Math.max(sit.right, sleep.right)) * p.scale,
      top: Math.min(sit.top, sleep.top) * p.scale,
    },
    blocked: desks.flatMap((d) => [d.sprite, d.plate, d.bubble]),
    tol: crowd ? 3 : 0,
    soft: crowd ? [...input.otherPets] : [],
  };
}

export function depthScale(layout: OwnPetLayout, y: number): number {
  const band = layout.frontY - layout.wallY;
  if (band <= 0) return 1;
  return 1 + Math.min(0.5, Math.max(-0.5, (y - layout.rest.y) / band)) * DEPTH_SCALE;
}

export const edgeMargin = (l: OwnPetLayout) => Math.min((l.boxW / 2) * 1.15 + EDGE_MARGIN, l.width / 2);

export function clampToFloor(l: OwnPetLayout, p: Point): Point {
  const m = edgeMargin(l);
  return {
    x: Math.min(Math.max(p.x, m), l.width - m),
    y: Math.min(Math.max(p.y, l.wallY), Math.max(l.wallY, l.frontY)),
  };
}

/** The pet's visible art standing on a point, scaled for its depth there. */
export function footprint(l: OwnPetLayout, p: Point): Box {
  const s = depthScale(l, p.y);
  const width = (l.boxW - 2 * Math.min(l.art.left, l.art.right)) * s;
  const height = (l.bottomPx - l.art.top) * s;
  return { x: p.x - width / 2, y: p.y - height, width, height };
}

export function isFree(l: OwnPetLayout, p: Point, clearance: number, withSoft: boolean): boolean {
  const f = footprint(l, p);
  const grown = {
    x: f.x - clearance,
    y: f.y - clearance,
    width: f.width + 2 * clearance,
    height: f.height + 2 * clearance,
  };
  if (l.blocked.some((b) => overlaps(grown, b, l.tol))) return false;
  if (!withSoft) return true;
  const allowance = Math.max(l.tol, 0.4 * Math.min(f.width, f.height));
  return !l.soft.some((b) => overlaps(grown, b, allowance));
}

export function lineClear(l: OwnPetLayout, a: Point, b: Point): boolean {
  const steps = Math.max(1, Math.ceil(Math.hypot(b.x - a.x, b.y - a.y) / 2));
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    if (!isFree(l, { x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t }, CLEARANCE, false)) return false;
  }
  return true;
}

const dist = (a: Point, b: Point) => Math.hypot(b.x - a.x, b.y - a.y);

/** The way points from `from` to near `to`, round whatever is in the way; null when the pet cannot get anywhere nearer. */
export function findPath(l: OwnPetLayout, from: Point, to: Point): Point[] | null {
  const dest = clampToFloor(l, to);
  const destFree = isFree(l, dest, CLEARANCE, true);
  if (destFree && lineClear(l, from, dest)) return [dest];
  const m = edgeMargin(l);
  const cols = Math.max(1, Math.ceil((l.width - 2 * m) / PATH_CELL) + 1);
  const rows = Math.max(1, Math.ceil((l.frontY - l.wallY) / PATH_CELL) + 1);
  const point = (i: number, j: number): Point => ({
    x: Math.min(m + i * PATH_CELL, l.width - m),
    y: Math.min(l.wallY + j * PATH_CELL, Math.max(l.wallY, l.frontY)),
  });
  const index = (i: number, j: number) => j * cols + i;
  const passable = new Map<number, boolean>();
  const canPass = (i: number, j: number) => {
    const k = index(i, j);
    let v = passable.get(k);
    if (v === undefined) passable.set(k, (v = isFree(l, point(i, j), CLEARANCE, false)));
    return v;
  };
  const clampCell = (v: number, n: number) => Math.min(n - 1, Math.max(0, v));
  const si = clampCell(Math.round((from.x - m) / PATH_CELL), cols);
  const sj = clampCell(Math.round((from.y - l.wallY) / PATH_CELL), rows);
  const start = index(si, sj);
  const parent = new Map<number, number>([[start, -1]]);
  const queue = [start];
  for (let q = 0; q < queue.length; q++) {
    const k = queue[q]!;
    const i = k % cols;
    const j = (k - i) / cols;
    for (let di = -1; di <= 1; di++) {
      for (let dj = -1; dj <= 1; dj++) {
        if (di === 0 && dj === 0) continue;
        const ni = i + di;
        const nj = j + dj;
        if (ni < 0 || nj < 0 || ni >= cols || nj >= rows) continue;
        const nk = index(ni, nj);
        if (parent.has(nk) || !canPass(ni, nj)) continue;
        if (di !== 0 && dj !== 0 && !(canPass(i + di, j) && canPass(i, j + dj))) continue;
        parent.set(nk, k);
        queue.push(nk);
      }
    }
  }
  let best = -1;
  let bestD = Infinity;
  for (const k of parent.keys()) {
    const i = k % cols;
    const p = point(i, (k - i) / cols);
    if (!isFree(l, p, CLEARANCE, true)) continue;
    const d = dist(p, dest);
    if (d < bestD) {
      bestD = d;
      best = k;
    }
  }
  if (best === -1 || best === start) return null;
  const cells: Point[] = [];
  for (let k = best; k !== -1; k = parent.get(k)!) {
    const i = k % cols;
    cells.unshift(point(i, (k - i) / cols));
  }
  const last = cells[cells.length - 1]!;
  const points = [from, ...cells.slice(1)];
  if (destFree && lineClear(l, last, dest)) points.push(dest);
  const kept: Point[] = [];
  for (let at = 0; at < points.length - 1;) {
    let next = at + 1;
    for (let j = points.length - 1; j > at + 1; j--) {
      if (lineClear(l, points[at]!, points[j]!)) {
        next = j;
        break;
      }
    }
    kept.push(points[next]!);
    at = next;
  }
  return kept;
}

export type IdlePlan =
  | { kind: "walk"; route: Point[] }
  | { kind: "look"; looks: number }
  | { kind: "hop" }
  | { kind: "stretch" }
  | { kind: "sleep" };

/** What the pet does when its idle pause ends. */
export function idlePlan(l: OwnPetLayout, at: Point, random: () => number): IdlePlan {
  const look = (): IdlePlan => ({ kind: "look", looks: random() < 0.5 ? 1 : 2 });
  const r = random();
  if (r < 0.4) {
    const m = edgeMargin(l);
    let target: Point | null = null;
    for (let i = 0; i < WANDER_TRIES && target === null; i++) {
      const p = { x: m + random() * (l.width - 2 * m), y: l.wallY + random() * (l.frontY - l.wallY) };
      if (isFree(l, p, CLEARANCE, true) && dist(p, at) >= WANDER_MIN_PX) target = p;
    }
    const route = findPath(l, at, target ?? l.rest);
    return route ? { kind: "walk", route } : look();
  }
  if (r < 0.65) return look();
  if (r < 0.8) return l.pet === "cat" ? { kind: "stretch" } : { kind: "hop" };
  return { kind: "sleep" };
}

export type OwnPetMode = "sit" | "sleep" | "walk" | "look" | "hop" | "stretch";

export interface OwnPetState {
  mode: OwnPetMode;
  x: number;
  y: number;
  /** Where the current walk leg started; the drawing moves from here. */
  fromX: number;
  fromY: number;
  facing: Facing;
  looks: number;
  walkMs: number;
  turnMs: number;
  liftMs: number;
  landMs: number;
  flies: boolean;
  sleepy: boolean;
  tapSeq: number;
  seq: number;
  away: boolean;
  queue: Point[];
}

export function initialPetState(l: OwnPetLayout, away: boolean): OwnPetState {
  return {
    mode: away ? "sleep" : "sit",
    x: l.rest.x,
    y: l.rest.y,
    fromX: l.rest.x,
    fromY: l.rest.y,
    facing: l.restFacing,
    looks: 0,
    walkMs: 0,
    turnMs: 0,
    liftMs: 0,
    landMs: 0,
    flies: l.flies,
    sleepy: false,
    tapSeq: 0,
    seq: 0,
    away,
    queue: [],
  };
}

export type OwnPetEvent =
  | { type: "tap" }
  | { type: "stop"; at: Point }
  | { type: "floor"; to: Point }
  | { type: "leg" }
  | { type: "plan"; plan: IdlePlan }
  | { type: "flip" }
  | { type: "face"; facing: Facing }
  | { type: "faceHome" }
  | { type: "settle" }
  | { type: "sleepy" }
  | { type: "away"; on: boolean }
  | { type: "reset"; at: Point; facing: Facing };

export interface PetContext {
  layout: OwnPetLayout;
  reducedMotion: boolean;
  /** The point the pet is drawn at just now, where a new route starts from. */
  drawnAt?: Point;
}

const still = { walkMs: 0, turnMs: 0, liftMs: 0, landMs: 0 };
const rested = (s: OwnPetState): OwnPetMode => (s.sleepy ? "sleep" : "sit");

function walkLeg(s: OwnPetState, to: Point, lift: boolean, land: boolean, rm: boolean): OwnPetState {
  const dx = to.x - s.x;
  const facing: Facing = Math.abs(dx) < 1 ? s.facing : dx > 0 ? 1 : -1;
  const air = s.flies && !rm;
  return {
    ...s,
    mode: "walk",
    fromX: s.x,
    fromY: s.y,
    x: to.x,
    y: to.y,
    facing,
    walkMs: rm ? REDUCED_WALK_MS : (dist(s, to) / PET_SPEED) * 1000,
    turnMs: facing !== s.facing && !rm ? TURN_MS : 0,
    liftMs: air && lift ? LIFT_MS : 0,
    landMs: air && land ? LAND_MS : 0,
    seq: s.seq + 1,
  };
}

function startRoute(s: OwnPetState, route: readonly Point[], rm: boolean): OwnPetState {
  const [first, ...rest] = route;
  return { ...walkLeg(s, first!, true, rest.length === 0, rm), queue: rest };
}

const touched = (s: OwnPetState): OwnPetState => ({ ...s, sleepy: false, tapSeq: s.tapSeq + 1 });

export function petReducer(s: OwnPetState, e: OwnPetEvent, ctx: PetContext): OwnPetState {
  const rm = ctx.reducedMotion;
  switch (e.type) {
    case "tap": {
      if (s.away) return s;
      const t = touched(s);
      if (s.mode === "stretch") return t;
      if (s.mode === "sleep") {
        const mode = ctx.layout.pet === "cat" && !rm ? "stretch" : "sit";
        return { ...t, mode, seq: s.seq + 1 };
      }
      return rm ? t : { ...t, mode: "hop", ...still, fromX: s.x, fromY: s.y, queue: [], seq: s.seq + 1 };
    }
    case "stop":
      if (s.mode !== "walk") return s;
      return {
        ...s,
        mode: rested(s),
        x: e.at.x,
        y: e.at.y,
        fromX: e.at.x,
        fromY: e.at.y,
        ...still,
        queue: [],
        seq: s.seq + 1,
      };
    case "floor": {
      if (s.away) return s;
      if (s.mode === "sleep") return { ...touched(s), mode: "sit", seq: s.seq + 1 };
      if (s.mode === "stretch") return touched(s);
      const from = ctx.drawnAt ?? s;
      if (dist(from, e.to) < 1) return touched(s);
      const route = findPath(ctx.layout, from, e.to);
      if (!route) return touched(s);
      const here = { ...touched(s), x: from.x, y: from.y };
      return startRoute(here, rm ? [route[route.length - 1]!] : route, rm);
    }
    case "leg": {
      if (s.mode !== "walk" || s.queue.length === 0) return s;
      const [next, ...rest] = s.queue;
      return { ...walkLeg(s, next!, false, rest.length === 0, rm), queue: rest };
    }
    case "plan": {
      if (s.mode !== "sit" || s.away || rm) return s;
      if (s.sleepy) return { ...s, mode: "sleep", seq: s.seq + 1 };
      const { plan } = e;
      if (plan.kind === "walk") return startRoute(s, plan.route, rm);
      if (plan.kind === "look") return { ...s, mode: "look", looks: plan.looks, seq: s.seq + 1 };
      return { ...s, mode: plan.kind, seq: s.seq + 1 };
    }
    case "flip":
      return { ...s, facing: s.facing === 1 ? -1 : 1 };
    case "face":
      return s.facing === e.facing ? s : { ...s, facing: e.facing };
    case "faceHome": {
      const facing: Facing = s.x <= ctx.layout.personX ? 1 : -1;
      return s.facing === facing ? s : { ...s, facing };
    }
    case "settle":
      if (s.mode === "sit" || s.mode === "sleep") return s;
      return { ...s, mode: rested(s), fromX: s.x, fromY: s.y, ...still, queue: [], seq: s.seq + 1 };
    case "sleepy":
      if (s.mode === "sit") return { ...s, mode: "sleep", sleepy: true, seq: s.seq + 1 };
      return s.sleepy ? s : { ...s, sleepy: true };
    case "away":
      if (e.on) return { ...s, away: true, queue: [] };
      return { ...touched(s), away: false, mode: "sit", seq: s.seq + 1 };
    case "reset":
      return {
        ...s,
        mode: s.mode === "sleep" ? "sleep" : "sit",
        x: e.at.x,
        y: e.at.y,
        fromX: e.at.x,
        fromY: e.at.y,
        facing: e.facing,
        ...still,
        queue: [],
        seq: s.seq + 1,
      };
  }
}

/** The whole length of a walk leg: turn, lift, travel and land. */
export const legMs = (s: OwnPetState) => s.turnMs + s.liftMs + s.walkMs + s.landMs;

export type LegPhase = "turn" | "lift" | "travel" | "land";

/** The phase of the current leg `elapsed` ms after it started, null once it is over. */
export function legPhase(s: OwnPetState, elapsed: number): LegPhase | null {
  let t = elapsed;
  for (const [phase, ms] of [
    ["turn", s.turnMs],
    ["lift", s.liftMs],
    ["travel", s.walkMs],
    ["land", s.landMs],
  ] as const) {
    if (ms <= 0) continue;
    if (t < ms) return phase;
    t -= ms;
  }
  return null;
}

/** Where the pet is drawn `elapsed` ms into its leg: moving straight over the travel phase. */
export function drawnPoint(s: OwnPetState, elapsed: number): Point {
  if (s.mode !== "walk" || s.walkMs <= 0) return { x: s.x, y: s.y };
  const t = Math.min(1, Math.max(0, (elapsed - s.turnMs - s.liftMs) / s.walkMs));
  return { x: s.fromX + (s.x - s.fromX) * t, y: s.fromY + (s.y - s.fromY) * t };
}
