// The settings page's rules: the notification kinds and how each is saved,
// the account's first line, who shows in the hidden-people list, and the
// chat-review switch.

import type { PushPrefs } from "../../../shared/inbox/inboxRows";
import type { NotifyPrefs } from "../../../shared/notify/notifyPrefs";
import type { RoomMember } from "../../../shared/seatModel";
import type { BackendFacade } from "../../backend/backendFacade";
import { isRelayAddress } from "../../engine/sessionRules";
import { savePushPref } from "../../notify/notifyDriver";
import { chatReviewPermission, type LegalStatus } from "../../signIn/legalStatus";
import { ACCOUNT_LINE_TEXTS } from "./settingsTexts";

export type NotifyKind = Exclude<keyof NotifyPrefs, "enabled">;

/** The kinds in the order the panel lists them, and the account's field each follows (none: this device only). */
export const NOTIFY_KINDS: ReadonlyArray<{ key: NotifyKind; label: string; account: keyof PushPrefs | null }> = [
  { key: "hand", label: "Someone is stuck", account: "stuck" },
  { key: "wins", label: "Someone celebrates", account: "celebrations" },
  { key: "sits", label: "Someone sits down", account: "headsUp" },
  { key: "chat", label: "Chat messages", account: "chat" },
  { key: "mentions", label: "When someone @mentions you", account: "mentions" },
  { key: "plans", label: "Plans in your rooms", account: "plans" },
  { key: "rarederuza", label: "Rarederuza sit down or post a time", account: "rarederuza" },
  { key: "joined", label: "Times you said you would join", account: "joined" },
  { key: "requests", label: "Join requests to rooms you started", account: null },
];

/** The account's kinds laid over the device's preferences; the device-only ones stay as they are. */
export function mergeAccountKinds(local: NotifyPrefs, account: PushPrefs): NotifyPrefs {
  const merged = { ...local };
  for (const kind of NOTIFY_KINDS) {
    if (kind.account) merged[kind.key] = account[kind.account] as boolean;
  }
  return merged;
}

/** Stores one kind on the account; a device-only kind sends nothing. */
export async function saveKind(
  inbox: Pick<BackendFacade, "setHeadsUp" | "setPushPref">,
  key: NotifyKind,
  on: boolean,
): Promise<void> {
  if (key === "requests") return;
  await savePushPref(inbox, key, on);
}

/** The account section's first line; `relayDomain` is the private relay's mail domain (empty: none known). */
export function accountLine(email: string | null, relayDomain: string): string {
  const address = email?.trim() ?? "";
  if (address === "") return ACCOUNT_LINE_TEXTS.signedIn;
  if (isRelayAddress(address, relayDomain)) return ACCOUNT_LINE_TEXTS.privateRelay;
  return ACCOUNT_LINE_TEXTS.signedInAs(address);
}

export interface HiddenPerson {
  userId: string;
  name: string | null;
  avatarId: number | null;
}

/** The room's members the user has hidden, by seat; the user never counts. */
export function hiddenPeople(members: readonly RoomMember[]): HiddenPerson[] {
  return members
    .filter((m) => !m.isMe && m.hiddenScope !== null)
    .sort((a, b) => a.seat - b.seat)
    .map((m) => ({ userId: m.userId, name: m.name?.trim() ? m.name : null, avatarId: m.avatarId }));
}

/**
 * The chat-review switch once the backend has answered: on only with consent
 * and no opt-out. Someone who never chose sees it off and may turn it on;
 * only a missing answer leaves it unknown (null).
 */
export function chatReviewSwitch(status: LegalStatus | null): boolean | null {
  if (status === null) return null;
  return chatReviewPermission(status) ?? false;
}
