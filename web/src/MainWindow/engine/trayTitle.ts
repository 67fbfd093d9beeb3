// The menu-bar title: how many people are here and stuck, unread counts, and
// the user's running focus session.

import { focusRuns } from "../../shared/buildSnapshot";
import type { AppSnapshot } from "../../shared/snapshot";

export type TrayTitleInput = Pick<AppSnapshot, "auth" | "room" | "buddies" | "hereCount" | "mentionUnread" | "myFocus">;

/** Remaining time as minutes and two-digit seconds, seconds rounded up. */
export function focusClock(untilMs: number, now: number): string {
  const seconds = Math.max(0, Math.ceil((untilMs - now) / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

export function trayTitle(input: TrayTitleInput, unreadNotifications: number | null, now: number): string {
  const unread = Math.max(unreadNotifications ?? 0, input.mentionUnread);
  if (input.auth !== "signed_in") return "";
  if (!input.room) return unread > 0 ? String(unread) : "";
  const stuck = input.buddies.filter((buddy) => buddy.status === "needs_hand").length;
  let title = stuck > 0 ? `✋ ${stuck} stuck · ${input.hereCount} here` : `${input.hereCount} here`;
  if (unread > 0) title += ` · ${unread}`;
  const focus = input.myFocus;
  if (focusRuns(focus, now)) {
    title += focus.until === null ? " · Focusing" : ` · ${focusClock(Date.parse(focus.until), now)}`;
  }
  return title;
}
