// The onboarding stage's words.

export const STAGE_TEXTS = {
  wordmark: "RAREDERUZA",
  figure: "Your character at a desk",
  emptyDesk: "An empty desk",
  shuffle: "Shuffle",
  undo: "Undo",
  sampleRoom: "A room of people working side by side",
  sampleBubble: "Shipping today",
} as const;

export function progressText(step: number, total: number): string {
  return `Step ${step} of ${total}`;
}
