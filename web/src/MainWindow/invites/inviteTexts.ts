// Words around an invite: the card, the message a sender pastes into a chat,
// and the rows of the sender's own list.

import { weekdayClockIn } from "../../shared/time/timeZone";
import type { MyInvite } from "./inviteRecords";

/** The first word of a trimmed name, or none. */
export function firstName(name: string | null | undefined): string | null {
  const word = (name ?? "").trim().split(/\s+/)[0];
  return word ? word : null;
}

export function inviteCardTitle(senderFirstName: string | null): string {
  return senderFirstName ? `${senderFirstName} wants to cowork with you` : "Come cowork with me";
}

export function inviteCardSubtitle(hasRanges: boolean): string | null {
  return hasRanges ? "Pick a time that works" : null;
}

export function shareMessage(input: {
  name: string | null;
  note: string | null;
  hasRanges: boolean;
  url: string;
  code: string | null;
}): string {
  const lines = [
    input.name ? `${input.name} wants to cowork with you on Rarederuza.` : "Come cowork with me on Rarederuza.",
  ];
  const note = input.note?.trim();
  if (note) lines.push(`\u201c${note}\u201d`);
  lines.push("");
  lines.push(input.hasRanges ? "Pick a time that works:" : "Say yes and join me:");
  lines.push(input.code ? `${input.url} #${input.code}` : input.url);
  return lines.join("\n");
}

/** "host/d/..." for a friend link, short enough for a placeholder or a chip. */
export function shortLinkText(url: string): string {
  const host = url.replace(/^[a-z][a-z0-9+.-]*:\/\//i, "").split("/")[0] ?? "";
  return `${host}/d/...`;
}

export interface SentInviteRow {
  title: string;
  detail: string;
  revokable: boolean;
}

export function sentInviteRow(invite: MyInvite, zone: string): SentInviteRow {
  const at = (iso: string | null) => (iso ? weekdayClockIn(iso, zone) : null);
  const noteTitle = invite.note?.trim() ? `\u201c${invite.note.trim()}\u201d` : "Link";
  switch (invite.state) {
    case "picked": {
      const when = at(invite.pickedStart);
      return {
        title: invite.pickedName || "Someone",
        detail: when ? `picked ${when}` : "picked a time",
        revokable: true,
      };
    }
    case "claimed": {
      const when = at(invite.claimedStart ?? invite.pickedStart);
      return {
        title: invite.claimedName || "A friend",
        detail: when ? `accepted · ${when}` : "accepted",
        revokable: false,
      };
    }
    case "expired":
      return { title: noteTitle, detail: "expired", revokable: false };
    case "revoked":
      return { title: noteTitle, detail: "revoked", revokable: false };
    default:
      return { title: noteTitle, detail: "waiting for a reply", revokable: true };
  }
}
