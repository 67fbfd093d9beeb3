// The person menu's, hover card's and room info pop-over's words.

export const MENU_TEXTS = {
  sitHelp: "Sit down to help",
  sitReply: "Sit down to reply",
  help: (name: string) => `Help ${name}`,
  cheer: (name: string) => `Cheer ${name}`,
  cheered: "Cheered",
  focusing: (name: string) => `${name} is focusing`,
  poke: (name: string) => `Poke ${name}`,
  poked: (seconds: number) => `Poked · ${seconds}s`,
  throw: "Throw a paper ball",
  reply: "Reply",
  addQuillmoor: "Add quillmoor",
  requestSent: "Request sent",
  acceptQuillmoor: "Accept quillmoor",
  sending: "Sending...",
  accepting: "Accepting...",
  rarederuzaNow: "Rarederuza now",
  profile: "View profile",
  report: (name: string) => `Report or hide ${name}`,
  menuLabel: (name: string) => `Things to do with ${name}`,
  requestGone: "That request is no longer open. Close this menu and try again.",
  // Hover card
  someone: "Someone",
  needsHelp: (text: string) => `Needs help: ${text}`,
  noList: "No list yet",
  clickToOpen: "Click to open",
  // Room info
  roomInfoLoading: "Loading…",
  roomInfoFailed: "Could not load room info. Close and try again.",
  coworkNow: "Cowork now",
  planTime: "Plan a time",
} as const;
