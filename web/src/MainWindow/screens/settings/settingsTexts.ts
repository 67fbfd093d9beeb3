// The settings page's words, exactly as the product writes them.

export const SETTINGS_TEXTS = {
  title: "Settings",
  saveFailed: "Could not save. Try again.",
  somethingWrong: "Something went wrong. Try again.",
  version: (version: string) => `Rarederuza ${version}`,
} as const;

export const NOTIFY_TEXTS = {
  heading: "Notifications",
  show: "Show notifications",
  showHint: "Shown only while the Rarederuza window is not in front. Chat stays quiet unless it is hidden.",
  // The desktop answers through its notification server; without one nothing can be shown.
  refused:
    "Your desktop has not allowed notifications for Rarederuza. Allow them in your system settings, then turn this on.",
  loadFailed: "Could not load your notification settings. Try again soon.",
  followsAccount: "These kinds and quiet hours follow your account, so they are the same on every device.",
  quietHours: "Quiet hours",
  from: "From",
  to: "To",
  done: "Done",
  share: "Include me in “when people are here”",
} as const;

export const SHORTCUT_TEXTS = {
  heading: "Keyboard shortcuts",
  showAll: (n: number) => `Show all ${n} shortcuts`,
  showFewer: "Show fewer",
  hotkeyLabel: "Mark me stuck from any app",
  hotkeyKeys: ["Ctrl", "Alt", "H"] as const,
  hotkeyFailed: "Could not register the hotkey. Another app may be using it.",
} as const;

export const ACCOUNT_LINE_TEXTS = {
  signedInAs: (email: string) => `You're signed in as ${email}`,
  privateRelay: "Signed in with Apple (private email)",
  signedIn: "You're signed in.",
} as const;

export const SIGN_IN_TEXTS = {
  heading: "Sign-in methods",
  intro: "Link the sign-ins you use on your phone so both open the same account.",
  apple: "Apple",
  google: "Google",
  email: "Email",
  linked: "Linked",
  link: "Link",
  waiting: (email: string) => `Waiting for you to confirm ${email} · `,
  resend: "Resend",
  emailLabel: "Email address",
  emailPlaceholder: "you@example.com",
  addEmail: "Add email",
  checkInbox: "Check your inbox to confirm.",
} as const;

export const GEMS_BLOCK_TEXTS = {
  heading: "Gems",
  open: "Open Gems",
} as const;

export const PRIVACY_TEXTS = {
  heading: "Privacy",
  hiddenHeading: "Hidden people",
  loading: "Loading...",
  loadFailed: "Could not load this. Try again soon.",
  none: "You haven't hidden anyone.",
  formerMember: "Former quillmoor",
  hiddenLine: "Hidden. You don't see them or their messages.",
  unhide: "Unhide",
  cancel: "Cancel",
  confirm: (name: string | null) => `Unhide ${name ?? "this person"}? You'll see them and their messages again.`,
  chatReview: "Allow chat review",
  chatReviewNote:
    "Optional, read-only human review of your chat to improve Rarederuza. Off by default. Turning it on asks for permission; turning it off stops future research access. Reports are still reviewed for safety.",
  analytics: "Share usage analytics",
} as const;

export const BUDDIES_TEXTS = {
  heading: "Buddies",
  onScreen: "Buddies on screen",
  style: "Style",
  showMe: "Show me in the widget",
  showMeHint: "You sit with the others, in your status colour. Click yourself to update your status.",
  quiet: "Quiet",
  pets: "Show other people’s pets",
  petsHint: "Pets rest by their desks in shared rooms.",
  legendHeading: "What the colours mean",
  yourRoom: "Your room",
} as const;

export const SOUND_TEXTS = {
  heading: "Sound",
  autoPlay: "Play room music when I enter a room",
  autoPlayHint: "A calm loop for the room you’re in. Only you hear it. Use ♪ on the room to play or pause.",
  volume: "Music volume",
} as const;
