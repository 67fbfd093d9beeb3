// The things over and under each person of the room scene: the speech
// bubble of a fresh chat line, the status bubble with its actions, the name
// tag and the join chip.

import type { CSSProperties, MouseEvent, Ref } from "react";
import { Button } from "../../../ui/Button";
import { cx } from "../../../ui/classNames";
import type { Box } from "../../stage/deskLayout";
import { TAIL_MARGIN, tagOnOneLine, tagRest } from "./bubbleLayout";
import type { ChatBubble } from "./chatBubbles";
import type { ScenePersonView } from "./sceneView";
import { SCENE_TEXTS } from "./sceneTexts";

const boxStyle = (box: Box, zIndex: number): CSSProperties => ({
  left: box.x,
  top: box.y,
  width: box.width,
  height: box.height,
  zIndex,
});

export function SpeechBubble({
  bubble,
  name,
  box,
  lines,
  zIndex,
  now,
  onOpen,
}: {
  bubble: ChatBubble;
  name: string;
  box: Box;
  lines: number;
  zIndex: number;
  now: number;
  onOpen: () => void;
}) {
  const elapsed = Math.max(0, now - bubble.at);
  return (
    <button
      type="button"
      className="scene-speech"
      style={{ left: box.x + box.width / 2, top: box.y + box.height, maxWidth: box.width, zIndex }}
      aria-label={SCENE_TEXTS.said(name, bubble.text)}
      onClick={onOpen}
      data-user={bubble.userId}
    >
      <span className="scene-speech-text" style={{ WebkitLineClamp: lines }}>
        {bubble.text}
      </span>
      <span
        className="scene-speech-life"
        aria-hidden="true"
        style={{ animationDuration: `${bubble.ms}ms`, animationDelay: `-${elapsed}ms` }}
      />
    </button>
  );
}

export interface StatusBubbleActions {
  onOpen: () => void;
  onHelp: () => void;
  onJoin: () => void;
  onCheer: () => void;
  onSeeList: () => void;
}

export interface StatusBubbleProps {
  person: ScenePersonView;
  /** The bubble's box from the layout; the bubble is anchored at its centre. */
  box: Box;
  spriteTop: number;
  spriteHeight: number;
  lines: number;
  font: 11 | 12;
  maxWidth: number;
  width: number | null;
  shift: number;
  lift: number;
  compact: boolean;
  /** The person's join chip found no place: the bubble offers "Join" itself. */
  joinHere: boolean;
  zIndex: number;
  actions: StatusBubbleActions;
  bubbleRef?: Ref<HTMLDivElement>;
}

const stop = (run: () => void) => (event: MouseEvent) => {
  event.stopPropagation();
  run();
};

