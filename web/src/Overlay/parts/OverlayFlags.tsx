// The flags under the grip: offline, and an update ready. Centred under the
// grip, and kept 4 inside the window when the grip sits at its edge.

import { useLayoutEffect, useRef, useState } from "react";
import type { Rect } from "../../shared/overlayLayout";
import "../../shared/overlayWidget/figures.css";

export const OFFLINE_TEXT = "Offline. Reconnecting.";
export const UPDATE_FLAG_TEXT = "Update ready. Open the menu to restart.";
const EDGE = 4;

export function OverlayFlags({
  grip,
  windowWidth,
  offline,
  updateReady,
}: {
  grip: Rect;
  windowWidth: number;
  offline: boolean;
  updateReady: boolean;
}) {
  const element = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  // Measures after every drawing; sets state only when the width changed.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  useLayoutEffect(() => {
    const w = element.current?.offsetWidth ?? 0;
    if (w !== width) setWidth(w);
  });
  if (!offline && !updateReady) return null;
  const centred = grip.x + grip.w / 2 - width / 2;
  const left = Math.max(EDGE, Math.min(centred, windowWidth - EDGE - width));
  return (
    <div ref={element} className="overlay-flags" style={{ left, top: grip.y + grip.h - 4 }}>
      {offline && (
        <span className="overlay-flag is-offline" title={OFFLINE_TEXT}>
          {OFFLINE_TEXT}
        </span>
      )}
      {updateReady && (
        <span className="overlay-flag is-update" title="Update ready">
          {UPDATE_FLAG_TEXT}
        </span>
      )}
    </div>
  );
}
