// A press on a hit area that moves further than the threshold becomes a
// native window drag, and the click that may follow it does nothing.

import { useCallback, useEffect, useRef } from "react";
import { shell } from "../shared/shell";
import { DRAG_THRESHOLD_PX } from "./timing";

export interface PressDrag {
  /** Records where a left-button press began. */
  press: (x: number, y: number) => void;
  /** True once for a click that ended a drag: the click must be ignored. */
  takeSuppressedClick: () => boolean;
}

export function usePressDrag(onDragStart: () => void): PressDrag {
  const point = useRef<{ x: number; y: number } | null>(null);
  const suppress = useRef(false);
  const latest = useRef(onDragStart);
  latest.current = onDragStart;

  useEffect(() => {
    const onMove = (event: PointerEvent) => {
      const p = point.current;
      if (!p) return;
      if (Math.hypot(event.clientX - p.x, event.clientY - p.y) <= DRAG_THRESHOLD_PX) return;
      point.current = null;
      suppress.current = true;
      latest.current();
      // A refused drag leaves the overlay where it is.
      void shell.startDragging().catch(() => {});
    };
    const onUp = () => {
      point.current = null;
    };
    window.addEventListener("pointermove", onMove);
    window.addEventListener("pointerup", onUp);
    return () => {
      window.removeEventListener("pointermove", onMove);
      window.removeEventListener("pointerup", onUp);
    };
  }, []);

  const press = useCallback((x: number, y: number) => {
    point.current = { x, y };
    suppress.current = false;
  }, []);
  const takeSuppressedClick = useCallback(() => {
    const was = suppress.current;
    suppress.current = false;
    return was;
  }, []);
  return { press, takeSuppressedClick };
}
