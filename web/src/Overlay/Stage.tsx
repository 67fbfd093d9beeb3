// The overlay's figures at the places the layout gave them, drawn in the
// unzoomed layout's coordinates and scaled as a whole. Decoration only: the
// hit areas above take the pointer.

import type { CSSProperties } from "react";
import { CharacterImage } from "../shared/looks";
import type { SpritePose } from "../shared/looks/lookData";
import type { OverlayLayout, Rect } from "../shared/overlayLayout";
import type { Buddy, BuddyStatus } from "../shared/snapshot";
import { figureLabel } from "../shared/statusWords";

export function poseOf(status: BuddyStatus): SpritePose {
  if (status === "needs_hand") return "need_hand";
  if (status === "celebrating") return "celebrating";
  return "working";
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
}

export function Stage({ layout, at, zoom, shown, stageKey }: StageProps) {
  const origin = layout.box;
  return (
    <div
      key={stageKey}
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
      {layout.pill && <div className="overlay-pill" style={box(layout.pill, origin)} />}
      {layout.label && (
        <div className="overlay-room-label" style={{ ...box(layout.label, origin), fontSize: layout.label.fontSize, lineHeight: `${layout.label.h}px` }}>
          {layout.label.text}
        </div>
      )}
      {layout.items.map((item) => {
        const buddy = shown[item.buddyIndex];
        if (!buddy) return null;
        return (
          <div
            key={buddy.userId}
            className={`buddy${item.kind === "head" ? " head" : ""}${buddy.isMe ? " is-me" : ""}${buddy.status === "away" ? " is-away" : ""}`}
            data-user-id={buddy.userId}
            style={{ ...box(item, origin), zIndex: item.z }}
            aria-label={figureLabel(buddy)}
          >
            <CharacterImage
              kind={item.kind}
              look={buddy.look}
              avatarId={buddy.avatarId}
              pose={poseOf(buddy.status)}
              name={buddy.name}
              style={{ width: "100%", height: "100%" }}
            />
          </div>
        );
      })}
      {layout.chip && (
        <div className="overlay-chip" style={box(layout.chip, origin)}>
          +{layout.chip.count}
        </div>
      )}
    </div>
  );
}
