// Desks on a floor: how many rows a room of n desks has, how wide a person
// may be drawn so every bubble, sprite and plate fits, and where each desk
// goes. The room stage and the decor reference stage lay desks out the same
// way and differ only in their floor, so both go through these functions.

export const SPRITE_ASPECT = 344 / 260;
export const MOST_DESKS = 10;
export const SIDE_MARGIN = 16;
export const BOTTOM_MARGIN = 14;
export const PLATE_H = 36;
export const PLATE_GAP = 4;
export const BUBBLE_H = 24;
export const BUBBLE_GAP = 4;
export const PLATE_PER_SPRITE = 1.18;
/** Gap between two desks of a row, in sprite widths (a plate's overhang on both sides). */
export const DESK_GAP = 0.18;
export const LARGEST_SPRITE = 150;
export const SMALLEST_SPRITE = 56;
export const ROW_GAP = 12;
/** Plate widths at which the name-plate font changes size; a fitted width snaps to them. */
const PLATE_SNAPS = [150, 110] as const;
const HALVINGS = 24;

export interface DeskRow {
  depth: number;
  count: number;
}

/** The lengths of one floor that desks stand on, in the pixels of its stage. */
export interface DeskFloor {
  width: number;
  /** Stage y of the wall line (depth 0). */
  wallY: number;
  /** Stage y of the front feet line (depth 1). */
  floorBottom: number;
  /** Room kept below a plate before the row in front may start. */
  belowPlate: number;
}

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface PlacedDesk {
  /** 0 for the back row, 1 for the front row. */
  row: number;
  depth: number;
  sprite: Box;
  plate: Box;
  bubble: Box;
  /** Drawing order: 1 + depth in hundredths. */
  z: number;
}

/** n floored and kept within lo..hi; anything unreadable counts as lo. */
export function clampCount(n: number, lo: number, hi: number): number {
  const whole = Math.floor(n);
  return Number.isFinite(whole) ? Math.min(hi, Math.max(lo, whole)) : lo;
}

export function deskRowPlan(n: number): DeskRow[] {
  const desks = clampCount(n, 1, MOST_DESKS);
  if (desks <= 4) return [{ depth: 0.55, count: desks }];
  const back = desks <= 8 ? 4 : 5;
  return [
    { depth: 0.3, count: back },
    { depth: 1, count: desks - back },
  ];
}

/**
 * The plan a sprite width is worked out for: the largest of its size class
 * (1–4, 5–8, 9–10 desks), so people joining or leaving inside a class never
 * resize everyone.
 */
export function widthClassPlan(n: number): DeskRow[] {
  const desks = clampCount(n, 1, MOST_DESKS);
  return deskRowPlan(desks <= 4 ? 4 : desks <= 8 ? 8 : 10);
}

export function floorLineAt(floor: DeskFloor, depth: number): number {
  return floor.wallY + depth * (floor.floorBottom - floor.wallY);
}

/** A sprite never rises above the wall line. */
export function feetAt(floor: DeskFloor, depth: number, spriteHeight: number): number {
  return Math.max(floorLineAt(floor, depth), floor.wallY + spriteHeight);
}

/** Where the row in front may start its bubble: below this row's plate and the gap. */
function rowClearance(floor: DeskFloor): number {
  return PLATE_GAP + PLATE_H + floor.belowPlate + ROW_GAP;
}

function fits(floor: DeskFloor, plan: readonly DeskRow[], width: number): boolean {
  const h = width * SPRITE_ASPECT;
  let previousFeet = 0;
  for (const [i, row] of plan.entries()) {
    const feet = feetAt(floor, row.depth, h);
    if (feet > floor.floorBottom + 0.5) return false;
    const bubbleTop = feet - h - BUBBLE_GAP - BUBBLE_H;
    if (bubbleTop < (i === 0 ? 0 : previousFeet + rowClearance(floor))) return false;
    previousFeet = feet;
  }
  return true;
}

/** The sprite width of a plan on a floor, rounded down to hundredths and never below the smallest sprite. */
export function fitSpriteWidth(floor: DeskFloor, plan: readonly DeskRow[]): number {
  const most = Math.max(...plan.map((row) => row.count));
  let w = Math.min(LARGEST_SPRITE, (floor.width - 2 * SIDE_MARGIN) / (most + DESK_GAP * (most + 1)));
  // The bubble above each row stays inside the stage and clears the row behind.
  const headroom = BUBBLE_GAP + BUBBLE_H;
  for (const [i, row] of plan.entries()) {
    const line = floorLineAt(floor, row.depth);
    w = Math.min(w, (line - headroom) / SPRITE_ASPECT);
    if (i > 0) {
      const previousLine = floorLineAt(floor, plan[i - 1]!.depth);
      w = Math.min(w, (line - (previousLine + rowClearance(floor)) - headroom) / SPRITE_ASPECT);
    }
  }
  if (!fits(floor, plan, w)) {
    const plate = w * PLATE_PER_SPRITE;
    const snap = PLATE_SNAPS.find((t) => plate >= t) ?? 0;
    const candidate = Math.max(SMALLEST_SPRITE, snap / PLATE_PER_SPRITE + 0.02);
    let low = Math.min(w, candidate);
    let high = w;
    if (fits(floor, plan, low)) {
      for (let i = 0; i < HALVINGS; i++) {
        const mid = (low + high) / 2;
        if (fits(floor, plan, mid)) low = mid;
        else high = mid;
      }
    }
    w = low;
  }
  return Math.max(SMALLEST_SPRITE, Math.floor(w * 100) / 100);
}

/** Every desk of a plan at sprite width w, back row first, left to right. */
export function placeDesks(floor: DeskFloor, plan: readonly DeskRow[], w: number): PlacedDesk[] {
  const h = w * SPRITE_ASPECT;
  const plateW = w * PLATE_PER_SPRITE;
  const inner = floor.width - 2 * SIDE_MARGIN;
  return plan.flatMap((row, rowIndex) => {
    const gap = (inner - row.count * w) / (row.count + 1);
    const feet = feetAt(floor, row.depth, h);
    return Array.from({ length: row.count }, (_, j) => {
      const x = SIDE_MARGIN + gap + j * (w + gap) + w / 2;
      return {
        row: rowIndex,
        depth: row.depth,
        sprite: { x: x - w / 2, y: feet - h, width: w, height: h },
        plate: { x: x - plateW / 2, y: feet + PLATE_GAP, width: plateW, height: PLATE_H },
        bubble: { x: x - plateW / 2, y: feet - h - BUBBLE_GAP - BUBBLE_H, width: plateW, height: BUBBLE_H },
        z: 1 + Math.round(row.depth * 100),
      };
    });
  });
}
