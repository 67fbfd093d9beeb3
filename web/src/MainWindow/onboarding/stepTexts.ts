// The words of each onboarding step, written once for the step screens, the
// stage and the flow. What the draft's checks say lives with them in draft.ts.

const NEXT = "Next";

export const STEP_TEXTS = {
  welcome: {
    title: "Work next to people who get it.",
    line: "A small room where people work side by side.",
    start: "Pull up a chair",
    haveAccount: "I already have an account",
  },
  character: {
    title: "Make your character",
    subtitle: "This is you in the room. You can change it later.",
    confirm: NEXT,
  },
  name: {
    title: "What's your name?",
    subtitle: "This is the name your room sees.",
    label: "Your first name",
    next: NEXT,
  },
  work: {
    title: "What do you do for a living?",
    subtitle: "So your room knows what you do all day.",
    searchLabel: "Your profession",
    searchPlaceholder: "Search, or type your own",
    other: "Other",
    otherHint: "Type what you do in your own words.",
    lineLabel: "What do you make? (optional)",
    linePlaceholder: "Booking app for dog groomers",
    askLabel: "Ask me about (optional)",
    askPlaceholder: "Pricing pages, hiring, Notion",
    matches: "Matches",
    matchesGroup: "Matching professions",
    popular: "Popular professions",
    next: NEXT,
  },
  pet: {
    title: "Pick your pet",
    subtitle: "It sits beside your desk, even when others are in the room.",
    confirm: NEXT,
  },
  struggle: {
    title: "What do you struggle with most?",
    subtitle: "Pick up to 3, most important first.",
    note: "Up to 3. Tap one again to take it off.",
    otherLabel: "Tell us in a few words",
    private: "Private. Your room won't see this.",
    next: NEXT,
  },
  save: {
    title: "Save your desk",
    line: "Sign in so your desk is here next time, on this computer and your phone.",
    signedInLine: "Your desk is saved to your account.",
    saving: "Saving your desk...",
    retry: "Try again",
  },
  room: {
    title: "Find your room",
    subtitle: "Join a friend's room, or start your own and invite as many people as you like. Five desks at a time.",
    code: "I have an invite code",
    codeHint: "6 letters and numbers from your invite",
    or: "or",
    start: "Start a room",
    startHint: "Pick a scene, then invite people",
    find: "Find a public room",
    findHint: "Join a room that is listed for anyone to ask.",
    skip: "Skip for now",
    codeMismatch: "That code doesn't match a room. Check it and try again.",
    nameErrors: {
      empty: "Add a name for your room.",
      too_long: "That name is too long. Keep it to 40 characters or fewer.",
    },
    nameLabel: "Name",
    sceneLabel: "Scene",
    create: "Create room",
  },
  notify: {
    title: "Want a heads-up when someone sits down?",
    body: "It's the easiest way to start when they do. You'll also get a reminder if you forget to leave.",
    preview: "A quillmoor just sat down.",
    continue: "Continue",
  },
  checkin: {
    title: "Check in",
    prompt: "What are you working on today?",
    label: "Working on",
    placeholder: "What's on your desk today?",
    sitDown: "Sit down",
  },
} as const;
