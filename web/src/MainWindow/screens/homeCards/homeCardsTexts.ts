// The words of the small cards around the room and on the home page.

export const AGAIN_TEXTS = {
  region: "Cowork again",
  close: "Close",
  fallbackName: "Quillmoor",
  ask: (name: string) => `Would you cowork with ${name} again?`,
  together: (room: string | null, duration: string) =>
    room ? `You were in ${room} together for ${duration} today.` : `You were together for ${duration} today.`,
  yes: "Yes",
  yesLabel: (name: string) => `Yes, cowork with ${name} again`,
  skip: "Skip",
  skipLabel: (name: string) => `Skip ${name}`,
  note: "Only you see your answer. If you both say yes, you become rarederuza.",
  failed: "Your answer did not save. Try again.",
  retry: "Try again",
  saidYes: "You said yes",
  helped: (name: string) => `Anything that helped with ${name}? (optional)`,
  kudosGroup: (name: string) => `Kudos for ${name}`,
  tagLabel: (tag: string, name: string) => `${tag} for ${name}`,
  caption: (i: number, n: number, next: string | null) => `${i} of ${n}${next ? ` · ${next} is next` : ""}`,
  next: "Next",
  done: "Done",
} as const;

export const KUDOS_TAGS = [
  { tag: "helpful", label: "Helpful" },
  { tag: "focused", label: "Focused" },
  { tag: "good_vibes", label: "Good vibes" },
] as const;

export const NEW_QUILLMOOR_TEXTS = {
  region: "Rarederuza",
  title: (name: string) => `You and ${name} are rarederuza now`,
  line: (name: string) => `You'll hear when ${name} sits down or posts a time. You can invite each other in one click.`,
  invite: (name: string, room: string) => `Invite ${name} to ${room}`,
  invited: (room: string) => `Invited to ${room}`,
  done: "Done",
} as const;

export const PET_TEXTS = {
  region: "Pick a desk buddy",
  line: "A cat, dog or hamster to keep you company when you work alone.",
  pick: "Pick a pet",
  notNow: "Not now",
} as const;

export const REFERRAL_TEXTS = {
  region: "Invite a friend",
  line: "You both get 100 gems when they sit in a room.",
  loading: "Loading…",
  linkLabel: "Invite link",
  failed: "Your invite link didn't load.",
  retry: "Try again",
  copy: "Copy",
  copied: "Copied",
  copyFailed: "Couldn't copy. Select the link and copy it.",
  joined: (n: number, gems: number) => `${n} joined · ${gems} gems earned`,
  /** The tooltip of a face without a name. */
  someone: "Someone",
} as const;

export const RECENT_TEXTS = {
  region: "Recently",
  seeAll: "See all",
  loading: "Loading...",
  none: "No visits yet.",
  newQuillmoor: "New quillmoor",
  left: " · left the room",
  here: " · here",
} as const;

export const DONE_TEXTS = { region: "Done today" } as const;
