// The friend-invite analytics events and their properties, kept in one place
// so that the offering and answering screens report them alike.

import type { PersonInviteErrorCode } from "./personInviteError";

export type InviteEvent =
  | { event: "friend_invite_sheet_opened" }
  | { event: "friend_invite_created"; ranges: number; minutes: number; hasNote: boolean }
  | { event: "friend_invite_shared"; method: "copy_link" | "copy_image" | "copy_message" | "copy_code" }
  | { event: "friend_invite_revoked" }
  | { event: "friend_invite_claim_viewed"; source: "link" | "code" }
  | {
      event: "friend_invite_claimed";
      path: "existing" | "new";
      start: "none" | "picked_web" | "picked_app";
      roomStatus: string;
      alreadyRarederuza: boolean;
    }
  | { event: "friend_invite_claim_failed"; code: PersonInviteErrorCode | string };

const REASONS: ReadonlySet<string> = new Set([
  "invite_not_found",
  "invite_expired",
  "invite_used_up",
  "invite_off",
  "own_invite",
  "rate_limited",
  "network",
]);

export function eventProperties(e: InviteEvent): Record<string, string | number | boolean> | undefined {
  switch (e.event) {
    case "friend_invite_created":
      return {
        ranges: Math.min(14, Math.max(0, Math.floor(e.ranges))),
        minutes: Math.max(0, Math.floor(e.minutes)),
        has_note: e.hasNote,
      };
    case "friend_invite_shared":
      return { method: e.method };
    case "friend_invite_claim_viewed":
      return { source: e.source, signed_in: true };
    case "friend_invite_claimed":
      return { path: e.path, start: e.start, room_status: e.roomStatus, already_rarederuza: e.alreadyRarederuza };
    case "friend_invite_claim_failed":
      return { reason: REASONS.has(e.code) ? e.code : "unknown" };
    default:
      return undefined;
  }
}

export interface EventSink {
  capture?(event: string, properties?: Record<string, string | number | boolean>): void;
}

export function sendInviteEvent(sink: EventSink | undefined, e: InviteEvent): void {
  sink?.capture?.(e.event, eventProperties(e));
}
