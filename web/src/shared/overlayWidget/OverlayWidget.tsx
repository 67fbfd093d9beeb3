// The bar and stack styles: the pill with the room's name, one head per
// shown person, their bubbles (bar) or slides (stack), the user's own focus
// and help buttons and the grip. Decoration only: the hit areas take input.

import { useContext, useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from "react";
import { activeSession, clockText, msLeft, type FocusSession } from "../focus";
import { CharacterImage } from "../looks";
import type { Align, Dock, LayoutAction, OverlayLayout, Rect } from "../overlayLayout";
import type { Buddy } from "../snapshot";
import { displayName, toneStyle } from "../statusWords";
import { currentItem, stuckItem, type TodayList } from "../today/todayItems";
import type { TodayStore } from "../today/todayStore";
import { FigureMotionContext } from "./figureMotion";
import { BubbleBody } from "./BuddyView";
import { BAR_BUBBLE_GAP, clampBubbleCentre, fanAims, stackRanks, tailOffset } from "./barBubbles";
import { deskBubble, type DeskBubble } from "./deskBubble";
import "./widget.css";

export const SLIDE_GAP = 8;

export type WidgetToday = Pick<TodayStore, "mine" | "of" | "statusChangedAt">;

export interface OverlayWidgetProps {
  /** The unzoomed layout; the widget draws in its coordinates. */
  layout: OverlayLayout;
  /** The visible buddies; the layout's items refer to them by index. */
  buddies: readonly Buddy[];
  dock: Dock;
  align: Align;
  /** The hovered hit's index in the layout's hit list. */
  hovered: number | null;
  /** The user's own focus session, or null. */
  myFocus: FocusSession | null;
  style: "bar" | "stack";
  panelOpen: boolean;
  today: WidgetToday;
  now?: () => number;
}

const box = (r: Rect): CSSProperties => ({ position: "absolute", left: r.x, top: r.y, width: r.w, height: r.h });

function listOf(today: WidgetToday, buddy: Buddy): TodayList | undefined {
  return buddy.isMe ? today.mine() : today.of(buddy.userId);
}

/** Share of the session still ahead, 0..100; a session without an end stays full. */
export function focusFill(session: FocusSession, now: number): number {
  const left = msLeft(session, now);
  if (left === null) return 100;
  const length = Date.parse(session.until ?? "") - Date.parse(session.started);
  if (!(length > 0)) return 0;
  return Math.max(0, Math.min(100, (left / length) * 100));
}

/** Ticks once a second while `on`, so running clocks redraw. */
function useSecondTick(on: boolean, now: () => number): number {
  const clock = useRef(now);
  clock.current = now;
  const [, setTick] = useState(0);
  useEffect(() => {
    if (!on) return;
    const timer = setInterval(() => setTick((n) => n + 1), 1000);
    return () => clearInterval(timer);
  }, [on]);
  return clock.current();
}

function FocusButton({
  rect,
  style,
  session,
  now,
}: {
  rect: LayoutAction;
  style: "bar" | "stack";
  session: FocusSession | null;
  now: number;
}) {
  const running = session !== null && activeSession(session, now) !== null;
  const classes = `widget-action is-focus${running ? " is-on" : ""}`;
  if (style === "stack") {
    return (
      <span className={classes} style={box(rect)} aria-hidden="true">
        {running ? "■" : "▶"}
      </span>
    );
  }
  if (!running) {
    return (
      <span className={classes} style={box(rect)} aria-hidden="true">
        ▶ Focus
      </span>
    );
  }
  const left = msLeft(session, now);
  return (
    <span className={classes} style={box(rect)} aria-hidden="true">
      <span className="widget-focus-track">
        <span className="widget-focus-fill" style={{ width: `${focusFill(session, now)}%` }} />
      </span>
      <span className="widget-focus-time">{left === null ? "Focusing" : clockText(left)}</span>
    </span>
  );
}

function HelpButton({ rect, style, stuck }: { rect: LayoutAction; style: "bar" | "stack"; stuck: boolean }) {
  return (
    <span className={`widget-action is-help${stuck ? " is-on" : ""}`} style={box(rect)} aria-hidden="true">
      {style === "stack" ? "✋" : stuck ? "Clear" : "✋ Need help"}
    </span>
  );
}

interface BarBubble {
  buddy: Buddy;
  content: DeskBubble;
  headCentre: number;
  aim: number;
  rank: number;
}

function BarBubbles({
  bubbles,
  pill,
  dock,
  windowWidth,
}: {
  bubbles: BarBubble[];
  pill: Rect;
  dock: Dock;
  windowWidth: number;
}) {
  const refs = useRef(new Map<string, HTMLDivElement>());
  const [widths, setWidths] = useState<ReadonlyMap<string, number>>(new Map());
  // Clamping needs each bubble's drawn width, so it measures after every
  // drawing; it sets state only when a width changed, which ends the chain.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  useLayoutEffect(() => {
    const next = new Map<string, number>();
    for (const [userId, element] of refs.current) next.set(userId, element.offsetWidth);
    const same = next.size === widths.size && [...next].every(([id, w]) => widths.get(id) === w);
    if (!same) setWidths(next);
  });
  const below = dock === "down";
  return (
    <>
      {bubbles.map((b) => {
        const width = widths.get(b.buddy.userId) ?? 0;
        const centre = clampBubbleCentre(b.aim, width, windowWidth);
        const tail = tailOffset(b.headCentre, centre, width);
        const tone = toneStyle(b.buddy);
        const style: CSSProperties = {
          position: "absolute",
          left: centre,
          zIndex: 10 + b.rank,
          transform: below ? "translateX(-50%)" : "translate(-50%, -100%)",
          top: below ? pill.y + pill.h + BAR_BUBBLE_GAP : pill.y - BAR_BUBBLE_GAP,
          "--tone": tone.colour,
        } as CSSProperties;
        return (
          <div
            key={b.buddy.userId}
            ref={(element) => {
              if (element) refs.current.set(b.buddy.userId, element);
              else refs.current.delete(b.buddy.userId);
            }}
            className={`bar-bubble is-${tone.tone}${below ? " is-below" : ""}`}
            data-user-id={b.buddy.userId}
            style={style}
          >
            <BubbleBody bubble={b.content} />
            <span className="bar-bubble-tail" style={{ left: `calc(50% + ${tail}px)` }} />
          </div>
        );
      })}
    </>
  );
}

