// The legal words of the app, in one place, exactly as the legal team wrote
// them. The settings page's privacy section reads its texts from here too.

import { settings } from "../../platform/settings";

export const LEGAL_VERSION = 2;
export const CHAT_REVIEW_START_DATE = "December 16, 2026";

/** The maker's site without trailing slashes, then the page. */
export function legalPage(base: string, page: "terms" | "privacy"): string {
  return `${base.replace(/\/+$/, "")}/${page}`;
}

export const TERMS_URL = legalPage(settings.legalUrl, "terms");
export const PRIVACY_URL = legalPage(settings.legalUrl, "privacy");

export const LEGAL_TEXTS = {
  generic: "Something went wrong. Try again.",
  consentTitle: "Before you come in",
  consentAgree: "Agree and continue",
  consentSaving: "Saving…",
  consentSignOut: "Sign out",
  consentLineStart: "I'm 18 or older and agree to the ",
  consentLineAnd: " and ",
  consentLineEnd: ", including zero tolerance for objectionable content and abusive users.",
  terms: "Terms",
  privacyPolicy: "Privacy Policy",
  noticeTitle: "We've updated our Privacy Policy and Terms",
  noticeBullets: [
    `Chat isn't end-to-end encrypted. Starting ${CHAT_REVIEW_START_DATE}, you can separately allow read-only human review of your chat to improve Rarederuza. It is off unless you choose to allow it.`,
    "Rooms can now be public: anyone using Rarederuza can find them and ask to join.",
    "You can change your chat-review choice in Settings → Privacy, or delete your account, at any time. Safety reports are reviewed separately.",
  ],
  noticeRead: "Read the changes",
  noticeReadName: "Read the changes to the Privacy Policy",
  noticeAgree: "Agree and continue",
  noticeSaving: "Saving…",
  choiceTitle: "Allow chat review to improve Rarederuza?",
  choicePurpose:
    "Authorized people at Ferrowyn may read your room messages, status messages and replies to understand feature requests and improve Rarederuza. This is read-only human review; it does not send your chat to AI.",
  choiceTiming: `Only messages you send after choosing Allow and on or after ${CHAT_REVIEW_START_DATE} are eligible. Your choice applies in all your rooms.`,
  choiceNote:
    "This is optional. You can keep using every feature if you choose Not now, and turn permission off at any time in Settings → Privacy. Reports and legal requests are handled separately.",
  choiceAllow: "Allow chat review",
  choiceDecline: "Not now",
  settingsTitle: "Privacy",
  settingsLabel: "Allow chat review",
  settingsNote:
    "Optional, read-only human review of your chat to improve Rarederuza. Off by default. Turning it on asks for permission; turning it off stops future research access. Reports are still reviewed for safety.",
} as const;