export function StatusBubble(props: StatusBubbleProps) {
  const { person, box, lines, font, compact, joinHere, actions } = props;
  const { content } = person;
  const bottom = Math.max(box.y + box.height, props.spriteTop + 0.09 * props.spriteHeight);
  const cheerable = content.cheers !== null && !person.isMe && content.cheerId !== null;
  const entries = [
    content.help && !compact && (
      <Button key="help" size="sm" variant="help" onClick={stop(actions.onHelp)}>
        {SCENE_TEXTS.help}
      </Button>
    ),
    joinHere && (
      <Button key="join" size="sm" variant="primary" onClick={stop(actions.onJoin)}>
        {SCENE_TEXTS.join}
      </Button>
    ),
    (content.cheers ?? 0) > 0 && (
      <span key="count" className="scene-bubble-cheers">
        {SCENE_TEXTS.cheers(content.cheers!)}
      </span>
    ),
    cheerable && (
      <Button key="cheer" size="sm" variant="cheer" onClick={stop(actions.onCheer)}>
        {SCENE_TEXTS.cheer}
      </Button>
    ),
  ].filter(Boolean);
  const listOnly = entries.length === 0;
  const label = person.clickable
    ? person.isMe
      ? SCENE_TEXTS.ownStatus(content.headline)
      : SCENE_TEXTS.othersStatus(person.name, person.word, content.headline)
    : undefined;
  const style: CSSProperties = {
    left: box.x + box.width / 2 + props.shift,
    top: bottom,
    zIndex: props.zIndex,
    maxWidth: props.maxWidth,
    width: props.width ?? undefined,
    marginTop: -props.lift,
    fontSize: font === 12 ? 12.5 : 11,
    ["--tail-shift" as string]: `${-props.shift}px`,
    ["--tail-room" as string]: `${TAIL_MARGIN}px`,
  };
  return (
    <div
      ref={props.bubbleRef}
      className={cx(
        "scene-bubble",
        `is-${content.variant}`,
        `tone-${content.tone}`,
        compact && "is-compact",
        person.clickable && "is-clickable",
      )}
      style={style}
      title={SCENE_TEXTS.bubbleTitle(person.word, content.headline)}
      data-user={person.id}
      data-variant={content.variant}
    >
      {person.clickable && (
        // The whole bubble answers, under its own action buttons.
        <button type="button" className="scene-bubble-open" aria-label={label} onClick={actions.onOpen} />
      )}
      {compact ? (
        <div className="scene-bubble-compact">
          {content.variant === "away" && <span className="scene-bubble-chip">{content.chip}</span>}
          <span className="scene-bubble-headline is-one-line">{content.headline}</span>
          {content.help && (
            <button type="button" className="scene-bubble-help-pill" onClick={stop(actions.onHelp)}>
              {SCENE_TEXTS.help}
            </button>
          )}
        </div>
      ) : content.focusLine !== null ? (
        <div className="scene-bubble-focus" title={SCENE_TEXTS.focusing}>
          <span className="scene-bubble-focus-line">{content.focusLine}</span>
          <span className="scene-bubble-bar" aria-hidden="true">
            <span style={{ width: `${Math.round((content.focusLeft ?? 1) * 100)}%` }} />
          </span>
        </div>
      ) : (
        content.chip !== null && <span className="scene-bubble-chip">{content.chip}</span>
      )}
      {!compact && (
        <span className="scene-bubble-headline" style={{ WebkitLineClamp: Math.max(1, lines) }}>
          {content.headline}
        </span>
      )}
      {content.stuckLine !== null ? (
        <span className="scene-bubble-stuck">
          {content.stuckLine}
          {content.note !== null && <span className="scene-bubble-note"> {content.note}</span>}
        </span>
      ) : (
        content.note !== null && <span className="scene-bubble-note">“{content.note}”</span>
      )}
      {!compact && (
        <div className={cx("scene-bubble-actions", listOnly && "is-list-only")}>
          {entries}
          <button type="button" className="scene-bubble-list" onClick={stop(actions.onSeeList)}>
            {SCENE_TEXTS.seeList}
          </button>
        </div>
      )}
    </div>
  );
}

/** The tag's padding and border, inside its box. */
const TAG_INSET = 20;

export function SceneNameTag({ person, box, zIndex }: { person: ScenePersonView; box: Box; zIndex: number }) {
  const rest = tagRest(person.time, person.profession);
  // Measured against the tag's own box, so a one-line tag never spills over its neighbours'.
  const oneLine = tagOnOneLine(person.name, rest, box.width - TAG_INSET);
  const tone =
    person.content.tone === "stuck"
      ? "stuck"
      : person.content.tone === "win"
        ? "win"
        : person.focusRuns
          ? "focus"
          : "working";
  return (
    <div
      className={cx(
        "scene-tag",
        `tone-${person.buddy.status === "away" ? "away" : tone}`,
        person.buddy.status === "away" && "is-faded",
        !oneLine && "is-two-line",
      )}
      style={{ left: box.x + box.width / 2, top: box.y, width: box.width, zIndex }}
      title={person.word}
      data-user={person.id}
    >
      <span className="scene-tag-name">{person.name}</span>
      {rest !== null && (
        <span className="scene-tag-rest">
          {oneLine ? " · " : ""}
          {rest}
        </span>
      )}
    </div>
  );
}

export function JoinChip({
  box,
  zIndex,
  name,
  onJoin,
}: {
  box: Box;
  zIndex: number;
  name: string;
  onJoin: () => void;
}) {
  return (
    <button type="button" className="scene-join" style={boxStyle(box, zIndex)} title={name} onClick={onJoin}>
      {SCENE_TEXTS.join}
    </button>
  );
}