function slideText(buddy: Buddy, list: TodayList | undefined): { tag: string | null; text: string } {
  const stuck = buddy.status === "needs_hand" || stuckItem(list) !== undefined;
  const tag = stuck ? "NEEDS HELP" : buddy.status === "celebrating" ? "CELEBRATING" : null;
  const current = currentItem(list)?.text.trim() ?? "";
  return { tag, text: current !== "" ? current : toneStyle(buddy).label };
}

export function OverlayWidget(props: OverlayWidgetProps) {
  const { layout, buddies, dock, align, hovered, style, panelOpen, today } = props;
  const now = props.now ?? Date.now;
  const running = props.myFocus !== null && activeSession(props.myFocus, now()) !== null;
  const at = useSecondTick(running, now);
  const motionOf = useContext(FigureMotionContext);
  const pill = layout.pill;
  if (!pill) return null;

  const hitOf = (buddyIndex: number) => layout.hits.findIndex((h) => h.kind === "item" && h.buddyIndex === buddyIndex);
  const heads = layout.items
    .map((item) => ({ item, buddy: buddies[item.buddyIndex], hit: hitOf(item.buddyIndex) }))
    .filter((h): h is typeof h & { buddy: Buddy } => h.buddy !== undefined);
  const myList = today.mine();
  const myCurrent = currentItem(myList);

  let bubbles: BarBubble[] = [];
  if (style === "bar" && !panelOpen) {
    const tagged = heads
      .map((h) => ({ ...h, content: deskBubble(h.buddy, listOf(today, h.buddy), null) }))
      .filter((h): h is typeof h & { content: DeskBubble } => h.content !== null && h.content.tag !== null)
      .sort((a, b) => a.item.x - b.item.x);
    const centres = tagged.map((h) => h.item.x + h.item.w / 2);
    const aims = fanAims(centres);
    const ranks = stackRanks(
      tagged.map((h) => h.buddy.userId),
      (userId) => today.statusChangedAt(userId),
    );
    bubbles = tagged.map((h, i) => ({
      buddy: h.buddy,
      content: h.content,
      headCentre: centres[i]!,
      aim: aims[i]!,
      rank: ranks.get(h.buddy.userId) ?? 0,
    }));
  }

  const slides =
    style === "stack" && !panelOpen
      ? heads.filter(
          (h) =>
            h.hit === hovered || h.buddy.status === "needs_hand" || stuckItem(listOf(today, h.buddy)) !== undefined,
        )
      : [];

  return (
    <div className={`overlay-widget is-${style}`}>
      <div className={`widget-pill is-${style}`} style={box(pill)} />
      {style === "bar" && layout.label && (
        <div
          className="widget-room-label"
          style={{ ...box(layout.label), fontSize: layout.label.fontSize, lineHeight: `${layout.label.h}px` }}
        >
          {layout.label.text}
        </div>
      )}
      {heads.map(({ item, buddy, hit }) => {
        const tone = toneStyle(buddy);
        const motion = motionOf(buddy.userId);
        const classes = [
          "widget-head",
          `is-${buddy.status}`,
          buddy.isMe && "is-me",
          hit >= 0 && hit === hovered && "is-hover",
          motion?.className,
        ]
          .filter(Boolean)
          .join(" ");
        return (
          <div
            key={buddy.userId}
            className={classes}
            data-user-id={buddy.userId}
            role="img"
            aria-label={`${displayName(buddy)}, ${tone.label}`}
            style={{ ...box(item), zIndex: item.z, "--tone": tone.colour, ...motion?.style } as CSSProperties}
          >
            <CharacterImage kind="head" look={buddy.look} avatarId={buddy.avatarId} name={buddy.name} />
          </div>
        );
      })}
      {bubbles.length > 0 && <BarBubbles bubbles={bubbles} pill={pill} dock={dock} windowWidth={layout.width} />}
      {slides.map(({ item, buddy }) => {
        const { tag, text } = slideText(buddy, listOf(today, buddy));
        const centreY = item.y + item.h / 2;
        const inner = align === "right";
        const style: CSSProperties = {
          position: "absolute",
          top: centreY,
          left: inner ? pill.x - SLIDE_GAP : pill.x + pill.w + SLIDE_GAP,
          transform: inner ? "translate(-100%, -50%)" : "translateY(-50%)",
          "--tone": toneStyle(buddy).colour,
        } as CSSProperties;
        return (
          <div
            key={buddy.userId}
            className={`stack-slide is-${toneStyle(buddy).tone}`}
            data-user-id={buddy.userId}
            style={style}
          >
            {tag && <span className="bubble-tag">{tag}</span>}
            <span className="bubble-text">{text}</span>
          </div>
        );
      })}
      {layout.actions.map((action) =>
        action.action === "focus" ? (
          <FocusButton key="focus" rect={action} style={style} session={props.myFocus} now={at} />
        ) : (
          <HelpButton key="help" rect={action} style={style} stuck={myCurrent?.state === "stuck"} />
        ),
      )}
      <span className="widget-grip" style={box(layout.grip)} aria-hidden="true">
        {style === "bar" ? "⋮" : "⋯"}
      </span>
    </div>
  );
}
