// Small decisions the onboarding flow takes around its steps.

import type { EpochMs, IsoTime } from "../../shared/snapshot";

/**
 * How far from now an account's creation time may lie for the sign-in to
 * count as its sign-up. An old account signing in on a new device is no
 * sign-up; the minute ahead allows for the server's clock running fast.
 */
export const SIGN_UP_WINDOW = { beforeMs: 120_000, afterMs: 60_000 } as const;

/** Whether an account created at `createdAt` was made just now (both edges included). */
export function isFreshSignUp(createdAt: IsoTime | null | undefined, now: EpochMs): boolean {
  if (!createdAt) return false;
  const created = Date.parse(createdAt);
  if (Number.isNaN(created)) return false;
  return created >= now - SIGN_UP_WINDOW.beforeMs && created <= now + SIGN_UP_WINDOW.afterMs;
}

export interface NotifyChoice {
  /** The desktop notifications' master switch. */
  notificationsOn: boolean;
  /** Heads-ups when someone sits down, asked of the backend. */
  headsUp: boolean;
}

/**
 * What the notify step turns on: the desktop switch only when the system lets
 * notifications through, heads-ups in any case.
 */
export function notifyChoice(systemGranted: boolean): NotifyChoice {
  return { notificationsOn: systemGranted, headsUp: true };
}
