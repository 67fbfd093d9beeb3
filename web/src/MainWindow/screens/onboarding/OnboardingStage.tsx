// The stage beside every onboarding step: the room behind, and in front of
// it either a sample room (on the welcome step) or the user's own desk
// taking shape step by step, with their pet, name tag and progress. It takes
// everything as props, so the step screens host it and the gallery shows it.

import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { withBuilder } from "../../../shared/looks/classicLook";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { petSitting } from "../../../shared/looks/builtInArt";
import { NameTag } from "../../../shared/NameTag";
import { nameTag } from "../../../shared/nameTags";
import { emptyDesk, roomBackground } from "../../../shared/roomPictures";
import type { OnboardingState, OnboardingStep } from "../../../shared/snapshot";
import { useWakeClock } from "../../../shared/sharedClock";
import { Button } from "../../../ui/Button";
import type { CoverBox } from "../../stage/stageGeometry";
import { SAMPLE_ROOM, type SamplePerson } from "./sampleRoom";
import { rowDesk, sampleRows, stageCover, userDesk, type DeskBox } from "./stageLayout";
import { STAGE_TEXTS } from "./stageTexts";
import { NEED_HAND_MS, stageView, type StageDrawing } from "./stageView";
import "./OnboardingStage.css";

/** How long the room picture before a change of theme stays under the new one. */
export const BACKDROP_FADE_MS = 260;
/** The stage's size until it has been measured (and where nothing measures, as in tests). */
const FALLBACK_SIZE = { width: 400, height: 600 };
/** The width a name tag is typeset for. */
const TAG_WIDTH = 150;
const FILL = { display: "block", width: "100%", height: "100%" } as const;

export interface StageTools {
  canUndo: boolean;
  onShuffle: () => void;
  onUndo: () => void;
}

export interface OnboardingStageProps {
  view: OnboardingState;
  /** The room theme behind the stage (the scene being chosen, on the room step). */
  theme: string;
  /** The check-in typed so far, shown in the bubble on the check-in step. */
  checkInText: string;
  /** The character step's Shuffle and Undo. */
  tools?: StageTools;
}

