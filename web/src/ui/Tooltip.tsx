// The hover label of a control. One tooltip shows at a time in a page; it
// waits a moment for the mouse, shows at once for keyboard focus, and stays
// away while its anchor holds an open menu or is switched off.

import { useCallback, useEffect, useId, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import "./Tooltip.css";

export const TOOLTIP_DELAY_MS = 300;
export const TOOLTIP_EDGE_MARGIN = 8;
export const TOOLTIP_GAP = 6;

interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** Centred over the anchor, kept 8 px from the window's sides, above it unless there is no room. */
export function tooltipPosition(
  anchor: Rect,
  tip: { width: number; height: number },
  viewportWidth: number,
): { left: number; top: number } {
  let left = anchor.left + anchor.width / 2 - tip.width / 2;
  left = Math.min(left, viewportWidth - TOOLTIP_EDGE_MARGIN - tip.width);
  left = Math.max(left, TOOLTIP_EDGE_MARGIN);
  const above = anchor.top - TOOLTIP_GAP - tip.height;
  const top = above < TOOLTIP_EDGE_MARGIN ? anchor.top + anchor.height + TOOLTIP_GAP : above;
  return { left, top };
}

// The one visible tooltip of this page.
let hideShown: (() => void) | null = null;

const OPEN_INSIDE = '[aria-expanded="true"], [role="menu"], [data-menu-open="true"]';

export function Tooltip({
  label,
  children,
  disabled = false,
}: {
  label: string;
  children: ReactNode;
  disabled?: boolean;
}) {
  const [shown, setShown] = useState(false);
  const [place, setPlace] = useState<{ left: number; top: number } | null>(null);
  const anchor = useRef<HTMLSpanElement>(null);
  const tip = useRef<HTMLSpanElement>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const id = useId();

  const hide = useCallback(() => {
    clearTimeout(timer.current);
    setShown(false);
    if (hideShown === hide) hideShown = null;
  }, []);

  const blocked = () => disabled || !!anchor.current?.querySelector(OPEN_INSIDE);

  const show = useCallback(() => {
    if (blocked()) return;
    if (hideShown && hideShown !== hide) hideShown();
    hideShown = hide;
    setShown(true);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [hide, disabled]);

  useEffect(() => {
    if (shown && disabled) hide();
  }, [shown, disabled, hide]);

  useEffect(() => {
    if (!shown) return;
    const onKey = (event: KeyboardEvent) => event.key === "Escape" && hide();
    const onPress = () => hide();
    // An opened menu or expanded control inside the anchor hides the label.
    const observer = typeof MutationObserver === "undefined" ? null : new MutationObserver(() => blocked() && hide());
    if (anchor.current) observer?.observe(anchor.current, { subtree: true, attributes: true, childList: true });
    document.addEventListener("keydown", onKey, true);
    document.addEventListener("pointerdown", onPress, true);
    return () => {
      observer?.disconnect();
      document.removeEventListener("keydown", onKey, true);
      document.removeEventListener("pointerdown", onPress, true);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [shown, hide]);

  useEffect(() => () => hide(), [hide]);

  useLayoutEffect(() => {
    if (!shown || !anchor.current || !tip.current) return;
    const a = anchor.current.getBoundingClientRect();
    const t = tip.current.getBoundingClientRect();
    setPlace(tooltipPosition(a, t, window.innerWidth));
  }, [shown]);

  return (
    <span
      ref={anchor}
      className="ui-tooltip-anchor"
      aria-describedby={shown ? id : undefined}
      onMouseEnter={() => {
        clearTimeout(timer.current);
        timer.current = setTimeout(show, TOOLTIP_DELAY_MS);
      }}
      onMouseLeave={hide}
      onFocus={show}
      onBlur={hide}
    >
      {children}
      {shown && (
        <span
          ref={tip}
          id={id}
          role="tooltip"
          className="ui-tooltip"
          style={{
            position: "fixed",
            left: place?.left ?? 0,
            top: place?.top ?? 0,
            visibility: place ? "visible" : "hidden",
            pointerEvents: "none",
          }}
        >
          {label}
        </span>
      )}
    </span>
  );
}
