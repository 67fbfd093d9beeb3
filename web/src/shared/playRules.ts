// Pokes and paper balls: reading a play off the play channel, the arguments
// that send one, the user's own cool-downs, and the rules that accept or
// refuse an incoming play. The backend only relays plays it sent for the
// caller, but a client still judges every play it shows.

import type { PlayPayload } from "../client/contract";

export type PlayKind = "poke" | "ball";
export type BallOutcome = "hit" | "bin" | "miss";

export interface Play {
  kind: PlayKind;
  from: string;
  to: string | null;
  /** Only on a ball. */
  outcome?: BallOutcome;
  at: string;
  /** Only on a missed ball; both within 0..1. */
  land?: { x: number; y: number };
}

export const POKE_COOLDOWN_MS = 60_000;
export const BALL_COOLDOWN_MS = 2_000;
export const INCOMING_POKE_RATE_MS = 30_000;
export const INCOMING_BALL_RATE_MS = 2_000;
export const STALE_LIMIT_MS = 60_000;
export const FLOOD_WINDOW_MS = 10_000;
export const FLOOD_LIMIT = 20;
export const PLAY_SHOWN_MS = 3_000;
export const BALL_FLIGHT_MS = 620;
export const HIT_FACING_MS = 800;
/** A sender this close to the target, as a fraction of the room's width, stands "next to" it. */
export const NEAR_SENDER_FRACTION = 0.08;

const OUTCOMES: readonly BallOutcome[] = ["hit", "bin", "miss"];

function clamp01(value: number): number {
  return Math.min(1, Math.max(0, value));
}

function isText(value: unknown): value is string {
  return typeof value === "string" && value !== "";
}

/** A play as received; anything that does not describe a valid play is null. */
export function parsePlay(payload: unknown): Play | null {
  if (payload === null || typeof payload !== "object") return null;
  const p = payload as Record<string, unknown>;
  if (p.kind !== "poke" && p.kind !== "ball") return null;
  if (!isText(p.from) || typeof p.at !== "string") return null;
  if (p.to !== undefined && p.to !== null && !isText(p.to)) return null;
  const to = isText(p.to) ? p.to : null;
  if (p.kind === "poke") {
    return to === null ? null : { kind: "poke", from: p.from, to, at: p.at };
  }
  const outcome = OUTCOMES.find((o) => o === p.outcome);
  if (!outcome || (outcome === "hit") !== (to !== null)) return null;
  const play: Play = { kind: "ball", from: p.from, to, outcome, at: p.at };
  if (outcome === "miss" && p.land && typeof p.land === "object") {
    const { x, y } = p.land as { x?: unknown; y?: unknown };
    if (typeof x === "number" && typeof y === "number" && Number.isFinite(x) && Number.isFinite(y)) {
      play.land = { x: clamp01(x), y: clamp01(y) };
    }
  }
  return play;
}

export interface PlayArguments {
  p_kind: PlayKind;
  p_to: string | null;
  p_outcome: BallOutcome | null;
  p_land_x?: number;
  p_land_y?: number;
}

export function playArguments(play: Pick<Play, "kind" | "to" | "outcome" | "land">): PlayArguments {
  const args: PlayArguments = {
    p_kind: play.kind,
    p_to: play.to,
    p_outcome: play.kind === "ball" ? (play.outcome ?? null) : null,
  };
  if (play.kind === "ball" && play.outcome === "miss" && play.land) {
    args.p_land_x = clamp01(play.land.x);
    args.p_land_y = clamp01(play.land.y);
  }
  return args;
}

/** The payload shape the channel carries, for code that builds one locally. */
export type { PlayPayload };

export function pokeWait(lastPokeAt: number | null | undefined, now: number): number {
  return lastPokeAt == null ? 0 : Math.max(0, lastPokeAt + POKE_COOLDOWN_MS - now);
}

export function ballWait(lastBallAt: number | null | undefined, now: number): number {
  return lastBallAt == null ? 0 : Math.max(0, lastBallAt + BALL_COOLDOWN_MS - now);
}

type IdSet = ReadonlySet<string> | readonly string[];

function has(ids: IdSet, id: string): boolean {
  return Array.isArray(ids) ? ids.includes(id) : (ids as ReadonlySet<string>).has(id);
}

export function canTarget(userId: string, myId: string | null, seatedIds: IdSet, hiddenIds: IdSet): boolean {
  return myId !== null && userId !== myId && has(seatedIds, userId) && !has(hiddenIds, userId);
}

export interface PlayContext {
  me: string;
  now: number;
  hiddenIds: IdSet;
  seatedIds: IdSet;
  focusingIds: IdSet;
  lastPokeBySender: Readonly<Record<string, number>>;
  lastBallBySender: Readonly<Record<string, number>>;
  /** Times of the plays accepted lately (see recordPlay). */
  recentTimes: readonly number[];
}

export type PlayRefusal = "self" | "stale" | "hidden" | "not_seated" | "focusing" | "rate_limited" | "flood";
export type PlayVerdict = { ok: true } | { ok: false; reason: PlayRefusal };

export function acceptPlay(play: Play, context: PlayContext): PlayVerdict {
  const { me, now, hiddenIds, seatedIds, focusingIds } = context;
  const refuse = (reason: PlayRefusal): PlayVerdict => ({ ok: false, reason });
  if (play.from === me) return refuse("self");
  const at = Date.parse(play.at);
  if (!Number.isFinite(at) || Math.abs(now - at) > STALE_LIMIT_MS) return refuse("stale");
  if (has(hiddenIds, play.from) || (play.to !== null && has(hiddenIds, play.to))) return refuse("hidden");
  if (!has(seatedIds, play.from) || (play.to !== null && !has(seatedIds, play.to))) return refuse("not_seated");
  if (has(focusingIds, me) || has(focusingIds, play.from) || (play.to !== null && has(focusingIds, play.to))) {
    return refuse("focusing");
  }
  const lastPoke = context.lastPokeBySender[play.from];
  const lastBall = context.lastBallBySender[play.from];
  if (play.kind === "poke" && lastPoke !== undefined && now - lastPoke < INCOMING_POKE_RATE_MS)
    return refuse("rate_limited");
  if (play.kind === "ball" && lastBall !== undefined && now - lastBall < INCOMING_BALL_RATE_MS)
    return refuse("rate_limited");
  const recent = context.recentTimes.filter((t) => now - t < FLOOD_WINDOW_MS).length;
  if (recent >= FLOOD_LIMIT) return refuse("flood");
  return { ok: true };
}

export function recordPlay(recentTimes: readonly number[], now: number): number[] {
  return [...recentTimes.filter((t) => now - t < FLOOD_WINDOW_MS), now];
}

export interface FlinchInput {
  roomWidth: number;
  targetX: number;
  senderX: number | null;
  kind: PlayKind;
  incomingDx: number;
}

/** Which way a hit person glances: toward whoever threw, else toward the room. */
export function flinchSide({ roomWidth, targetX, senderX, kind, incomingDx }: FlinchInput): "left" | "right" {
  const centre = roomWidth / 2;
  const towardCentre = targetX < centre ? "right" : "left";
  if (senderX === null) return towardCentre;
  if (Math.abs(senderX - targetX) <= roomWidth * NEAR_SENDER_FRACTION) {
    if (senderX === centre) return towardCentre;
    return senderX < centre ? "left" : "right";
  }
  if (kind === "ball" && incomingDx !== 0) return incomingDx < 0 ? "right" : "left";
  return senderX < targetX ? "left" : "right";
}
