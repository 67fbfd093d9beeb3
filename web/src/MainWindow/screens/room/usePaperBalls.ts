// The scene's paper balls: aiming from the user's own figure, throwing
// (and sending the throw), the flights in the air, the balls resting on
// desks and on the floor, and the balls other people throw. All of it lives
// and dies with the scene.

import { useCallback, useEffect, useRef, useState } from "react";
import { BALL_COOLDOWN_MS, flinchSide } from "../../../shared/playRules";
import type { AppCommand, PlayEntry } from "../../../shared/snapshot";
import {
  addResting,
  DESK_REST_MS,
  FLOOR_KEY,
  FLOOR_REST_MS,
  othersFlight,
  ownFlightTotal,
  OWN_BALL_WINDOW_MS,
  REST_AFTER_MS,
  restingDeadlines,
  sweepResting,
  type BallFlight,
  type RestingBall,
  type RestingBalls,
} from "./ballFlights";
import {
  computeThrow,
  deskPoint,
  handPoint,
  incomingHitPoint,
  landingFromShares,
  relativeLanding,
  type BallAreas,
  type BallPerson,
  type Point,
  type ThrowAim,
} from "./paperBall";

export const CRUMPLE_MS = 420;

export interface PaperBallInput {
  /** The user's own sprite, when they are at a desk. */
  mine: BallPerson | null;
  /** Everyone else at a desk. */
  others: readonly BallPerson[];
  areas: BallAreas | null;
  canPlay: boolean;
  ownFocus: boolean;
  meId: string | null;
  reducedMotion: boolean;
  send: (command: AppCommand) => void;
  later: (run: () => void, ms: number) => void;
  flinch: (userId: string, facing: "left" | "right") => void;
}

export interface PaperBalls {
  throwPossible: boolean;
  aim: ThrowAim | null;
  /** The pulled point while aiming, also before the pull is long enough to throw. */
  pulled: Point | null;
  crumples: number;
  flights: readonly BallFlight[];
  resting: RestingBalls;
  deadlines: number[];
  startAim: (at: Point) => boolean;
  moveAim: (to: Point) => void;
  releaseAim: (at: Point) => void;
  cancelAim: () => void;
  /** New ball plays from the scene's play watcher. */
  onBalls: (balls: PlayEntry[]) => void;
}

/** Follows the pointer over the stage until it is released (a throw) or cancelled. */
export function followAim(balls: Pick<PaperBalls, "moveAim" | "releaseAim" | "cancelAim">, stage: DOMRect): void {
  const toStage = (e: PointerEvent) => ({ x: e.clientX - stage.left, y: e.clientY - stage.top });
  const move = (e: PointerEvent) => balls.moveAim(toStage(e));
  const done = () => {
    window.removeEventListener("pointermove", move);
    window.removeEventListener("pointerup", up);
    window.removeEventListener("pointercancel", cancel);
  };
  const up = (e: PointerEvent) => {
    done();
    balls.releaseAim(toStage(e));
  };
  const cancel = () => {
    done();
    balls.cancelAim();
  };
  window.addEventListener("pointermove", move);
  window.addEventListener("pointerup", up);
  window.addEventListener("pointercancel", cancel);
}

let ids = 0;
const nextId = () => `ball-${++ids}`;

/** Whether the user may throw now: allowed to play, not focusing, cooled down, and someone to throw at. */
export function canThrow(input: {
  canPlay: boolean;
  ownFocus: boolean;
  lastThrow: number | null;
  now: number;
  others: readonly BallPerson[];
}): boolean {
  return (
    input.canPlay &&
    !input.ownFocus &&
    (input.lastThrow === null || input.now - input.lastThrow >= BALL_COOLDOWN_MS) &&
    input.others.some((p) => !p.away && !p.focusing)
  );
}

