// The overlay's motion and timer numbers, in one place so the style sheet and
// the timers agree.

import type { CSSProperties } from "react";

export const ENTER_MS = 360;
export const ENTER_EASE = "cubic-bezier(0.34, 1.56, 0.64, 1)";
export const LEAVE_MS = 220;
export const LEAVE_EASE = "cubic-bezier(0.42, 0, 1, 1)";
export const REDUCED_LEAVE_MS = 150;
export const PRESS_MS = 100;
export const SIGNAL_POP_MS = 260;
export const SIGNAL_OUT_MS = 150;
export const SIGNAL_OUT_SCALE = 0.6;
export const UNREAD_MS = 150;
export const GLIDE_MS = 220;
export const GLIDE_EASE = "cubic-bezier(0.22, 1, 0.36, 1)";
export const HOP_MS = 640;
export const PULSE_RING_MS = 600;
/** The ring plays twice, then a little slack before the entry goes. */
export const PULSE_LIFE_MS = PULSE_RING_MS * 2 + 100;
export const CHROME_LINGER_MS = 700;
export const POPUP_AUTO_CLOSE_MS = 1500;
export const TOAST_MS = 1500;
export const DRAG_THRESHOLD_PX = 4;

/** The timings the style sheet animates with. */
export const MOTION_VARIABLES = {
  "--enter-ms": `${ENTER_MS}ms`,
  "--enter-ease": ENTER_EASE,
  "--leave-ms": `${LEAVE_MS}ms`,
  "--leave-ease": LEAVE_EASE,
  "--press-ms": `${PRESS_MS}ms`,
  "--reduced-ms": `${REDUCED_LEAVE_MS}ms`,
  "--signal-pop-ms": `${SIGNAL_POP_MS}ms`,
  "--signal-out-ms": `${SIGNAL_OUT_MS}ms`,
  "--signal-out-scale": String(SIGNAL_OUT_SCALE),
  "--unread-ms": `${UNREAD_MS}ms`,
} as unknown as CSSProperties;
