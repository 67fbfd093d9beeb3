// The add-room dialog's rules: where it starts, what the code field holds,
// what the invite step says about the new room, and who sits at the desks
// of its invite card.

import { deskHolders, type RoomMember } from "../../../shared/seatModel";
import { parseRoomInput } from "../../invites/inviteLinks";
import { listingName } from "../../invites/roomListing";
import { cleanRoomName } from "../../onboarding/roomChoices";
import { STEP_TEXTS } from "../../onboarding/stepTexts";
import type { AddRoomMode } from "../../frame/frameState";
import { ADD_ROOM_TEXTS as T } from "./addRoomTexts";

export type AddRoomStep = "choose" | "new" | "invite";

export const CODE_MAX = 160;
export const NAME_MAX = 60;
export const INVITE_CARD_DESKS = 10;

export function firstStep(mode: AddRoomMode): AddRoomStep {
  return mode === "new" ? "new" : "choose";
}

export const STEP_TITLES: Readonly<Record<AddRoomStep, string>> = {
  choose: T.chooseTitle,
  new: T.newTitle,
  invite: T.inviteTitle,
};

/** What join_crew is handed: the code or the invite token the text holds; null when it holds neither. */
export function joinToken(text: string): string | null {
  const input = parseRoomInput(text);
  if (!input) return null;
  return "token" in input ? input.token : input.code;
}

export interface CreatedRoom {
  id: string;
  name: string;
  /** Public, and the listing went through. */
  listed: boolean;
  listFailed: boolean;
}

export function inviteLead(room: Pick<CreatedRoom, "listed">): string {
  return room.listed ? T.listed : T.unlisted;
}

export interface CardPeople {
  inviterName: string | null;
  inviterAvatar: number | null;
  here: number;
  people: (number | null)[];
}

/** The people at desks now, the user first and then by seat; without any, just the user. */
export function cardPeopleOf(
  me: { name: string | null; avatarId: number | null } | null,
  members: readonly RoomMember[] | null,
  now: number,
): CardPeople {
  const inviter = { inviterName: me?.name ?? null, inviterAvatar: me?.avatarId ?? null };
  const present = deskHolders(members ?? [], now).sort((a, b) => Number(b.isMe) - Number(a.isMe) || a.seat - b.seat);
  if (present.length === 0) return { ...inviter, here: 1, people: [inviter.inviterAvatar] };
  return { ...inviter, here: present.length, people: present.map((m) => m.avatarId) };
}

/** A failure's own words, or the dialog's. */
export function submitFailure(error: unknown): string {
  const message = error instanceof Error ? error.message.trim() : "";
  return message || T.failed;
}

/**
 * The name a new room is made with: cleaned as the onboarding's room step
 * cleans it, "My room" when nothing is left. One the backend would refuse
 * for its length says so here, rather than coming back as a refusal of the
 * words themselves.
 */
export function newRoomName(text: string): { name: string } | { problem: string } {
  const cleaned = cleanRoomName(text);
  if (cleaned.ok) return { name: cleaned.name };
  return cleaned.reason === "too_long" ? { problem: STEP_TEXTS.room.nameErrors.too_long } : { name: listingName("") };
}
