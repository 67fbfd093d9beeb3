// Invite links and codes as people paste them: a room invite ("/i/"), a
// friend invite ("/d/"), a bare token, or a six-character code read off a
// screen. Codes leave out 0, 1, I and O so that nobody has to guess which
// one they are looking at.

import { settings } from "../../platform/settings";

export const TOKEN_PATTERN = /^[A-Za-z0-9_-]{43}$/;
export const CODE_ALPHABET = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
const CODE_PATTERN = new RegExp(`^[${CODE_ALPHABET}]{6}$`);

export function isToken(text: string): boolean {
  return TOKEN_PATTERN.test(text);
}

export function isCode(text: string): boolean {
  return CODE_PATTERN.test(text);
}

/** Upper-case, with white space and dashes taken out. */
export function normalInviteCode(text: string): string {
  return text.replace(/[\s-]/g, "").toUpperCase();
}

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/**
 * The maker's two web hosts that carry invite links: the legal site's host
 * and its "www." twin, so a link copied from either form is recognised.
 */
export function inviteHostsOf(siteUrl: string): string[] {
  let host: string;
  try {
    host = new URL(siteUrl).host.toLowerCase();
  } catch {
    return [];
  }
  if (!host) return [];
  const bare = host.startsWith("www.") ? host.slice(4) : host;
  return [bare, `www.${bare}`];
}

export const INVITE_HOSTS: readonly string[] = inviteHostsOf(settings.legalUrl);

function linkPattern(segment: "i" | "d", hosts: readonly string[]): RegExp {
  const web = hosts.length > 0 ? `|(?:https?:\\/\\/)?(?:${hosts.map(escapeRegExp).join("|")})\\/` : "";
  return new RegExp(`^(?:rarederuza:\\/\\/\\/?${web})${segment}\\/([A-Za-z0-9_-]{43})\\/?(?:[?#].*)?$`, "i");
}

function tokenOf(text: string, segment: "i" | "d", hosts: readonly string[]): string | null {
  const match = linkPattern(segment, hosts).exec(text.trim());
  return match?.[1] ?? null;
}

export function roomInviteToken(text: string, hosts: readonly string[] = INVITE_HOSTS): string | null {
  return tokenOf(text, "i", hosts);
}

export function friendInviteToken(text: string, hosts: readonly string[] = INVITE_HOSTS): string | null {
  return tokenOf(text, "d", hosts);
}

export type RoomInput = { token: string } | { code: string };

/** What a room-code field holds: a token (bare or in a room link) or a code. */
export function parseRoomInput(text: string, hosts: readonly string[] = INVITE_HOSTS): RoomInput | null {
  const trimmed = text.trim();
  if (isToken(trimmed)) return { token: trimmed };
  const token = roomInviteToken(trimmed, hosts);
  if (token) return { token };
  const code = normalInviteCode(trimmed);
  return isCode(code) ? { code } : null;
}

export type RoutedInvite =
  { kind: "friend"; token: string } | { kind: "room"; token: string } | { kind: "code"; value: string };

/** Where a pasted invite goes; bare tokens and codes are resolved later by the backend. */
export function routeInvite(text: string, hosts: readonly string[] = INVITE_HOSTS): RoutedInvite | null {
  const friend = friendInviteToken(text, hosts);
  if (friend) return { kind: "friend", token: friend };
  const room = roomInviteToken(text, hosts);
  if (room) return { kind: "room", token: room };
  const input = parseRoomInput(text, hosts);
  if (!input) return null;
  return { kind: "code", value: "token" in input ? input.token : input.code };
}
