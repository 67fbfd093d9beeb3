// The signed-in frame's own texts.

export const FRAME_TEXTS = {
  notInRoom: "You're not in that room.",
  openChatToWrite: "Open the chat to write.",
  dismiss: "Dismiss",
  backHome: "← Home",
  room: "Room",
  loading: "Loading",
  quiet: "Quiet",
} as const;

/** "{n} here" or "Quiet", a no-break space between the number and its word. */
export function roomLine(here: number): string {
  return here > 0 ? `${here}\u00a0here` : FRAME_TEXTS.quiet;
}
