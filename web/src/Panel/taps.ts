// The quick taps of the panel's people rows, one per person, following the
// same phases as the overlay's quick actions.

import { requestIdMaker, type OverlayResult } from "../shared/snapshot";
import {
  tapResult,
  tapStart,
  tapTick,
  tapUndo,
  type TapKind,
  type TapState,
} from "../shared/quickActions/quickActions";

export { TAPPED_WORDS, canUndo, undoLabel, type TapKind, type TapState } from "../shared/quickActions/quickActions";

/** Request ids of this window: "panel-{ms}-{n}". */
export const nextPanelRequestId = requestIdMaker("panel");

export type Taps = Readonly<Record<string, TapState>>;

export function startTap(taps: Taps, kind: TapKind, userId: string, requestId: string): Taps {
  return { ...taps, [userId]: tapStart(kind, userId, requestId) };
}

/** Applies a result to the tap with its request id; a tap the result ends is removed. */
export function applyResult(taps: Taps, result: OverlayResult | null | undefined): Taps {
  if (!result) return taps;
  for (const [userId, tap] of Object.entries(taps)) {
    if (tap.requestId !== result.requestId) continue;
    const next = tapResult(tap, result);
    if (next === tap) return taps;
    const { [userId]: _gone, ...rest } = taps;
    return next === null ? rest : { ...rest, [userId]: next };
  }
  return taps;
}

/** One second passes: counts down, and drops the taps that are done with nothing left. */
export function tickTaps(taps: Taps): Taps {
  const next: Record<string, TapState> = {};
  for (const [userId, tap] of Object.entries(taps)) {
    const ticked = tapTick(tap)!;
    if (ticked.phase === "done" && ticked.left <= 0) continue;
    next[userId] = ticked;
  }
  return next;
}

export function undoTap(taps: Taps, userId: string): Taps {
  const tap = taps[userId];
  return tap ? { ...taps, [userId]: tapUndo(tap) } : taps;
}
