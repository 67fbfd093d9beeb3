// One figure of the desk style: a sprite with its bubble or pip and name
// plate, or a round head with its ring. Decoration only.

import { useEffect, useRef, useState, type CSSProperties } from "react";
import { CharacterImage } from "../looks";
import type { SpritePose } from "../looks/lookData";
import type { Align, LayoutItem } from "../overlayLayout";
import type { Buddy, BuddyStatus } from "../snapshot";
import { toneOf, toneStyle } from "../statusWords";
import type { FigureMotion } from "./figureMotion";
import type { DeskBubble } from "./deskBubble";
import "./figures.css";

export type PulseKind = "sat" | "hand" | "win" | "chat";
export const PULSE_COLOURS: Readonly<Record<PulseKind, string>> = {
  hand: "#F2665C",
  win: "#0A9FBF",
  sat: "#8A8A94",
  chat: "#6B7BFF",
};
export const HOP_MS = 640;
export const FLINCH_MS = 900;

export interface BuddyViewProps {
  item: LayoutItem;
  buddy: Buddy;
  showNames: boolean;
  windowSize: { width: number; height: number };
  align: Align;
  leaving?: boolean;
  /** The user's own figure: grows with each poke or ball hit aimed at them. */
  flinchId?: number;
  lifted?: boolean;
  pressed?: boolean;
  pulse?: { kind: PulseKind; id: number | string } | null;
  /** The poke cue's text, drawn above the poker's figure. */
  cue?: string | null;
  quiet?: boolean;
  glass?: boolean;
  bubble?: DeskBubble | null;
  bubbleShift?: number;
  bubbleWidth?: number;
  /** Grid mode: profession and short local time. */
  nameLine?: string | null;
  reducedMotion?: boolean;
  /** Entering or gliding: a class and style on top of the figure's own. */
  motion?: FigureMotion;
}

export function poseOf(status: BuddyStatus): SpritePose {
  if (status === "needs_hand") return "need_hand";
  if (status === "celebrating") return "celebrating";
  return "working";
}

export function pipGlyph(buddy: Pick<Buddy, "status" | "focusing">): string | null {
  if (buddy.status === "needs_hand") return "!";
  if (buddy.status === "celebrating") return "★";
  if (buddy.status === "away") return "☾";
  return buddy.focusing ? "◔" : null;
}

export function toneBadge(buddy: Pick<Buddy, "status" | "focusing">): string | null {
  const tone = toneOf(buddy);
  if (tone === "win") return "🎉";
  if (tone === "focus") return "🎧";
  return null;
}

export function plateName(buddy: Pick<Buddy, "name" | "isMe">): string {
  const name = buddy.name.trim() || "Someone";
  return buddy.isMe ? `${name} (you)` : name;
}

/** Where a figure comes in from: a little from its anchored side and below, as far as the window allows. */
export function enterOffset(item: LayoutItem, windowSize: { width: number; height: number }, align: Align) {
  const below = Math.max(0, windowSize.height - (item.y + item.h));
  const side = align === "right" ? windowSize.width - (item.x + item.w) : item.x;
  const dx = Math.min(6, Math.max(0, side));
  return { dx: align === "right" ? dx : -dx, dy: Math.min(10, below), drop: Math.min(6, below) };
}

function insideWindow(item: LayoutItem, size: { width: number; height: number }): LayoutItem {
  const x = Math.min(Math.max(0, item.x), Math.max(0, size.width - item.w));
  const y = Math.min(Math.max(0, item.y), Math.max(0, size.height - item.h));
  return { ...item, x, y };
}

/** Plays a one-off animation class when `trigger` changes (not on the first value). */
function useOneShot(trigger: unknown, ms: number, enabled: boolean): boolean {
  const first = useRef(true);
  const [on, setOn] = useState(false);
  useEffect(() => {
    if (first.current) {
      first.current = false;
      return;
    }
    if (!enabled) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      setOn(true);
      timer = setTimeout(() => setOn(false), ms);
    });
    return () => {
      cancelAnimationFrame(frame);
      if (timer) clearTimeout(timer);
    };
  }, [trigger]); // eslint-disable-line react-hooks/exhaustive-deps
  return on;
}

export function BubbleBody({ bubble }: { bubble: DeskBubble }) {
  return (
    <>
      {bubble.tag && <span className="bubble-tag">{bubble.tag}</span>}
      <span className="bubble-text">{bubble.text}</span>
      {bubble.focusFill !== null && (
        <span className="bubble-focus">
          <span className="bubble-track">
            <span className="bubble-fill" style={{ width: `${bubble.focusFill}%` }} />
          </span>
          {`${bubble.focusMinutes}m left`}
        </span>
      )}
      {bubble.tag === "CELEBRATING" && (
        <span className="bubble-cheer">
          {bubble.cheers !== null && <span>{`🎉 ${bubble.cheers}`}</span>}
          <span>Cheer</span>
        </span>
      )}
    </>
  );
}

