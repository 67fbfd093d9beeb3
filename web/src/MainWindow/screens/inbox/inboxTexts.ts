// The inbox pop-over's own words.

export const INBOX_TEXTS = {
  title: "Notifications",
  markAll: "Mark all read",
  quiet: (end: string) => `Quiet hours until ${end}. New ones wait here without a sound.`,
  change: "Change",
  loadFailed: "Could not load. ",
  tryAgain: "Try again",
  loading: "Loading",
  emptyTitle: "You're all caught up",
  emptyBody: "Mentions, posted times and quillmoor news show up here.",
  unread: "Unread",
  reply: "Reply",
  sit: "Sit down",
  viewPlan: "View plan",
  addAgain: "Add them again",
  addHours: "Add hours",
  notNow: "Not now",
  accept: "Accept",
  accepted: "Rarederuza now",
  settings: "Notification settings",
  stillFull: "Your room is still full.",
  added: "Added to your room.",
  addFailed: "Could not add them. Try again.",
  button: "Notifications",
} as const;

/** The button's name carries the full count; its badge stops at "99+". */
export function notificationsLabel(unread: number): string {
  return unread > 0 ? `${unread} unread notifications` : INBOX_TEXTS.button;
}
