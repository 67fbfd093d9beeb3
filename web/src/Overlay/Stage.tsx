// The overlay's figures at the places the layout gave them, drawn in the
// unzoomed layout's coordinates and scaled as a whole. Decoration only: the
// hit areas above take the pointer.

import type { CSSProperties, ReactNode } from "react";
import type { Align, OverlayLayout, Rect } from "../shared/overlayLayout";
import type { Buddy } from "../shared/snapshot";
import { BuddyView } from "../shared/overlayWidget/BuddyView";
import { ChatNotice } from "./parts/ChatNotice";
import type { DeskBubble } from "../shared/overlayWidget/deskBubble";
import { SenderBadge } from "./parts/UnreadBadges";
import type { ChatNotice as Notice } from "./parts/unread";
import { FigureMotionContext } from "../shared/overlayWidget/figureMotion";
import { useFigureMotion } from "./motion/useFigureMotion";
import { chipPulse, latestPulseOf, type Pulse } from "./motion/usePulses";
import { PULSE_COLOURS } from "../shared/overlayWidget/BuddyView";
import "./motion/motion.css";

export { poseOf } from "../shared/overlayWidget/BuddyView";

/** What the root knows about each figure beyond its layout place. */
export interface FigureExtras {
  /** The poke cue's text for the poker's figure. */
  cueFor: (userId: string) => string | null;
  /** Grows with each poke or ball hit aimed at the user. */
  flinchId: number;
  hoveredBuddy: number | null;
  pressedBuddy: number | null;
  reducedMotion: boolean;
  bubbleFor: (buddy: Buddy) => DeskBubble | null;
}

function box(r: Rect, origin: Rect): CSSProperties {
  return { position: "absolute", left: r.x - origin.x, top: r.y - origin.y, width: r.w, height: r.h };
}

export interface StageProps {
  layout: OverlayLayout;
  /** Where the placed (zoomed) layout put the content box. */
  at: Rect;
  zoom: number;
  shown: readonly Buddy[];
  /** Renders again from scratch, so figures enter anew, when size or style changes. */
  stageKey: string;
  align: Align;
  quiet: boolean;
  figures: FigureExtras;
  notice: Notice | null;
  senderBadges: ReadonlyArray<{ userId: string; count: number; mention: boolean }>;
  /** The bar and stack widget; drawn instead of the desk figures when given. */
  widget?: ReactNode;
  pulses?: readonly Pulse[];
}

/** Hidden people the chip stands for who are stuck or celebrating. */
function chipSignal(hidden: readonly Buddy[]): { icon: string; label: string } | null {
  if (hidden.some((b) => b.status === "needs_hand")) return { icon: "✋", label: ", one stuck" };
  if (hidden.some((b) => b.status === "celebrating")) return { icon: "🎉", label: ", one celebrating" };
  return null;
}

export function Stage(props: StageProps) {
  // A new size or style builds the stage afresh, so every figure enters again.
  return <StageBody key={props.stageKey} {...props} />;
}

