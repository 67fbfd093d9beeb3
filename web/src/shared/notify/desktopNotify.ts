// The small desktop-notification helper the engine and the notification
// screens share: permission, showing one, hearing new inbox rows, and the
// target of the last one shown so that a click can be routed.

import { isNative } from "../bridge";
import { shell } from "../shell";
import type { InboxNotification } from "../inbox/inboxRows";

/** The page's own view of the permission, when the system has decided it. */
function decidedPermission(): boolean | null {
  try {
    const state = globalThis.Notification?.permission;
    if (state === "granted") return true;
    if (state === "denied") return false;
  } catch {
    // No page notifications: ask the facility.
  }
  return null;
}

export async function notificationPermitted(): Promise<boolean> {
  if (!isNative()) return false;
  const decided = decidedPermission();
  if (decided !== null) return decided;
  return shell.notificationPermitted();
}

export async function requestNotificationPermission(): Promise<boolean> {
  if (!isNative()) return false;
  if (await notificationPermitted()) return true;
  return shell.requestNotificationPermission();
}

/** Raises a system notification when permitted; true when it was handed over. */
export async function showNotification(title: string, body: string): Promise<boolean> {
  if (!(await notificationPermitted())) return false;
  if (!(await shell.notify(title, body))) {
    console.warn("notification failed");
    return false;
  }
  return true;
}

// ---- New inbox rows for the screens that follow them ---------------------------

type InboxListener = (notification: InboxNotification) => void;
const inboxListeners = new Set<InboxListener>();

export function onNewNotification(listener: InboxListener): () => void {
  inboxListeners.add(listener);
  return () => void inboxListeners.delete(listener);
}

export function announceNewNotification(notification: InboxNotification): void {
  for (const listener of [...inboxListeners]) {
    try {
      listener(notification);
    } catch (error) {
      console.warn("notification listener failed", error);
    }
  }
}

// Every new or changed inbox row, for counts that follow the live inbox
// without a channel of their own (the engine holds the one channel).
const changeListeners = new Set<() => void>();

export function onInboxChange(listener: () => void): () => void {
  changeListeners.add(listener);
  return () => void changeListeners.delete(listener);
}

export function announceInboxChange(): void {
  for (const listener of [...changeListeners]) {
    try {
      listener();
    } catch (error) {
      console.warn("inbox change listener failed", error);
    }
  }
}

// ---- Where the last notification shown leads -----------------------------------

export interface NotifyTarget {
  kind: string;
  roomId?: string | null;
  [key: string]: unknown;
}

let lastTarget: { target: NotifyTarget; at: number } | null = null;

export function rememberTarget(target: NotifyTarget, at: number): void {
  lastTarget = { target, at };
}

/** The last target if it is at most maxAgeMs old; taking it clears it. */
export function takeTarget(maxAgeMs: number, now: number): NotifyTarget | null {
  const kept = lastTarget;
  lastTarget = null;
  if (!kept || now - kept.at > maxAgeMs) return null;
  return kept.target;
}
