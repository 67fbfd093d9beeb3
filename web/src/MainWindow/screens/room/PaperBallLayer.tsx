// The paper balls drawn over the room: the ball in the user's hand, the aim
// while pulling, the balls in flight and those resting on desks and the
// floor.

import { useLayoutEffect, useRef, useState } from "react";
import { builtInAsset } from "../../../shared/looks/builtInArt";
import { cx } from "../../../ui/classNames";
import {
  BALL_FADE_IN_MS,
  BALL_FADE_MS,
  ownFlightFrames,
  othersFlightFrames,
  FLOOR_KEY,
  type BallFlight,
  type BallFrame,
  type RestingBall,
  type RestingBalls,
} from "./ballFlights";
import type { Box } from "../../stage/deskLayout";
import { BALL_RADIUS, deskPoint, headPoint, type Point, type ThrowAim } from "./paperBall";
import { SCENE_TEXTS } from "./sceneTexts";
import { CRUMPLE_MS } from "./usePaperBalls";

const BALL = BALL_RADIUS * 2;
const LABEL_ABOVE = 34;
const ballSrc = () => builtInAsset("paper-ball.png");

const place = (p: Point) => ({ left: p.x - BALL_RADIUS, top: p.y - BALL_RADIUS, width: BALL, height: BALL });

function keyframes(frames: readonly BallFrame[]): Keyframe[] {
  const total = frames[frames.length - 1]!.at || 1;
  return frames.map((f) => ({
    offset: f.at / total,
    transform: `translate(${f.x - BALL_RADIUS}px, ${f.y - BALL_RADIUS}px) scale(${f.sx}, ${f.sy})`,
  }));
}

function FlyingBall({ flight, zIndex }: { flight: BallFlight; zIndex: number }) {
  const ref = useRef<HTMLImageElement>(null);
  const frames = flight.mine ? ownFlightFrames(flight) : othersFlightFrames(flight);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el || typeof el.animate !== "function") return;
    const animation = el.animate(keyframes(frames), {
      duration: frames[frames.length - 1]!.at,
      easing: "linear",
      fill: "forwards",
    });
    return () => animation.cancel();
    // One animation per flight.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [flight.id]);
  const first = frames[0]!;
  return (
    <img
      ref={ref}
      className="scene-ball is-flying"
      src={ballSrc()}
      alt=""
      draggable={false}
      data-flight={flight.mine ? "mine" : "theirs"}
      style={{
        left: 0,
        top: 0,
        width: BALL,
        height: BALL,
        zIndex,
        transform: `translate(${first.x - BALL_RADIUS}px, ${first.y - BALL_RADIUS}px)`,
      }}
    />
  );
}

/** A resting ball: its fade runs from its own time, so drawing it again never restarts it. */
function Resting({
  ball,
  at,
  zIndex,
  reducedMotion,
  on,
}: {
  ball: RestingBall;
  at: Point;
  zIndex: number;
  reducedMotion: boolean;
  on: string;
}) {
  const [delay] = useState(() => ball.fadeAt - Date.now());
  const style = reducedMotion
    ? { animation: `scene-ball-in ${BALL_FADE_IN_MS}ms ease-out both` }
    : { animation: `scene-ball-out ${BALL_FADE_MS}ms linear ${delay}ms both` };
  return (
    <img
      className="scene-ball is-resting"
      src={ballSrc()}
      alt=""
      draggable={false}
      data-rest={on}
      style={{ ...place(at), zIndex, ...style }}
    />
  );
}

export interface DrawnRestingBall {
  ball: RestingBall;
  at: Point;
  zIndex: number;
  on: string;
}

/** Where each resting ball is drawn: on the floor where it landed, on a desk at its person's desk point. */
export function placeRestingBalls(
  resting: RestingBalls,
  people: readonly { buddy: { userId: string }; slot: { sprite: Box } }[],
  zOf: (key: string) => number,
): DrawnRestingBall[] {
  return Object.entries(resting).flatMap(([key, list]) => {
    if (key === FLOOR_KEY) return list.map((ball) => ({ ball, at: ball.point, zIndex: 0, on: FLOOR_KEY }));
    const sprite = people.find((p) => p.buddy.userId === key)?.slot.sprite;
    if (!sprite) return [];
    const desk = deskPoint(sprite);
    return list.map((ball) => ({
      ball,
      at: {
        x: desk.x + (ball.target?.offset.x ?? 0) * sprite.width,
        y: desk.y + (ball.target?.offset.y ?? 0) * sprite.height,
      },
      zIndex: zOf(key),
      on: key,
    }));
  });
}

export function PaperBallLayer({
  hand,
  showHand,
  crumples,
  aim,
  pulled,
  flights,
  resting,
  topZ,
  reducedMotion,
}: {
  hand: Point | null;
  showHand: boolean;
  crumples: number;
  aim: ThrowAim | null;
  pulled: Point | null;
  flights: readonly BallFlight[];
  resting: readonly DrawnRestingBall[];
  topZ: number;
  reducedMotion: boolean;
}) {
  const locked = aim?.locked ?? null;
  const end = aim?.wall ?? aim?.landing ?? null;
  return (
    <>
      {resting.map((r) => (
        // A ball that starts fading early is drawn afresh so its fade starts now.
        <Resting key={`${r.ball.id}-${r.ball.fadeAt}`} {...r} reducedMotion={reducedMotion} />
      ))}
      {showHand && hand && !pulled && (
        <img
          key={crumples}
          className={cx("scene-ball is-in-hand", crumples > 0 && !reducedMotion && "is-crumpling")}
          src={ballSrc()}
          alt=""
          draggable={false}
          data-testid="ball-in-hand"
          style={{ ...place(hand), zIndex: topZ, animationDuration: `${CRUMPLE_MS}ms` }}
        />
      )}
      {pulled && (
        <>
          {aim && end && (
            <svg className="scene-aim" style={{ zIndex: topZ }} aria-hidden="true" data-testid="aim-arc">
              <path d={`M${aim.start.x} ${aim.start.y} Q${aim.control.x} ${aim.control.y} ${end.x} ${end.y}`} />
              {aim.wall && aim.landing && (
                <path d={`M${aim.wall.x} ${aim.wall.y} L${aim.landing.x} ${aim.landing.y}`} className="is-drop" />
              )}
            </svg>
          )}
          <img
            className="scene-ball is-pulled"
            src={ballSrc()}
            alt=""
            draggable={false}
            data-testid="ball-pulled"
            style={{ ...place(pulled), zIndex: topZ + 1 }}
          />
          {locked && (
            <span
              className="scene-aim-label"
              role="status"
              aria-live="polite"
              style={{
                left: headPoint(locked.sprite).x,
                top: headPoint(locked.sprite).y - LABEL_ABOVE,
                zIndex: topZ + 1,
              }}
            >
              {aim?.result === "hit" ? SCENE_TEXTS.hitName(locked.name) : SCENE_TEXTS.aimingAt(locked.name)}
            </span>
          )}
        </>
      )}
      {flights.map((f) => (
        <FlyingBall key={f.id} flight={f} zIndex={topZ + 2} />
      ))}
    </>
  );
}
