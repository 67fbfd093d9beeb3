// The panel's open and closing motion. The native side hides the window
// 400 ms after it loses focus whatever happens; the view fades out first and
// asks for the hide itself when its shorter motion ends.

import { useEffect, type RefObject } from "react";
import { NATIVE_EVENTS } from "../platform/ipc";
import { listenEvent } from "../shared/bridge";
import { shell } from "../shared/shell";

export const PANEL_CLOSE_MS = 150;
export const PANEL_CLOSING_EVENT = NATIVE_EVENTS.panel_closing;

export type PanelMotionTrigger = "focus" | "visible" | "closing" | "hidden";
export type PanelMotion = "enter" | "closing" | "idle";

export function panelMotionState(trigger: PanelMotionTrigger): PanelMotion {
  if (trigger === "focus" || trigger === "visible") return "enter";
  if (trigger === "closing") return "closing";
  return "idle";
}

const MOTION_CLASSES = ["panel-enter", "panel-closing"];

/** Restarts a motion: the classes go, a forced layout, then the new class, so the animation replays. */
export function restartMotion(element: HTMLElement | null, motion: PanelMotion): void {
  if (!element) return;
  element.classList.remove(...MOTION_CLASSES);
  void element.offsetWidth;
  if (motion === "enter") element.classList.add("panel-enter");
  else if (motion === "closing") element.classList.add("panel-closing");
}

export interface PanelMotionOptions {
  hide?: () => void;
  debugLog?: (line: string) => void;
}

const hidePanel = () => void shell.hidePanel();

export function usePanelMotion(
  root: RefObject<HTMLElement | null>,
  { hide = hidePanel, debugLog }: PanelMotionOptions = {},
): void {
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    let stopped = false;
    let unlisten: (() => void) | null = null;
    const run = (trigger: PanelMotionTrigger) => {
      const motion = panelMotionState(trigger);
      if (motion === "idle") return;
      clearTimeout(timer);
      timer = undefined;
      restartMotion(root.current, motion);
      if (motion === "closing") timer = setTimeout(() => ((timer = undefined), hide()), PANEL_CLOSE_MS);
    };
    const onFocus = () => {
      debugLog?.("panel window focus");
      run("focus");
    };
    const onBlur = () => debugLog?.("panel window blur");
    const onVisibility = () => run(document.hidden ? "hidden" : "visible");
    window.addEventListener("focus", onFocus);
    window.addEventListener("blur", onBlur);
    document.addEventListener("visibilitychange", onVisibility);
    void listenEvent(PANEL_CLOSING_EVENT, () => run("closing")).then((off) => {
      if (!off) return;
      if (stopped) off();
      else unlisten = off;
    });
    restartMotion(root.current, "enter");
    return () => {
      stopped = true;
      clearTimeout(timer);
      window.removeEventListener("focus", onFocus);
      window.removeEventListener("blur", onBlur);
      document.removeEventListener("visibilitychange", onVisibility);
      unlisten?.();
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}
