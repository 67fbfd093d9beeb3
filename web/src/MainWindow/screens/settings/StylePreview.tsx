// One style card's picture: the overlay laid out for that style with the
// room's people (or the samples), scaled into the card. Bar and stack draw
// the overlay's own widget; desk draws each figure with its bubble and the
// "+n" chip.

import type { CSSProperties } from "react";
import { BuddyView } from "../../../shared/overlayWidget/BuddyView";
import { deskBubble } from "../../../shared/overlayWidget/deskBubble";
import { OverlayWidget, type WidgetToday } from "../../../shared/overlayWidget/OverlayWidget";
import type { Buddy, OverlaySize, OverlayStyleName } from "../../../shared/snapshot";
import { contentBox, previewFit, previewLayout, PREVIEW_SIZE } from "./stylePreview";

// The previews show statuses only, never anyone's list.
const NO_LISTS: WidgetToday = {
  mine: () => ({ userId: "me", items: [] }),
  of: () => undefined,
  statusChangedAt: () => null,
};

export interface StylePreviewProps {
  style: OverlayStyleName;
  people: readonly Buddy[];
  size: OverlaySize;
  roomName: string | null;
}

export function StylePreview({ style, people, size, roomName }: StylePreviewProps) {
  const layout = previewLayout(style, people, size, roomName);
  const fit = previewFit(contentBox(layout));
  const stage: CSSProperties = {
    position: "absolute",
    left: fit.left,
    top: fit.top,
    width: layout.width,
    height: layout.height,
    transform: `scale(${fit.scale})`,
    transformOrigin: "0 0",
  };
  return (
    <span className="settings-preview" style={PREVIEW_SIZE} aria-hidden="true" data-style-preview={style}>
      <span className="settings-preview-stage" style={stage}>
        {style === "desk" ? (
          <>
            {layout.items.map((item) => {
              const buddy = people[item.buddyIndex];
              if (!buddy) return null;
              const bubble = layout.bubbles.find((b) => b.buddyIndex === item.buddyIndex && !b.notice);
              return (
                <BuddyView
                  key={buddy.userId}
                  item={item}
                  buddy={buddy}
                  showNames={layout.showNames}
                  windowSize={{ width: layout.width, height: layout.height }}
                  align="left"
                  reducedMotion
                  bubble={bubble ? deskBubble(buddy, undefined, null) : null}
                  bubbleShift={bubble ? bubble.x + bubble.w / 2 - (item.x + item.w / 2) : 0}
                  bubbleWidth={bubble?.w}
                />
              );
            })}
            {layout.chip && (
              <span
                className="settings-preview-chip"
                style={{ left: layout.chip.x, top: layout.chip.y, width: layout.chip.w, height: layout.chip.h }}
              >
                +{layout.chip.count}
              </span>
            )}
          </>
        ) : (
          <OverlayWidget
            layout={layout}
            buddies={people}
            dock="down"
            align="left"
            hovered={null}
            myFocus={null}
            style={style}
            panelOpen={false}
            today={NO_LISTS}
          />
        )}
      </span>
    </span>
  );
}
