// The pets of the room scene: other people's pets resting beside their
// desks (fading out for a moment when they go), their name tags, and the
// user's own pet, alive on the floor.

import { useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore } from "react";
import { useTick } from "../../../shared/sharedClock";
import type { PetKind } from "../../../shared/pets";
import { cx } from "../../../ui/classNames";
import type { Box } from "../../stage/deskLayout";
import { flightPose } from "../../stage/petFrames";
import { depthScale, FLOOR_STRIP_BELOW, FRAME_MS, HOP_MS, LIFT_PX, REDUCED_FADE_MS, type OwnPetLayout } from "./ownPet";
import { OwnPetDriver, type PetView } from "./ownPetDriver";
import { PET_LEAVE_MS, type PetPlacement } from "./roomPets";
import { SCENE_TEXTS } from "./sceneTexts";

// Up 14 px while growing until 110 ms, down squashed by 280 ms, whole again at 370 ms.
const HOP_FRAMES: Keyframe[] = [
  { offset: 0, transform: "none", easing: "ease-in" },
  { offset: 110 / HOP_MS, transform: "translateY(-14px) scale(1.08)", easing: "ease-out" },
  { offset: 280 / HOP_MS, transform: "scale(0.94)" },
  { offset: 1, transform: "none" },
];

/** The placements drawn now: the current ones and, for a moment, those just gone. */
export function useLeavingPets(
  placements: readonly PetPlacement[],
  reducedMotion: boolean,
  later: (run: () => void, ms: number) => void,
): { placement: PetPlacement; leaving: boolean }[] {
  const last = useRef(new Map<string, PetPlacement>());
  const [leaving, setLeaving] = useState<Map<string, { placement: PetPlacement; n: number }>>(new Map());
  const counter = useRef(0);
  const ids = placements.map((p) => p.userId).join(",");
  useLayoutEffect(() => {
    const now = new Map(placements.map((p) => [p.userId, p]));
    const gone = [...last.current.values()].filter((p) => !now.has(p.userId));
    last.current = now;
    setLeaving((was) => {
      const next = new Map([...was].filter(([id]) => !now.has(id)));
      if (!reducedMotion) {
        for (const placement of gone) {
          const n = ++counter.current;
          next.set(placement.userId, { placement, n });
          later(
            () =>
              setLeaving((m) => {
                if (m.get(placement.userId)?.n !== n) return m;
                const rest = new Map(m);
                rest.delete(placement.userId);
                return rest;
              }),
            PET_LEAVE_MS,
          );
        }
      }
      return next.size === 0 && was.size === 0 ? was : next;
    });
    // `ids` stands for who is placed.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [ids]);
  return [
    ...placements.map((placement) => ({ placement, leaving: false })),
    ...[...leaving.values()].map(({ placement }) => ({ placement, leaving: true })),
  ];
}

export function RestingPet({
  placement,
  leaving,
  src,
  zIndex,
}: {
  placement: PetPlacement;
  leaving: boolean;
  src: string;
  zIndex: number;
}) {
  const { image } = placement;
  return (
    <img
      className={cx("scene-pet", placement.side === "right" && "is-mirrored", leaving && "is-leaving")}
      src={src}
      alt=""
      draggable={false}
      data-pet={placement.userId}
      data-pose={placement.pose}
      style={{ left: image.x, top: image.y, width: image.width, height: image.height, zIndex }}
    />
  );
}

export function PetTag({ text, box, zIndex, owner }: { text: string; box: Box; zIndex: number; owner: string }) {
  return (
    <span
      className="scene-pet-tag"
      data-pet-tag={owner}
      style={{ left: box.x, top: box.y, width: box.width, height: box.height, zIndex }}
    >
      {text}
    </span>
  );
}

/** The frame the own pet shows for its state and leg phase. */
export function ownPetPose(kind: PetKind, flies: boolean, view: PetView, frameIndex: number): string {
  const { state, phase } = view;
  if (state.mode === "sleep" || state.away) return "sleep";
  if (state.mode === "stretch") return "stretch";
  if (state.mode === "walk" && phase !== null) {
    // The turn, lift and land of a flyer hover; its travel beats its wings.
    if (flies) return phase === "travel" ? flightPose(kind, "travel", frameIndex) : flightPose(kind, "hover", 0);
    if (phase === "travel") return `walk${(((frameIndex % 4) + 4) % 4) + 1}`;
  }
  return "sit";
}

export function OwnPet({
  layout,
  away,
  reducedMotion,
  picture,
  kindWord,
  userId,
  tag,
}: {
  layout: OwnPetLayout;
  away: boolean;
  reducedMotion: boolean;
  picture: (pose: string) => string;
  kindWord: string;
  userId: string;
  tag: { text: string; box: Box } | null;
}) {
  const [driver] = useState(() => new OwnPetDriver(layout, away, reducedMotion));
  useEffect(() => () => driver.dispose(), [driver]);
  useEffect(() => driver.setLayout(layout), [driver, layout]);
  useEffect(() => driver.setAway(away), [driver, away]);
  useEffect(() => {
    const follow = () => driver.setVisible(!document.hidden);
    follow();
    document.addEventListener("visibilitychange", follow);
    return () => document.removeEventListener("visibilitychange", follow);
  }, [driver]);
  const view = useSyncExternalStore(driver.subscribe, driver.snapshot, driver.snapshot);
  const { state, phase, legStart } = view;
  const travelling = state.mode === "walk" && phase === "travel";
  const tick = useTick(travelling ? FRAME_MS : null);
  const frameIndex = travelling ? Math.floor((tick - legStart - state.turnMs - state.liftMs) / FRAME_MS) : 0;
  const pose = ownPetPose(layout.pet, layout.flies, view, Math.max(0, frameIndex));

  const walking = state.mode === "walk";
  const scale = depthScale(layout, state.y);
  const delay = state.turnMs + state.liftMs;
  const transition = !walking
    ? "none"
    : reducedMotion
      ? `transform 0ms linear ${REDUCED_FADE_MS}ms`
      : `transform ${state.walkMs}ms linear ${delay}ms`;
  const lifted = walking && (phase === "lift" || phase === "travel");
  const atRest = !walking && state.x === layout.rest.x && state.y === layout.rest.y;
  const select = () => driver.tap();

  // A hop bounces the picture, a reduced-motion walk fades it out and in; both restart with each new action.
  const body = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  useLayoutEffect(() => {
    if (state.mode === "hop" && typeof button.current?.animate === "function") {
      button.current.animate(HOP_FRAMES, { duration: HOP_MS });
    }
    if (state.mode === "walk" && reducedMotion && typeof body.current?.animate === "function") {
      body.current.animate([{ opacity: 1 }, { opacity: 0, offset: 0.5 }, { opacity: 1 }], {
        duration: 2 * REDUCED_FADE_MS,
      });
    }
    // One animation per action.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [state.seq]);

  return (
    <>
      <div
        className="scene-pet-floor"
        data-testid="pet-floor"
        aria-hidden="true"
        style={{ top: layout.wallY, height: Math.max(0, layout.frontY + FLOOR_STRIP_BELOW - layout.wallY) }}
        onClick={(event) => {
          const box = event.currentTarget.getBoundingClientRect();
          driver.floor({ x: event.clientX - box.left, y: event.clientY - box.top + layout.wallY });
        }}
      />
      <div
        ref={body}
        className="scene-own-pet"
        style={{
          width: layout.boxW,
          height: layout.boxH,
          transform: `translate(${state.x - layout.boxW / 2}px, ${state.y - layout.bottomPx}px) scale(${scale})`,
          transformOrigin: `50% ${layout.bottomPx}px`,
          transition,
          zIndex: state.y > layout.rest.y ? 100 : 0,
        }}
        data-testid="own-pet"
        data-mode={state.mode}
        data-pose={pose}
        data-x={Math.round(state.x)}
        data-y={Math.round(state.y)}
        data-facing={state.facing}
        data-user={userId}
      >
        <div
          className="scene-own-pet-lift"
          style={{
            transform: lifted ? `translateY(-${LIFT_PX}px)` : "none",
            transition: lifted ? `transform ${state.liftMs}ms ease-out` : `transform ${state.landMs}ms ease-in`,
          }}
        >
          <button
            ref={button}
            type="button"
            className={cx("scene-own-pet-button", layout.flies && travelling && "is-bobbing")}
            aria-label={SCENE_TEXTS.ownPet(kindWord)}
            onClick={select}
          >
            <img
              className={cx("scene-own-pet-picture", state.facing === -1 && "is-mirrored")}
              src={picture(pose)}
              alt=""
              draggable={false}
            />
          </button>
        </div>
      </div>
      {tag && atRest && <PetTag text={tag.text} box={tag.box} zIndex={200} owner={userId} />}
    </>
  );
}
