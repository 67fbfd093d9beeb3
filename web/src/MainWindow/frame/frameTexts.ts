// The signed-in frame's own texts.

export const FRAME_TEXTS = {
  notInRoom: "You're not in that room.",
  openChatToWrite: "Open the chat to write.",
  dismiss: "Dismiss",
  backHome: "← Home",
  room: "Room",
  loading: "Loading",
} as const;
