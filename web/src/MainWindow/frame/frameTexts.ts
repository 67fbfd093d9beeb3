// The signed-in frame's own texts.

export const FRAME_TEXTS = {
  notInRoom: "You're not in that room.",
  openChatToWrite: "Open the chat to write.",
  dismiss: "Dismiss",
  backHome: "← Home",
  rail: "Rarederuza",
  room: "Room",
  loading: "Loading",
  wordmark: "RAREDERUZA",
  beta: "Beta",
  yourRooms: "YOUR ROOMS",
  addRoom: "+ Add a room",
  yourProfile: "Your profile",
  settings: "Settings",
  sendFeedback: "Send feedback",
  gems: "Gems",
  invite: "Invite",
  muteChat: "Mute chat",
  unmuteChat: "Unmute chat",
  leave: "Leave room",
  leaveTitle: (name: string) => `Leave ${name}?`,
  leaveLine: "You'll stop seeing its desks and chat. You can join again with an invite or code.",
  cancel: "Cancel",
  quiet: "Quiet",
} as const;

/** "{n} here" or "Quiet", a no-break space between the number and its word. */
export function roomLine(here: number): string {
  return here > 0 ? `${here}\u00a0here` : FRAME_TEXTS.quiet;
}