function StageBody({
  layout,
  at,
  zoom,
  shown,
  align,
  quiet,
  figures,
  notice,
  senderBadges,
  widget,
  pulses = [],
}: StageProps) {
  const glass = layout.mode === "bar" || layout.mode === "stack";
  const origin = layout.box;
  const local = <R extends { x: number; y: number }>(r: R): R => ({ ...r, x: r.x - origin.x, y: r.y - origin.y });
  const motion = useFigureMotion(
    shown.map((buddy, index) => {
      const item = layout.items.find((i) => i.buddyIndex === index);
      return { buddy, item: item ? local(item) : null };
    }),
    `${layout.size}|${layout.mode}|${align}`,
    figures.reducedMotion,
  );
  const hidden = layout.chip ? layout.chip.buddyIndexes.flatMap((i) => (shown[i] ? [shown[i]] : [])) : [];
  const chipRing = chipPulse(
    pulses,
    hidden.map((b) => b.userId),
  );
  const signal = chipSignal(hidden);
  return (
    <FigureMotionContext.Provider value={motion.motionOf}>
      <div
        className={`overlay-stage is-${layout.mode}`}
        data-testid="overlay-stage"
        style={{
          position: "absolute",
          left: at.x,
          top: at.y,
          width: origin.w,
          height: origin.h,
          transform: zoom === 1 ? undefined : `scale(${zoom})`,
          transformOrigin: "0 0",
        }}
      >
        {widget ?? (
          <>
            {layout.pill && <div className="overlay-pill" style={box(layout.pill, origin)} />}
            {layout.label && (
              <div
                className="overlay-room-label"
                style={{
                  ...box(layout.label, origin),
                  fontSize: layout.label.fontSize,
                  lineHeight: `${layout.label.h}px`,
                }}
              >
                {layout.label.text}
              </div>
            )}
            {layout.items.map((item) => {
              const buddy = shown[item.buddyIndex];
              if (!buddy) return null;
              const bubble = layout.bubbles.find((b) => b.buddyIndex === item.buddyIndex && !b.notice);
              return (
                <BuddyView
                  key={buddy.userId}
                  item={{ ...item, x: item.x - origin.x, y: item.y - origin.y }}
                  buddy={buddy}
                  showNames={layout.showNames}
                  windowSize={{ width: origin.w, height: origin.h }}
                  align={align}
                  flinchId={buddy.isMe ? figures.flinchId : undefined}
                  lifted={figures.hoveredBuddy === item.buddyIndex}
                  pressed={figures.pressedBuddy === item.buddyIndex}
                  cue={figures.cueFor(buddy.userId)}
                  quiet={quiet}
                  bubbleShift={bubble ? bubble.x + bubble.w / 2 - (item.x + item.w / 2) : 0}
                  bubbleWidth={bubble?.w}
                  reducedMotion={figures.reducedMotion}
                  bubble={bubble ? figures.bubbleFor(buddy) : null}
                  pulse={latestPulseOf(pulses, buddy.userId)}
                  motion={motion.motionOf(buddy.userId)}
                />
              );
            })}
          </>
        )}
        {motion.leaving.map(({ buddy, item }) => (
          <BuddyView
            key={`leaving:${buddy.userId}`}
            item={item}
            buddy={buddy}
            showNames={layout.showNames}
            windowSize={{ width: origin.w, height: origin.h }}
            align={align}
            leaving
            quiet={quiet}
            glass={glass}
            reducedMotion={figures.reducedMotion}
          />
        ))}
        {senderBadges.map((badge) => {
          const index = shown.findIndex((b) => b.userId === badge.userId);
          const item = layout.items.find((i) => i.buddyIndex === index);
          if (!item) return null;
          return (
            <SenderBadge
              key={badge.userId}
              item={{ ...item, x: item.x - origin.x, y: item.y - origin.y }}
              count={badge.count}
              mention={badge.mention}
            />
          );
        })}
        {notice &&
          layout.bubbles
            .filter((b) => b.notice)
            .map((b) => (
              <ChatNotice
                key={notice.lineId}
                bubble={{ ...b, x: b.x - origin.x, y: b.y - origin.y }}
                notice={notice}
                glass={glass}
              />
            ))}
        {layout.chip && (
          <div
            className="overlay-chip"
            role="img"
            aria-label={`${layout.chip.count} more people${signal?.label ?? ""}`}
            style={box(layout.chip, origin)}
          >
            <span aria-hidden="true">
              {signal ? `${signal.icon} ` : ""}+{layout.chip.count}
            </span>
            {chipRing && (
              <span
                key={chipRing.id}
                className="overlay-chip-pulse"
                data-pulse={chipRing.kind}
                style={{ borderColor: PULSE_COLOURS[chipRing.kind] }}
              />
            )}
          </div>
        )}
      </div>
    </FigureMotionContext.Provider>
  );
}