function useBoxSize(ref: RefObject<HTMLElement | null>) {
  const [size, setSize] = useState(FALLBACK_SIZE);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const measure = () => {
      const { width, height } = element.getBoundingClientRect();
      if (width > 0 && height > 0)
        setSize((old) => (old.width === width && old.height === height ? old : { width, height }));
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return size;
}

/** How long the step has been shown; it wakes once the raised hand of "help" is due to come down. */
function useStepMs(step: OnboardingStep): number {
  const [entered, setEntered] = useState(() => ({ step, at: Date.now() }));
  if (entered.step !== step) setEntered({ step, at: Date.now() });
  const now = useWakeClock(step === "help" ? [entered.at + NEED_HAND_MS] : [], false);
  return Math.max(0, now - entered.at);
}

function StageBackdrop({ url, cover }: { url: string; cover: CoverBox }) {
  const [layers, setLayers] = useState(() => [{ url, id: 0 }]);
  const top = layers[layers.length - 1]!;
  if (top.url !== url) setLayers([top, { url, id: top.id + 1 }]);
  useEffect(() => {
    if (layers.length < 2) return;
    const timer = setTimeout(() => setLayers((now) => now.slice(-1)), BACKDROP_FADE_MS);
    return () => clearTimeout(timer);
  }, [layers]);
  const place = { left: cover.left, top: cover.top, width: cover.width, height: cover.height };
  return (
    <div className="stage-backdrop" aria-hidden="true">
      {layers.map((layer, index) =>
        layer.url ? (
          <img
            key={layer.id}
            src={layer.url}
            alt=""
            draggable={false}
            className={index > 0 ? "stage-picture is-entering" : "stage-picture"}
            style={{ ...place, animationDuration: `${BACKDROP_FADE_MS}ms` }}
          />
        ) : null,
      )}
    </div>
  );
}

const deskPlace = (desk: DeskBox) => ({
  left: desk.x - desk.width / 2,
  top: desk.feet - desk.height,
  width: desk.width,
  height: desk.height,
});

function Tag({ desk, name, profession = null }: { desk: DeskBox; name: string; profession?: string | null }) {
  return (
    <div className="stage-tag" style={{ left: desk.x, top: desk.feet + 4 }}>
      <NameTag tag={nameTag({ name, timeZone: null, profession, now: 0 }, TAG_WIDTH)} />
    </div>
  );
}

function Bubble({ desk, text }: { desk: DeskBox; text: string }) {
  return (
    <p className="stage-bubble" style={{ left: desk.x, top: desk.feet - desk.height }}>
      {text}
    </p>
  );
}

const STATUS_DOT = { stuck: "✋", celebrating: "🎉" } as const;

function StatusDot({ status }: { status: keyof typeof STATUS_DOT }) {
  return (
    <span className={`stage-dot stage-dot--${status}`} aria-hidden="true">
      {STATUS_DOT[status]}
    </span>
  );
}

const SAMPLE_POSE = { stuck: "need_hand", celebrating: "celebrating", working: "working" } as const;

function SampleRoom({ width, height, wallY }: { width: number; height: number; wallY: number }) {
  const rows = sampleRows(width, height, wallY);
  // The back row first, so the front row is drawn over it.
  const desks = SAMPLE_ROOM.map((person) => ({ person, desk: rowDesk(rows[person.row], width, person.x) }));
  return (
    <div className="stage-people" role="img" aria-label={STAGE_TEXTS.sampleRoom}>
      {desks.map(({ person, desk }: { person: SamplePerson; desk: DeskBox }) => (
        <div key={person.name} className="stage-person" data-row={person.row}>
          <div className="stage-desk" style={deskPlace(desk)}>
            <CharacterImage
              kind="sprite"
              look={withBuilder(person.look)}
              pose={SAMPLE_POSE[person.status]}
              style={FILL}
            />
            {person.status !== "working" && <StatusDot status={person.status} />}
          </div>
          {person.bubble && <Bubble desk={desk} text={person.bubble} />}
          <Tag desk={desk} name={person.name} />
        </div>
      ))}
    </div>
  );
}

function UserDesk({
  drawing,
  width,
  height,
  wallY,
  tools,
}: {
  drawing: StageDrawing;
  width: number;
  height: number;
  wallY: number;
  tools?: StageTools;
}) {
  const desk = userDesk(width, height, wallY);
  const { figure, pose, pet } = drawing;
  const petWidth = desk.width * 0.34;
  return (
    <>
      <div
        className="stage-desk stage-desk--mine"
        style={deskPlace(desk)}
        role="img"
        aria-label={figure.kind === "empty" ? STAGE_TEXTS.emptyDesk : STAGE_TEXTS.figure}
        data-pose={pose}
      >
        {figure.kind === "look" && <CharacterImage kind="sprite" look={figure.look} pose={pose} smooth style={FILL} />}
        {figure.kind === "avatar" && (
          <CharacterImage kind="sprite" look={null} avatarId={figure.avatarId} pose={pose} style={FILL} />
        )}
        {figure.kind === "empty" && emptyDesk() && <img src={emptyDesk()} alt="" draggable={false} style={FILL} />}
        {pose === "need_hand" && <StatusDot status="stuck" />}
      </div>
      {drawing.bubble && <Bubble desk={desk} text={drawing.bubble} />}
      {pet && (
        <figure
          className="stage-pet"
          style={{ left: desk.x + desk.width / 2 - petWidth * 0.35, top: desk.feet - petWidth, width: petWidth }}
        >
          <img src={petSitting(pet.kind)} alt={pet.description} draggable={false} />
          <figcaption className="stage-pet-name">{pet.label}</figcaption>
        </figure>
      )}
      {drawing.nameTag && <Tag desk={desk} name={drawing.nameTag.name} profession={drawing.nameTag.profession} />}
      {drawing.tools && tools && (
        <div className="stage-tools">
          <Button size="sm" onClick={tools.onShuffle}>
            {STAGE_TEXTS.shuffle}
          </Button>
          <Button size="sm" disabled={!tools.canUndo} onClick={tools.onUndo}>
            {STAGE_TEXTS.undo}
          </Button>
        </div>
      )}
    </>
  );
}

function ProgressPill({ progress }: { progress: NonNullable<StageDrawing["progress"]> }) {
  return (
    <div
      className="stage-progress"
      role="progressbar"
      aria-label={progress.text}
      aria-valuemin={1}
      aria-valuemax={progress.total}
      aria-valuenow={progress.step}
      aria-valuetext={progress.text}
    >
      <span className="stage-progress-bar" aria-hidden="true">
        <span className="stage-progress-fill" style={{ width: `${(progress.step / progress.total) * 100}%` }} />
      </span>
      <span className="stage-progress-text">{progress.text}</span>
    </div>
  );
}

export function OnboardingStage({ view, theme, checkInText, tools }: OnboardingStageProps) {
  const ref = useRef<HTMLDivElement>(null);
  const { width, height } = useBoxSize(ref);
  const stepMs = useStepMs(view.step);
  const drawing = stageView({ view, checkInText, stepMs });
  const cover = stageCover(width, height, theme);
  return (
    <div
      ref={ref}
      className="onboarding-stage"
      data-step={view.step}
      data-saving={drawing.saving || undefined}
      data-testid="onboarding-stage"
    >
      <StageBackdrop url={roomBackground(theme)} cover={cover} />
      <div className="stage-scrim" aria-hidden="true" />
      <p className="stage-wordmark">{STAGE_TEXTS.wordmark}</p>
      {drawing.progress && <ProgressPill progress={drawing.progress} />}
      {drawing.welcome ? (
        <SampleRoom width={width} height={height} wallY={cover.wallY} />
      ) : (
        <UserDesk drawing={drawing} width={width} height={height} wallY={cover.wallY} tools={tools} />
      )}
    </div>
  );
}
