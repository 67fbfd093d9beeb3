// Texts of answering a friend invite.

export const ANSWER_TEXTS = {
  label: "Friend invite",
  checking: "Checking the invite...",
  someone: "Someone",
  yourFriend: "your friend",
  invitedYou: (name: string) => `${name} invited you to cowork`,
  roomOf: (name: string) => `${name}'s room`,
  worksAlone: (name: string) => `${name} works here`,
  worksWithOne: (name: string, n: number) => `${name} + ${n} other works here`,
  worksWithMany: (name: string, n: number) => `${name} + ${n} others work here`,
  yourTime: "Your time",
  paintHint: "paint your free time",
  tapHint: "tap a shared window to move it",
  shaded: "Shaded: late for you.",
  zones: (name: string, theirCity: string, theirs: string, myCity: string, mine: string) =>
    ` ${name} is in ${theirCity} (${theirs}); you are in ${myCity} (${mine}).`,
  noShared: "No shared time yet",
  misses: (name: string) => `Your free time misses ${name}'s.`,
  webPick: "you picked this on the web",
  paintMore: "Paint more time",
  justBe: "Just be rarederuza for now",
  becomeRarederuza: "You become rarederuza",
  andJoin: (room: string) => ` and join ${room}`,
  notNow: "Not now",
  accepting: "Accepting...",
  justBeButton: "Just be rarederuza",
  accept: (when: string) => `Accept · ${when}`,
  noLongerFree: "That time is no longer free. Pick another.",
  done: "Done",
  tryAgain: "Try again",
  copyLink: "Copy link",
  linkCopied: "Link copied",
  linkFailed: "Could not copy the link.",
  goneTitle: "This invite is no longer available.",
  goneBody: "Ask the sender for a new link.",
  ownTitle: "This is your own invite.",
  ownBody: "Send it to a friend.",
  rateTitle: "Too many tries.",
  rateBody: "Wait a moment and try again.",
  offlineTitle: "Can't check this invite right now.",
  offlineBody: "You're offline. We kept your invite. Try again when you're back.",
  wrongTitle: "Something went wrong.",
  wrongBody: "Try again.",
  alreadyTitle: (name: string) => `You and ${name} are already rarederuza.`,
  inYourRooms: (room: string) => `${room} is in your rooms.`,
  saved: "✓ Saved",
  yourDesk: (room: string, when: string) => `Your desk in ${room} · ${when}`,
  theRoom: "the room",
  inviteCode: "Invite code",
  tapTile: "Tap a tile to copy",
  inviteCodeLabel: (code: string) => `Invite code ${code}. Copy`,
  codeCopied: "Code copied",
  codeFailed: "Could not copy the code.",
  joinRoom: (room: string) => `Join ${room}`,
  addToCalendar: "Add to calendar",
  goToRoom: (name: string | null) => (name ? `Go to ${name}'s room` : "Go to their room"),
  planTime: "Plan a time",
  legendTheirs: "Their free time",
  legendYours: "Yours",
  legendBoth: "Both free",
  you: "You",
  noFreeTime: (label: string) => `${label}: no free time`,
  freeBlocks: (label: string, n: number) => `${label}: ${n} free ${n === 1 ? "block" : "blocks"}`,
  paintHelp: ". Press and drag to paint your free time.",
  dragToPaint: "Drag to paint your free time",
  passed: ", passed",
  tapInside: ", tap inside a shared window to move your time here",
  personWorks: (n: number) => `${n} ${n === 1 ? "person works" : "people work"} in this room`,
} as const;

export interface OutcomeText {
  title: string;
  body: string | null;
  primary: "room" | "plan" | null;
}

/** The outcome after a claim without a planned desk to show; the first row that holds wins. */
export function outcomeText(
  claim: {
    roomStatus: string;
    slotStatus: string;
    alreadyRarederuza: boolean;
    quillmoorFormed: boolean;
    roomName: string;
  },
  sender: string,
  start: string | null,
): OutcomeText {
  if (claim.roomStatus === "room_full")
    return {
      title: `You're rarederuza with ${sender}.`,
      body: start
        ? `${sender}'s room is full right now, so ${start} isn't set. We told them.`
        : `${sender}'s room is full right now. We told them.`,
      primary: null,
    };
  if (claim.roomStatus === "crew_limit")
    return {
      title: `You're rarederuza with ${sender}.`,
      body: `You're in as many rooms as you can be, so ${sender}'s room wasn't added yet. We told them.`,
      primary: null,
    };
  if (claim.slotStatus === "planned" && start)
    return { title: `You and ${sender} are rarederuza.`, body: `${start} is in your Schedule.`, primary: "room" };
  if (claim.slotStatus === "passed")
    return {
      title: `You're rarederuza with ${sender}.`,
      body: "That time has passed, so nothing was planned.",
      primary: "plan",
    };
  if (claim.alreadyRarederuza && !claim.quillmoorFormed)
    return {
      title: `You and ${sender} are already rarederuza.`,
      body: `${claim.roomName} is in your rooms.`,
      primary: "room",
    };
  return { title: `You and ${sender} are rarederuza.`, body: null, primary: "room" };
}
