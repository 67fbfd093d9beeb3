// The account block's and the deletion dialog's words, and the version line.

import type { PlatformTag } from "../../../shared/bridge";

const PLATFORM_NAMES: Readonly<Record<string, string>> = {
  "desktop-mac": "Rarederuza for Mac",
  "desktop-windows": "Rarederuza for Windows",
  "desktop-linux": "Rarederuza for Linux",
};

export function platformName(tag: PlatformTag | string): string {
  return PLATFORM_NAMES[tag] ?? "Rarederuza";
}

export function versionLine(tag: PlatformTag | string, appVersion: string): string {
  return `${platformName(tag)} · Beta · version ${appVersion}`;
}

export const ACCOUNT_TEXTS = {
  heading: "Account",
  sendFeedback: "Send feedback",
  contactSupport: "Contact support",
  supportAddress: (address: string) => `Write to ${address}`,
  privacy: "Privacy Policy",
  terms: "Terms",
  signOut: "Sign out",
  signOutTip: "Signing out ends this computer's session. Your rooms stay as they are.",
  deleteAccount: "Delete my account",
} as const;

export const DELETE_TEXTS = {
  title: "Delete your account?",
  what: "Deletes your profile, sign-in, messages and status lines. Safety reports may be kept.",
  leaveRoom: (room: string) => `You'll leave ${room}. This can't be undone.`,
  final: "This can't be undone.",
  cancel: "Cancel",
  delete: "Delete",
  deleting: "Deleting…",
  failed: "Could not delete your account. Try again.",
} as const;
