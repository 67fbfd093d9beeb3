// Unread-count badges: one on the grip, one on each chat author's figure.

import { useEffect, useRef, useState, type CSSProperties } from "react";
import { badgeLabel, gripBadgeRect, senderBadgeRect, type LayoutItem, type Rect } from "../../shared/overlayLayout";
import { unreadAria, type NoticeMode } from "./unread";
import "../../shared/overlayWidget/figures.css";

export interface GripBadgeProps {
  grip: Rect;
  count: number;
  /** Part of the total already shows on figures. */
  more: boolean;
  roomName: string | null | undefined;
  mode: NoticeMode;
}

const at = (r: Rect): CSSProperties => ({ position: "absolute", left: r.x, top: r.y, width: r.w, height: r.h });

/** Keeps the last number while the badge fades out at 0. */
export function GripBadge({ grip, count, more, roomName, mode }: GripBadgeProps) {
  const last = useRef(count);
  if (count > 0) last.current = count;
  const [everShown, setEverShown] = useState(count > 0);
  useEffect(() => {
    if (count > 0) setEverShown(true);
  }, [count]);
  if (!everShown) return null;
  const shown = last.current;
  const label = badgeLabel(shown);
  const classes = ["unread-badge", "grip-badge", count > 0 ? "is-in" : "is-out", mode === "badge" && "is-quiet"]
    .filter(Boolean)
    .join(" ");
  return (
    <span
      className={classes}
      style={at(gripBadgeRect(grip, label))}
      role="status"
      aria-label={unreadAria(shown, roomName, more)}
    >
      {label}
    </span>
  );
}

export function SenderBadge({
  item,
  count,
  mention,
}: {
  item: Pick<LayoutItem, "kind" | "x" | "y" | "w" | "h">;
  count: number;
  mention: boolean;
}) {
  const label = badgeLabel(count);
  return (
    <span
      className={`unread-badge sender-badge${mention ? " is-mention" : ""}`}
      style={at(senderBadgeRect(item, label))}
      aria-hidden="true"
    >
      {label}
    </span>
  );
}
