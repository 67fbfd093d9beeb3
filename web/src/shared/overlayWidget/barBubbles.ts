// Where the bar's status bubbles go: fanned out around their heads so that
// several do not cover each other, pulled back inside the window, and
// stacked so the most recent change lies on top.

export const BAR_BUBBLE_GAP = 9;
export const BAR_BUBBLE_FAN = 96;
export const BAR_BUBBLE_EDGE = 6;
export const BAR_TAIL_INSET = 12;

/** The x each of n bubbles is aimed at, given their heads' centres in order of x. */
export function fanAims(headCentres: readonly number[]): number[] {
  const n = headCentres.length;
  return headCentres.map((c, i) => c + Math.round((i - (n - 1) / 2) * BAR_BUBBLE_FAN));
}

/** A bubble's centre kept 6 inside the window; a bubble wider than the window keeps its left edge in. */
export function clampBubbleCentre(aim: number, width: number, windowWidth: number): number {
  const lo = BAR_BUBBLE_EDGE + width / 2;
  const hi = windowWidth - BAR_BUBBLE_EDGE - width / 2;
  return Math.max(lo, Math.min(aim, hi));
}

/** The tail's offset from the bubble's centre toward its head, kept 12 inside the bubble's edges. */
export function tailOffset(headCentre: number, bubbleCentre: number, width: number): number {
  const room = Math.max(0, width / 2 - BAR_TAIL_INSET);
  return Math.max(-room, Math.min(headCentre - bubbleCentre, room));
}

/** Stacking rank per user: unknown change times first, then oldest to newest; later ones lie on top. */
export function stackRanks(
  userIds: readonly string[],
  changedAt: (userId: string) => number | null,
): Map<string, number> {
  const order = userIds
    .map((userId, i) => ({ userId, i, at: changedAt(userId) }))
    .sort((a, b) => {
      if (a.at === null || b.at === null) return a.at === b.at ? a.i - b.i : a.at === null ? -1 : 1;
      return a.at - b.at || a.i - b.i;
    });
  return new Map(order.map((entry, rank) => [entry.userId, rank]));
}
