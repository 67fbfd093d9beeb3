// Texts of the invite card, the room invite dialog and the chooser.

export const CARD_TEXTS = {
  wordmark: "RAREDERUZA",
  freeToDownload: "Free to download",
  yourDesk: "Your desk",
  joinCode: (code: string) => `Join code ${[...code].join(" ")}. Copy`,
  code: (code: string) => `Code ${code}`,
  notMade: "••••••",
} as const;

export const COPY_ROW_TEXTS = {
  codeCopied: "Code copied",
  tapCode: "Tap the code to copy it",
  copyLink: "Copy link",
  copyLinkTip: "Copy the link to this room",
  copyImage: "Copy image",
  copyImageTip: "Copy the card as a picture",
  copyMessage: "Copy message",
  copyMessageTip: "Copy the invite message",
  linkCopied: "Link copied",
  imageCopied: "Image copied",
  messageCopied: "Message copied",
  linkFailed: "Could not copy the link. Try again.",
  imageFailed: "Could not copy the image. Use Copy link.",
  messageFailed: "Could not copy the message. Try again.",
  codeFailed: "Could not copy the code. Try again.",
} as const;

export const ROOM_INVITE_TEXTS = {
  title: (room: string) => `Invite to ${room}`,
  close: "Close",
  making: "Making your invite...",
  failed: "Could not make the invite. Try again.",
  tryAgain: "Try again",
  done: "Done",
} as const;

/** The message a room invite is shared as. */
export function roomInviteMessage(roomName: string, url: string, code: string | null): string {
  const first = `I invited you to ${roomName} on Rarederuza: ${url}`;
  return code ? `${first}\n\nOr open Rarederuza and enter code ${code}` : first;
}

export const CHOOSER_TEXTS = {
  label: "Invite",
  close: "Close",
  coworkNow: "Cowork now",
  coworkLine: (room: string, open: number) =>
    `They join ${room} right away. ${open === 1 ? "1 desk open." : `${Math.max(0, open)} desks open.`}`,
  planTime: "Plan a time",
  planLine: "Offer free times. They pick one, and you become rarederuza.",
} as const;
