// Texts of joining a room from an invite and of a typed code's routing.

export const JOIN_TEXTS = {
  title: "Join room",
  checking: "Checking the invite...",
  checkFailed: "Could not check that link. Try again.",
  tryAgain: "Try again",
  already: (room: string | null) => `You are already in ${room ?? "this room"}`,
  close: "Close",
  goToRoom: "Go to room",
  join: (room: string | null) => `Join ${room ?? "this room"}?`,
  invitedBy: (name: string) => `Invited by ${name}`,
  notNow: "Not now",
  joinButton: "Join",
  joining: "Joining...",
  noMatch: "That code doesn't match a room. Check it and try again.",
  joinFailed: "Could not join. Try again.",
  full: (room: string | null) => `${room ?? "This room"} is full`,
  everySeat: "Every seat is taken.",
  cannotJoin: "Cannot join",
  expired: "This invite has expired. Ask for a new one.",
  usedUp: "This invite has been used up. Ask for a new one.",
  off: "This room is not taking invites right now.",
  noRoom: "That link doesn't match a room.",
} as const;

export function notJoinableBody(status: string): string {
  switch (status) {
    case "expired":
      return JOIN_TEXTS.expired;
    case "used_up":
      return JOIN_TEXTS.usedUp;
    case "off":
      return JOIN_TEXTS.off;
    default:
      return JOIN_TEXTS.noRoom;
  }
}

export const ROUTER_TEXTS = {
  noMatch: "That code doesn't match an invite.",
  checkFailed: "Could not check that code. Try again later.",
  joinFailed: "Could not join. Try again.",
} as const;
