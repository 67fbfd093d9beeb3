// The words of the onboarding screens around the step texts: the step
// frame's own, and those the step forms show beside the onboarding content's.

export const FRAME_TEXTS = {
  back: "Back",
  startOver: "Start over",
  next: "Next",
  hints: {
    work: "Pick a profession, or tap Other to type your own.",
    struggle: "Pick at least one thing to continue.",
    character: "Pick a character to continue.",
  },
} as const;

export const FORM_TEXTS = {
  work: {
    addOther: "+ Other",
    seenAs: (profession: string) => `How your room sees you: ${profession}`,
  },
  pet: {
    noPet: "No pet",
    choices: "Pets",
  },
  struggle: {
    ranks: ["1st", "2nd", "3rd"] as const,
  },
  room: {
    inviteWaits: "Your invite opens once you are set up.",
    join: "Join",
    loading: "Loading rooms...",
    loadFailed: "Could not load public rooms. Try again later.",
    noRooms: "No public rooms yet.",
    here: (count: number) => ` · ${count} here`,
    publicRooms: "Public rooms",
  },
  notify: {
    appName: "Rarederuza",
    previewLabel: "What a heads-up looks like",
  },
  checkin: {
    emptyHint: "Type what you are working on.",
  },
} as const;
