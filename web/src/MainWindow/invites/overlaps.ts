// Where the sender's offered time and the receiver's own free time meet, on
// one day axis, and which start the receiver has chosen inside it.

import { ceilToGrid, floorToGrid, GRID, type Range } from "../../shared/time/freeRanges";

export interface OfferedPiece extends Range {
  rangeId: string;
  passed: boolean;
}

const LEAD_MINUTES = 5;

/** Windows of at least one session where both are free, never before now + 5 minutes. */
export function bothFree(
  pieces: readonly OfferedPiece[],
  own: readonly Range[],
  nowMinute: number,
  length: number,
): Range[] {
  const out: Range[] = [];
  for (const piece of pieces) {
    if (piece.passed) continue;
    for (const mine of own) {
      const start = ceilToGrid(Math.max(piece.start, mine.start, nowMinute + LEAD_MINUTES));
      const end = floorToGrid(Math.min(piece.end, mine.end));
      if (end - start >= length) out.push({ start, end });
    }
  }
  return out.sort((a, b) => a.start - b.start || a.end - b.end);
}

/** The chosen start stays while its whole block fits one overlap; else the first overlap's start. */
export function keptStart(start: number | null, overlaps: readonly Range[], length: number): number | null {
  if (start !== null && overlaps.some((o) => o.start <= start && start + length <= o.end)) return start;
  return overlaps[0]?.start ?? null;
}

/** A click at a minute picks the block centred on it, on the half hour, inside its overlap. */
export function pickAt(minute: number, overlaps: readonly Range[], length: number): number | null {
  const overlap = overlaps.find((o) => o.start <= minute && minute < o.end);
  if (!overlap) return null;
  const centred = Math.round((minute - length / 2) / GRID) * GRID;
  return Math.min(Math.max(centred, overlap.start), overlap.end - length);
}
