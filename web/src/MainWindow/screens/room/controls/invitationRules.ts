// The invitations card's row texts and the words of a failed answer.

import { BackendError } from "../../../../shared/backendErrors";
import type { RoomInvite } from "../../../backend/peopleRecords";
import { CONTROLS_TEXTS } from "./controlsTexts";

export interface InvitationRowTexts {
  room: string;
  by: string;
  title: string;
}

export function invitationRowTexts(invite: RoomInvite): InvitationRowTexts {
  const inviter = invite.inviterName ?? CONTROLS_TEXTS.unknownInviter;
  const details =
    invite.hereCount > 0 ? CONTROLS_TEXTS.hereNow(invite.hereCount) : CONTROLS_TEXTS.people(invite.memberCount);
  return {
    room: invite.roomName,
    by: CONTROLS_TEXTS.invitedYou(inviter),
    title: CONTROLS_TEXTS.inviteTitle(inviter, invite.roomName, details),
  };
}

export function invitationErrorText(error: unknown): string {
  if (error instanceof BackendError) {
    if (error.code === "invite_expired" || error.code === "not_found") return CONTROLS_TEXTS.inviteNotOpen;
    if (error.code === "rate_limited") return CONTROLS_TEXTS.inviteRateLimited;
    if (error.code === "crew_limit") return CONTROLS_TEXTS.inviteRoomLimit;
  }
  const message = error instanceof Error ? error.message.trim() : "";
  return message || CONTROLS_TEXTS.somethingWrong;
}
