// The profile page's words.

export const PROFILE_TEXTS = {
  thisWeek: "This week",
  notKnown: "–",
  helped: "helped",
  doneWeek: "done this week",
  cheers: "cheers this week",
  streak: "day streak",
  statsFailed: "Couldn’t load your stats.",
  tryAgain: "Try again",
  recentRooms: "Recent rooms",
  loading: "Loading…",
  noRooms: "No rooms yet.",
  hereNow: (n: number) => `${n} here now`,
  nobodyHere: "Nobody here now",
  workedWith: "Worked with recently",
  nobodyYet: "Sit down in a room to see who you worked with.",
  together: (time: string) => `${time} together`,
  togetherUnknown: "Together",
  edit: "Edit",
  editCharacter: "Edit your character",
  changeScene: "Change scene",
} as const;
