// The links the program answers to: an e-mail confirmation coming back, a
// room to open, and the two kinds of invite. Anything else, including a
// web address that is not one of our invite links, is not a link at all.

import { friendInviteToken, INVITE_HOSTS, isToken, roomInviteToken } from "../invites/inviteLinks";
import type { PendingInvite } from "../invites/pendingInvite";

export type AuthResult = "confirmed" | "pending";

export type DeepLink =
  | { kind: "auth"; result: AuthResult | null }
  | { kind: "room"; roomId: string }
  | { kind: "friend"; token: string }
  | { kind: "invite"; token: string }
  /** Only from a stored pending invite: a code (or token) the backend resolves later. */
  | { kind: "code"; value: string };

// Our scheme with two or three slashes, or a web address; letters in any case.
const LINK_START = /^(?:rarederuza:\/\/|https?:\/\/)/i;
const AUTH = /^rarederuza:\/\/\/?auth(?:\/[^?#]*)?(?:\?([^#]*))?(?:#.*)?$/i;
const UUID = "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}";
const ROOM = new RegExp(`^rarederuza:\\/\\/\\/?room\\/(${UUID})\\/?(?:[?#].*)?$`, "i");

function authResult(query: string | undefined): AuthResult | null {
  const result = new URLSearchParams(query ?? "").get("result")?.toLowerCase();
  return result === "confirmed" || result === "pending" ? result : null;
}

/**
 * What a text links to, tried in the order auth, room, friend invite, room
 * invite. A bare invite token counts as a room invite; a host written without
 * "http://" or "https://" does not count as a link.
 */
export function recogniseLink(text: string, hosts: readonly string[] = INVITE_HOSTS): DeepLink | null {
  const trimmed = text.trim();
  if (isToken(trimmed)) return { kind: "invite", token: trimmed };
  if (!LINK_START.test(trimmed)) return null;
  const auth = AUTH.exec(trimmed);
  if (auth) return { kind: "auth", result: authResult(auth[1]) };
  const room = ROOM.exec(trimmed);
  if (room) return { kind: "room", roomId: room[1]!.toLowerCase() };
  const friend = friendInviteToken(trimmed, hosts);
  if (friend) return { kind: "friend", token: friend };
  const invite = roomInviteToken(trimmed, hosts);
  if (invite) return { kind: "invite", token: invite };
  return null;
}

/** The link a stored pending invite stands for. */
export function linkOfPendingInvite(invite: PendingInvite): DeepLink {
  switch (invite.kind) {
    case "friend":
      return { kind: "friend", token: invite.value };
    case "room":
      return { kind: "invite", token: invite.value };
    case "code":
      return { kind: "code", value: invite.value };
  }
}

/** Links are built only here, with their fields in one order, so their texts compare. */
export function sameLink(a: DeepLink, b: DeepLink): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}
