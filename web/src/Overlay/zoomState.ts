// The user's overlay zoom: kept in browser storage, changed by the chevron's
// drag, Ctrl- or Cmd-wheel, a pinch, the menu's size choice, and reset when
// the size preference changes.

import { onPageEvent } from "../shared/pageEvents";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import {
  clampZoom,
  zoomByDrag,
  zoomByWheel,
  zoomFromStorage,
  type Align,
  type Dock,
  type OverlayLayout,
} from "../shared/overlayLayout";
import type { OverlaySize } from "../shared/snapshot";

export const ZOOM_KEY = "rarederuza.overlayZoom";

export function readZoom(): number {
  try {
    return zoomFromStorage(globalThis.localStorage?.getItem(ZOOM_KEY));
  } catch {
    return 1;
  }
}

export function writeZoom(zoom: number): void {
  try {
    globalThis.localStorage?.setItem(ZOOM_KEY, String(zoom));
  } catch {
    // A full or refused storage keeps the zoom for this page only.
  }
}

type Sized = Pick<OverlayLayout, "width" | "height">;

export interface ZoomGeometry {
  /** The unzoomed layout. */
  base: Sized;
  align: Align;
  dock: Dock;
}

interface Drag {
  x: number;
  y: number;
  zoom0: number;
  pending: number | null;
  frame: number | null;
}

export interface ZoomControl {
  /** As stored; the render chain clamps it to what fits. */
  zoom: number;
  resizing: boolean;
  setZoom: (zoom: number) => void;
  /** Wheel handler for the overlay's root. */
  onWheel: (event: WheelEvent) => void;
}

/**
 * `geometry` is read only inside event handlers, so the caller may fill it
 * after computing the layout that depends on this zoom.
 */
export function useZoom(size: OverlaySize, geometry: { readonly current: ZoomGeometry }): ZoomControl {
  const [zoom, setZoomState] = useState(readZoom);
  const [resizing, setResizing] = useState(false);
  const zoomNow = useRef(zoom);
  zoomNow.current = zoom;
  // Read live by the handlers below, which are made once.
  const inputs = useMemo(
    () => ({
      get current() {
        return { ...geometry.current, zoom: zoomNow.current };
      },
    }),
    [geometry],
  );
  const drag = useRef<Drag | null>(null);

  const setZoom = useCallback((next: number) => {
    setZoomState(next);
    if (!drag.current) writeZoom(next);
  }, []);

  const clamped = useCallback(() => clampZoom(inputs.current.zoom, inputs.current.base), [inputs]);

  // A new size preference starts from 1; the first value is the one we read at start.
  const firstSize = useRef(size);
  useEffect(() => {
    if (firstSize.current === size) return;
    firstSize.current = size;
    setZoom(1);
  }, [size, setZoom]);

  useEffect(() => {
    const end = () => {
      const d = drag.current;
      if (!d) return;
      drag.current = null;
      if (d.frame !== null) cancelAnimationFrame(d.frame);
      const last = d.pending ?? inputs.current.zoom;
      setZoomState(last);
      writeZoom(last);
      setResizing(false);
    };
    const onStart = (start: { x: number; y: number } | undefined) => {
      const { x, y } = start ?? { x: 0, y: 0 };
      drag.current = { x, y, zoom0: clamped(), pending: null, frame: null };
      setResizing(true);
    };
    const onMove = (event: PointerEvent) => {
      const d = drag.current;
      if (!d) return;
      if (event.buttons === 0) {
        end();
        return;
      }
      const { base: b, align: a, dock: k } = inputs.current;
      d.pending = zoomByDrag({
        zoom0: d.zoom0,
        dx: event.screenX - d.x,
        dy: event.screenY - d.y,
        base: b,
        align: a,
        dock: k,
      });
      if (d.frame === null) {
        d.frame = requestAnimationFrame(() => {
          d.frame = null;
          if (drag.current === d && d.pending !== null) setZoomState(d.pending);
        });
      }
    };
    // Pinch where the web view reports gestures; elsewhere it arrives as Ctrl-wheel.
    let pinch0: number | null = null;
    const onGestureStart = (event: Event) => {
      event.preventDefault();
      pinch0 = clamped();
    };
    const onGestureChange = (event: Event) => {
      event.preventDefault();
      const scale = (event as Event & { scale?: number }).scale;
      if (pinch0 === null || typeof scale !== "number") return;
      setZoom(clampZoom(pinch0 * scale, inputs.current.base));
    };
    const stopStart = onPageEvent("qm-overlay-resize-start", onStart);
    window.addEventListener("pointermove", onMove);
    window.addEventListener("pointerup", end);
    window.addEventListener("blur", end);
    window.addEventListener("gesturestart", onGestureStart);
    window.addEventListener("gesturechange", onGestureChange);
    return () => {
      stopStart();
      window.removeEventListener("pointermove", onMove);
      window.removeEventListener("pointerup", end);
      window.removeEventListener("blur", end);
      window.removeEventListener("gesturestart", onGestureStart);
      window.removeEventListener("gesturechange", onGestureChange);
      const d = drag.current;
      if (d?.frame !== null && d?.frame !== undefined) cancelAnimationFrame(d.frame);
      drag.current = null;
    };
  }, [setZoom, inputs, clamped]);

  const onWheel = useCallback(
    (event: WheelEvent) => {
      if (!event.ctrlKey && !event.metaKey) return;
      event.preventDefault();
      setZoom(zoomByWheel(clamped(), event.deltaY, inputs.current.base));
    },
    [setZoom, inputs, clamped],
  );

  return { zoom, resizing, setZoom, onWheel };
}
