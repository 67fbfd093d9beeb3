// The overlay's conversation with the native side about its window: size,
// click-through rectangles, visibility and style go out; the corner comes back.

import { useEffect, useRef, useState } from "react";
import { isNative, listenEvent, type Unlisten } from "../shared/bridge";
import { shell } from "../shared/shell";
import type { Corner, Rect } from "../shared/overlayLayout";
import { APP_EVENTS } from "../shared/snapshotBus";
import type { OverlayStyleName } from "../shared/snapshot";
import { browserCorner, cornerOf, FIRST_CORNER } from "./corner";

export interface LayoutReport {
  key: string;
  width: number;
  height: number;
  rects: Rect[];
  visible: boolean;
  style: OverlayStyleName;
}

/**
 * Sends `overlay_layout` whenever the report's key changes (never the same
 * arguments twice in a row) and hands the reply's corner on.
 */
export function useLayoutReport(report: LayoutReport, onCorner: (corner: Corner) => void): void {
  const sent = useRef<string | null>(null);
  const latest = useRef(onCorner);
  latest.current = onCorner;
  useEffect(() => {
    if (sent.current === report.key) return;
    sent.current = report.key;
    const { width, height, rects, visible, style } = report;
    void shell.overlayLayout({ width, height, rects, visible, style }).then((reply) => {
      const corner = cornerOf(reply);
      if (corner) latest.current(corner);
    });
  });
}

/** The web view never keeps a size the user gave the native window. */
export async function dropNativeUserSize(): Promise<void> {
  const size = await shell.overlayUserSize();
  if (size !== null && size !== undefined) await shell.clearOverlayUserSize();
}

function useNativeEvent(event: string, handler: (payload: unknown) => void): void {
  const latest = useRef(handler);
  latest.current = handler;
  useEffect(() => {
    let stopped = false;
    let unlisten: Unlisten | null = null;
    void listenEvent(event, (payload) => {
      if (!stopped) latest.current(payload);
    }).then((registered) => {
      if (!registered) return;
      if (stopped) registered();
      else unlisten = registered;
    });
    return () => {
      stopped = true;
      unlisten?.();
    };
  }, [event]);
}

/**
 * The corner the overlay stands in. Inside the shell only the native side
 * moves it; in a plain browser it comes from the page address or the style.
 */
export function useCorner(style: OverlayStyleName): [Corner, (corner: Corner) => void] {
  const native = isNative();
  const [nativeCorner, setNativeCorner] = useState<Corner>(FIRST_CORNER);
  useEffect(() => {
    if (native) void dropNativeUserSize();
  }, [native]);
  useNativeEvent(APP_EVENTS.anchor, (payload) => {
    const corner = cornerOf(payload);
    if (corner) setNativeCorner(corner);
    void dropNativeUserSize();
  });
  if (!native) return [browserCorner(globalThis.location?.search ?? "", style), () => {}];
  return [nativeCorner, setNativeCorner];
}

/** The hit index the native cursor poll says the pointer is over. */
export function useNativeHover(onHover: (index: number | null) => void): void {
  useNativeEvent(APP_EVENTS.hover, (payload) => {
    const index = payload && typeof payload === "object" ? (payload as { index?: unknown }).index : null;
    onHover(typeof index === "number" && Number.isInteger(index) && index >= 0 ? index : null);
  });
}
