// The home page's words.

export const HOME_TEXTS = {
  title: "HOME",
  yourRooms: "Your rooms",
  manageRooms: "Manage rooms",
  loading: "Loading…",
  tryAgain: "Try again",
  sitSlow: "Sitting down is taking a while. Try again.",

  // The rooms arc and its cards
  newRoomPlus: "+",
  newRoomLine: "Start your own room, or join a friend’s with their code.",
  addRoom: "Add a room",
  whosInArt: (room: string) => `Who's in ${room}`,
  more: (room: string) => `More for ${room}`,
  moreTitle: "Invite, mute, leave",
  yourDesk: "Your desk",
  whosIn: "Who’s in",
  back: "Back",
  goToRoom: "Go to room",
  moveHere: "Move here",
  sitDown: "Sit down",
  sittingDown: "Sitting down…",
  desks: (n: number, seats: number) => `${n} of ${seats} desks`,
  nobodyAtDesk: "Nobody at a desk right now.",
  moreHere: (n: number) => `+${n} more`,
  plusHeads: (n: number) => `+${n}`,
  tagHelp: "Needs help",
  tagWin: "Celebrating",
  tagAway: "Away",
  focusTag: (m: number) => `${m}m`,
  awayLine: "Away",
  nowLine: (text: string) => `Now: ${text}`,
  working: "Working",
  bubbleHelp: "Needs help",
  bubbleWin: "Celebrating",

  // The seat card
  eyebrowAway: "Away · desk held",
  eyebrowSeated: "At your desk",
  eyebrowSit: "Not at a desk",
  heldIn: (room: string) => `Your desk in ${room} is held`,
  atDeskIn: (room: string) => `You’re at your desk in ${room}`,
  now: "Now",
  focusing: "Focusing",
  focusingLeft: (m: number) => `Focusing · ${m}m left`,
  nobodyElse: "Nobody else is here yet",
  backToDesk: "Back to desk",
  update: "Update",
  done: "Done",
  sitIn: (room: string, summary: string) => `Sit down in ${room} · ${summary}`,
  nobodyHereYet: "nobody here yet",
  hereWithHelp: (n: number, name: string) => `${n} here, ${name} needs help`,
  hereCount: (n: number) => `${n} here`,
  sitListLine: "Your list for today. Tick what’s done, add what’s next.",
  roomsSee: "Your rooms can see this list.",
  addFirst: "Add what you’ll work on first, then sit down.",
  youWereHere: (when: string) => `You were here ${when}.`,
  orSitIn: "Or sit in",

  // The today list
  doneLabel: (text: string) => `Done: ${text}`,
  makeNow: "Make Now",
  remove: (text: string) => `Remove ${text}`,
  addPlaceholder: "Add what’s next…",
  addLabel: "Add an item",
  add: "Add",
  fiveOpen: "Five open is plenty. Finish one to add another.",
  nothingYet: "Nothing on your list yet.",
  focusLeft: (m: number) => `${m}m left`,

  // Needs help
  needsHelp: "Needs help",
  nobodyNeedsHelp: "Nobody needs help right now.",
  help: "Help",
  close: "Close",
  someone: "Someone",
  you: "You",
  threadIn: (room: string) => `The thread is in ${room}.`,
  replyTo: (name: string) => `Reply to ${name}…`,
  replyLabel: (name: string) => `Reply to ${name}`,
  send: "Send",
  replyFailed: "That reply did not send. Try again.",
  sitToHelp: "Sit down to help",
  youllSitIn: (room: string) => `You’ll sit in ${room}.`,

  // Wins
  wins: "Wins to cheer",
  noWins: "No wins yet today. Finish something on your list and yours is first.",
  cheer: "🎉 Cheer",
  cheered: "🎉 Cheered",
  cheers: (n: number) => `${n} ${n === 1 ? "cheer" : "cheers"}`,

  // Coming up
  comingUp: "Coming up",
  planATime: "Plan a time",
  onNow: "Cowork, on now",
  cowork: "Cowork",
  joining: (n: number) => `${n} joining`,
  edit: "Edit",
  join: "I’ll join",
  joined: "Joining ✓",
  nothingPlanned: "Nothing planned. Pick a time and your rooms can join.",

  // Recently with you
  recently: "Recently with you",
  hereNow: (room: string) => `Here now · ${room}`,
  whenIn: (when: string, room: string) => `${when} · ${room}`,
  nobodyRecent: "Nobody yet this week. Sit down and the people you work next to show up here.",

  // For you
  forYou: "For you",
  explore: "Explore",
  lookIn: "Look in",
  busyLine: (n: number, who: string) => `${n} here · ${who}`,
  recentIn: (names: readonly string[]) =>
    names.length === 1 ? `${names[0]} is in` : `${names.slice(0, -1).join(", ")} and ${names[names.length - 1]} are in`,
  peopleWorking: "people working now",
  noBusyRooms: "No open rooms are busy right now. Explore has them all.",

  // Today
  today: "Today",
  doneCount: (done: number, n: number) => `${done} of ${n} done`,
  streak: (k: number) => `${k} days in a row · your rooms can see this list.`,

  // The lonely-room note
  lonely: "Only you in your room so far. Invite someone you like working next to.",
  invite: "Invite",
} as const;

/** "<a>, <b> and <c> are here", "is" for one. */
export function othersHereLine(names: readonly string[]): string {
  if (names.length === 0) return HOME_TEXTS.nobodyElse;
  if (names.length === 1) return `${names[0]} is here`;
  return `${names.slice(0, -1).join(", ")} and ${names[names.length - 1]} are here`;
}

/** " · <names> needs help" for one, " · <names> need help" for more. */
export function needHelpTail(names: readonly string[]): string {
  if (names.length === 0) return "";
  return ` · ${names.join(", ")} ${names.length === 1 ? "needs" : "need"} help`;
}