export function BuddyView(props: BuddyViewProps) {
  const { buddy, showNames, align, leaving = false, quiet = false, glass = false, reducedMotion = false } = props;
  const item = leaving ? insideWindow(props.item, props.windowSize) : props.item;
  const head = item.kind === "head";
  const tone = toneStyle(buddy);
  const celebrating = buddy.status === "celebrating";

  // The hop plays only on a change into celebrating from another known status.
  const lastStatus = useRef<BuddyStatus | null>(null);
  const [hopId, setHopId] = useState(0);
  useEffect(() => {
    const was = lastStatus.current;
    lastStatus.current = buddy.status;
    if (was !== null && was !== "celebrating" && celebrating) setHopId((n) => n + 1);
  }, [buddy.status, celebrating]);
  const hopping = useOneShot(hopId, HOP_MS, !leaving && !reducedMotion && hopId > 0);
  const flinching = useOneShot(props.flinchId ?? 0, FLINCH_MS, buddy.isMe && !reducedMotion && !leaving);

  const offset = enterOffset(item, props.windowSize, align);
  const classes = [
    "buddy",
    head && "head",
    buddy.isMe && "is-me",
    buddy.status === "away" && "is-away",
    leaving && "is-leaving",
    props.pressed && !leaving && "is-pressed",
    props.lifted && head && "is-lifted",
    hopping && "is-hopping",
    flinching && "is-flinching",
    !leaving && props.motion?.className,
  ]
    .filter(Boolean)
    .join(" ");
  const style = {
    position: "absolute",
    left: item.x,
    top: item.y,
    width: item.w,
    height: item.h,
    zIndex: item.z,
    "--tone": tone.colour,
    "--enter-dx": `${leaving ? 0 : offset.dx}px`,
    "--enter-dy": `${leaving ? 0 : offset.dy}px`,
    "--leave-drop": `${offset.drop}px`,
    ...(leaving ? undefined : props.motion?.style),
  } as CSSProperties;

  const badge = !quiet && !leaving && tone.tone !== "away" && tone.tone !== "stuck" ? toneBadge(buddy) : null;
  const you = buddy.isMe && !showNames && !leaving;
  const extras = !leaving && (
    <>
      {props.pulse && (
        <span
          key={props.pulse.id}
          className="buddy-pulse"
          data-pulse={props.pulse.kind}
          style={{ borderColor: PULSE_COLOURS[props.pulse.kind] }}
        />
      )}
      {props.cue && <span className="poke-cue">{props.cue}</span>}
    </>
  );

  if (head && glass) {
    return (
      <div className={`${classes} is-glass`} data-user-id={buddy.userId} style={style} aria-hidden="true">
        <span
          className="head-ring"
          style={{ boxShadow: `0 0 0 2.5px ${tone.colour}${buddy.isMe ? ", 0 0 0 6.5px #fff" : ""}` }}
        />
        <CharacterImage kind="head" look={buddy.look} avatarId={buddy.avatarId} name={buddy.name} />
        {tone.tone === "stuck" && <span className="stuck-pulse" />}
      </div>
    );
  }

  if (head) {
    const ring = buddy.status === "working" ? 1.5 : 3;
    return (
      <div className={classes} data-user-id={buddy.userId} style={style} aria-hidden="true">
        <span className="head-ring" style={{ boxShadow: `0 0 0 ${ring}px ${tone.colour}` }} />
        <CharacterImage kind="head" look={buddy.look} avatarId={buddy.avatarId} name={buddy.name} />
        {showNames && celebrating && buddy.text.trim() !== "" && (
          <span className="line-bubble">{`🎉 ${buddy.text.trim()}`}</span>
        )}
        {you && <span className="buddy-you">You</span>}
        {badge && <span className="tone-badge">{badge}</span>}
        {extras}
      </div>
    );
  }

  const pip = pipGlyph(buddy);
  return (
    <div className={classes} data-user-id={buddy.userId} style={style} aria-hidden="true">
      <div className="buddy-sprite">
        <CharacterImage
          kind="sprite"
          look={buddy.look}
          avatarId={buddy.avatarId}
          pose={poseOf(buddy.status)}
          name={buddy.name}
        />
      </div>
      {showNames && props.bubble ? (
        <div
          className={`desk-bubble${props.bubble.tag ? " is-tagged" : ""}`}
          style={{ transform: `translateX(${props.bubbleShift ?? 0}px)`, width: props.bubbleWidth }}
        >
          <BubbleBody bubble={props.bubble} />
        </div>
      ) : (
        pip && <span className="buddy-pip">{pip}</span>
      )}
      {showNames && (
        <div className="name-plate">
          <span className="name-plate-name">{plateName(buddy)}</span>
          {props.nameLine && <span className="name-plate-line">{props.nameLine}</span>}
        </div>
      )}
      {you && <span className="buddy-you">You</span>}
      {badge && <span className="tone-badge">{badge}</span>}
      {extras}
    </div>
  );
}
