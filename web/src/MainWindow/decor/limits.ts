// How much one room may hold.

export const DECOR_LIMIT = 24;
export const DRAWN_ITEM_LIMIT = 12;
export const DRAWN_NAME_MAX = 30;
export const IDEA_MAX = 60;

export interface DecorCount {
  count: number;
  max: number;
  full: boolean;
  remaining: number;
}

export function decorCount(count: number): DecorCount {
  return { count, max: DECOR_LIMIT, full: count >= DECOR_LIMIT, remaining: Math.max(0, DECOR_LIMIT - count) };
}
