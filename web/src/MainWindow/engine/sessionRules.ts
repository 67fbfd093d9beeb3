// Small rules of the session: when to retry a failed account check, which
// device zones are worth saving, and what counts as an e-mail address.

import { settings } from "../../platform/settings";

export const VERIFY_RETRY_MS = [5_000, 15_000, 30_000, 60_000] as const;

/** The wait before automatic retry number `attempt` (0 for the first). */
export function verifyRetryDelay(attempt: number): number {
  return VERIFY_RETRY_MS[Math.min(attempt, VERIFY_RETRY_MS.length - 1)]!;
}

const PLACEHOLDER_ZONES = new Set(
  [
    "UTC",
    "Etc/UTC",
    "Etc/UCT",
    "UCT",
    "Etc/Universal",
    "Universal",
    "Etc/Zulu",
    "Zulu",
    "GMT",
    "Etc/GMT",
    "Etc/Greenwich",
    "Greenwich",
    "Z",
  ].map((zone) => zone.toLowerCase()),
);

/**
 * A zone a person really lives in. Devices that report only UTC usually
 * could not tell, and saving that would overwrite a zone the user chose.
 */
export function isRealTimeZone(zone: string | null | undefined): zone is string {
  if (!zone || PLACEHOLDER_ZONES.has(zone.toLowerCase())) return false;
  try {
    new Intl.DateTimeFormat("en-US", { timeZone: zone });
    return true;
  } catch {
    return false;
  }
}

export const BAD_EMAIL_TEXT = "That email doesn't look right.";
const EMAIL_SHAPE = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** The address as it is sent, or null when it does not look like one. */
export function normalEmail(text: string): string | null {
  const email = text.trim().toLowerCase();
  return EMAIL_SHAPE.test(email) ? email : null;
}

export const APPLE_RELAY_DOMAIN = settings.privateRelayDomain;

export function isRelayAddress(email: string, relayDomain: string): boolean {
  return relayDomain !== "" && email.toLowerCase().endsWith(`@${relayDomain.toLowerCase()}`);
}

/** A build switch is off only when it says "false". */
export function featureOn(value: string | undefined | null): boolean {
  return (value ?? "").trim().toLowerCase() !== "false";
}
