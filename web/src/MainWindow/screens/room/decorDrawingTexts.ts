// Texts of the room's decor drawing.

export const DECOR_DRAWING_TEXTS = {
  loading: "Loading decor…",
} as const;
