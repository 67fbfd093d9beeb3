// The plan composer's and its host's texts.

export const COMPOSER_TEXTS = {
  title: "I'll be here",
  close: "Close",
  room: "Room",
  day: "Day",
  today: "Today",
  tomorrow: "Tomorrow",
  pickADay: "Pick a day",
  from: "From",
  to: "To",
  repeat: "Repeat",
  once: "Once",
  weekdays: "Weekdays",
  custom: "Custom",
  days: "Days",
  workOn: "What you'll work on",
  workOnPlaceholder: "Deep work, a review, a sketch",
  bestTimes: (roomName: string | null) => `Best times in ${roomName || "this room"}`,
  usuallyHere: (people: number) => ` · ${people} usually here`,
  hint: (roomName: string | null) => `People in ${roomName || "the room"} and your rarederuza will see this.`,
  post: "Post time",
  posting: "Posting...",
  cancel: "Cancel",
  timePassed: "That time has passed. Pick a later time.",
  failed: "Something went wrong. Try again.",
  busyBars: (day: string) => `How busy ${day} usually is`,
} as const;

/** How long a plan toast stays. */
export const PLANS_TOAST_MS = 4000;