export function usePaperBalls(input: PaperBallInput): PaperBalls {
  const [lastThrow, setLastThrow] = useState<number | null>(null);
  const lastThrowRef = useRef<number | null>(null);
  const [pulled, setPulled] = useState<Point | null>(null);
  const aiming = useRef(false);
  const [crumples, setCrumples] = useState(0);
  const [flights, setFlights] = useState<BallFlight[]>([]);
  const [resting, setResting] = useState<RestingBalls>({});
  const latest = useRef(input);
  latest.current = input;

  // Drawn from the scene's clock, which wakes at the end of the cool-down and of every fade.
  const now = Date.now();
  const throwPossible = canThrow({ ...input, lastThrow, now });
  const hand = input.mine ? handPoint(input.mine.sprite) : null;
  const targets = input.others.filter((p) => !p.away);
  const aim = pulled && hand && input.areas ? computeThrow(hand, pulled, targets, input.areas) : null;

  const rest = useCallback((key: string, ball: RestingBall) => {
    setResting((all) => addResting(sweepResting(all, Date.now()), key, ball, Date.now()));
  }, []);

  const fly = useCallback((flight: BallFlight, total: number, landed: () => void) => {
    const { later } = latest.current;
    setFlights((f) => [...f, flight]);
    later(() => {
      setFlights((f) => f.filter((x) => x.id !== flight.id));
      landed();
    }, total);
  }, []);

  const doThrow = useCallback(
    (shot: ThrowAim) => {
      const { send, reducedMotion } = latest.current;
      const now = Date.now();
      if (lastThrowRef.current !== null && now - lastThrowRef.current < BALL_COOLDOWN_MS) return;
      if (!shot.landing) return;
      lastThrowRef.current = now;
      setLastThrow(now);
      const target = shot.target;
      if (target) send({ type: "throw_ball", to: target.userId });
      else if (latest.current.areas)
        send({ type: "throw_miss", land: relativeLanding(shot.landing, latest.current.areas) });
      const id = nextId();
      const land = () =>
        target
          ? rest(target.userId, {
              id,
              point: shot.landing!,
              fadeAt: now + DESK_REST_MS,
              target: { userId: target.userId, offset: { x: 0, y: 0 } },
            })
          : rest(FLOOR_KEY, { id, point: shot.landing!, fadeAt: now + FLOOR_REST_MS, target: null });
      if (reducedMotion) {
        land();
        return;
      }
      const flight: BallFlight = {
        id,
        from: shot.start,
        to: shot.landing,
        mine: true,
        control: shot.control,
        time: shot.time,
        wall: shot.wall,
      };
      fly(flight, ownFlightTotal(flight) + REST_AFTER_MS, land);
    },
    [fly, rest],
  );

  const startAim = useCallback((at: Point) => {
    if (!canThrow({ ...latest.current, lastThrow: lastThrowRef.current, now: Date.now() })) return false;
    setCrumples((c) => c + 1);
    aiming.current = true;
    setPulled(at);
    return true;
  }, []);
  const moveAim = useCallback((to: Point) => setPulled((p) => (p ? to : p)), []);
  const cancelAim = useCallback(() => {
    aiming.current = false;
    setPulled(null);
  }, []);
  const releaseAim = useCallback(
    (at: Point) => {
      if (!aiming.current) return;
      aiming.current = false;
      setPulled(null);
      const { mine, others, areas } = latest.current;
      if (!mine || !areas) return;
      const shot = computeThrow(
        handPoint(mine.sprite),
        at,
        others.filter((p) => !p.away),
        areas,
      );
      if (shot?.landing) doThrow(shot);
    },
    [doThrow],
  );

  const onBalls = useCallback(
    (balls: PlayEntry[]) => {
      const { meId, mine, others, areas, reducedMotion, flinch } = latest.current;
      const everyone = [...(mine ? [mine] : []), ...others];
      const find = (id: string | null) => (id === null ? undefined : everyone.find((p) => p.userId === id));
      for (const play of balls) {
        const own =
          play.from === meId &&
          lastThrowRef.current !== null &&
          Date.now() - lastThrowRef.current <= OWN_BALL_WINDOW_MS;
        if (own || !areas) continue;
        // A throw of the user's made elsewhere (the person menu) starts the cool-down here too.
        if (play.from === meId && (lastThrowRef.current === null || play.at > lastThrowRef.current)) {
          lastThrowRef.current = play.at;
          setLastThrow(play.at);
        }
        const sender = find(play.from);
        const target = play.outcome === "hit" ? find(play.to) : undefined;
        if (play.outcome === "hit" && !target) continue;
        const to = target ? incomingHitPoint(target.sprite) : landingFromShares(play.land ?? { x: 0.5, y: 1 }, areas);
        const id = nextId();
        const land = (facing: "left" | "right" | null) => {
          if (target) {
            rest(target.userId, {
              id,
              point: deskPoint(target.sprite),
              fadeAt: play.at + DESK_REST_MS,
              target: { userId: target.userId, offset: { x: 0, y: 0 } },
            });
            if (facing) flinch(target.userId, facing);
          } else rest(FLOOR_KEY, { id, point: to, fadeAt: play.at + FLOOR_REST_MS, target: null });
        };
        if (reducedMotion || !sender) {
          land(target ? "left" : null);
          continue;
        }
        const flight = othersFlight(id, handPoint(sender.sprite), to);
        const centre = (p: BallPerson) => p.sprite.x + p.sprite.width / 2;
        fly(flight, flight.time, () =>
          land(
            target
              ? flinchSide({
                  roomWidth: areas.width,
                  targetX: centre(target),
                  senderX: centre(sender),
                  kind: "ball",
                  incomingDx: to.x - flight.from.x,
                })
              : null,
          ),
        );
      }
    },
    [fly, rest],
  );

  // Escape puts the ball down.
  useEffect(() => {
    if (!pulled) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") cancelAim();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [pulled, cancelAim]);

  const deadlines = [...restingDeadlines(resting), ...(lastThrow === null ? [] : [lastThrow + BALL_COOLDOWN_MS])];
  return {
    throwPossible,
    aim,
    pulled,
    crumples,
    flights,
    resting: sweepResting(resting, now),
    deadlines,
    startAim,
    moveAim,
    releaseAim,
    cancelAim,
    onBalls,
  };
}
