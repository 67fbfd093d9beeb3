// Small decisions the onboarding flow takes around its steps.

import { avatarIdFor, parseLook } from "../../shared/looks/classicLook";
import type { RoomTheme } from "../../shared/roomPictures";
import type { EpochMs, IsoTime, OnboardingDraft } from "../../shared/snapshot";
import { cutText, ONBOARDING_LIMITS, textLength } from "./draft";
import { cleanRoomName, defaultRoomName, isInviteCode, normalInviteCode, ROOM_SCENES } from "./roomChoices";
import { STEP_TEXTS } from "./stepTexts";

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

// ---- What the flow checks before it asks the backend anything -------------------

export const FLOW_TEXTS = {
  signInToSave: "Sign in to save your desk.",
  pickScene: "Pick a scene first.",
  noteTooLong: "That note is too long. Keep it to 120 characters or fewer.",
  writeWorkingOn: "Write what you are working on first.",
  workingOnTooLong: "Keep it to 80 characters or fewer.",
  /** The console warning when the account refused the look; the flow goes on without it. */
  lookNotSaved: "set_look failed; the look is kept on this device",
} as const;

/** The note that goes with asking to join a listed room. */
export const JOIN_NOTE_LIMIT = 120;

export type Checked<T> = { ok: true; value: T } | { ok: false; error: string };

const refused = (error: string): { ok: false; error: string } => ({ ok: false, error });

/** An invite code as typed, made one the backend knows the shape of. */
export function checkInviteCode(code: string): Checked<string> {
  const value = normalInviteCode(code);
  return isInviteCode(value) ? { ok: true, value } : refused(STEP_TEXTS.room.codeMismatch);
}

/**
 * A new room: a known scene and a clean name. An empty name field names the
 * room after the user; a name that cleans to nothing is refused.
 */
export function checkNewRoom(
  name: string | null | undefined,
  theme: string,
  draftName: string | null,
): Checked<{ name: string; theme: RoomTheme }> {
  const scene = ROOM_SCENES.find((entry) => entry.id === theme);
  if (!scene) return refused(FLOW_TEXTS.pickScene);
  const given = typeof name === "string" && name.trim() !== "" ? name : null;
  const cleaned = cleanRoomName(given ?? defaultRoomName(draftName));
  if (!cleaned.ok) return refused(STEP_TEXTS.room.nameErrors[cleaned.reason]);
  return { ok: true, value: { name: cleaned.name, theme: scene.id } };
}

/** The note to a room's starter, trimmed; none when empty. */
export function checkJoinNote(note: string | null | undefined): Checked<string | null> {
  const value = (note ?? "").trim();
  if (textLength(value) > JOIN_NOTE_LIMIT) return refused(FLOW_TEXTS.noteTooLong);
  return { ok: true, value: value === "" ? null : value };
}

/** The first check-in's line, trimmed. */
export function checkWorkingOn(text: string): Checked<string> {
  const value = text.trim();
  if (value === "") return refused(FLOW_TEXTS.writeWorkingOn);
  if (textLength(value) > ONBOARDING_LIMITS.checkIn) return refused(FLOW_TEXTS.workingOnTooLong);
  return { ok: true, value };
}

// ---- What the profile is saved with ----------------------------------------------

export interface SavedProfile {
  name: string;
  profession: string;
  workLine?: string;
  askMeAbout?: string;
  avatarId?: number;
  pet?: string;
  petName?: string;
  timeZone: string;
}

/**
 * The profile fields a finished draft is saved with. Optional texts go only
 * when they hold something; the avatar follows the look when there is one,
 * so people who cannot draw the look still see someone like it.
 */
export function savedProfile(draft: OnboardingDraft, timeZone: string): SavedProfile {
  const fields: SavedProfile = {
    name: (draft.name ?? "").trim(),
    profession: (draft.profession ?? "").trim(),
    timeZone,
  };
  const workLine = cutText(draft.workLine, ONBOARDING_LIMITS.workLine);
  if (workLine) fields.workLine = workLine;
  const askMeAbout = cutText(draft.askMeAbout, ONBOARDING_LIMITS.askMeAbout);
  if (askMeAbout) fields.askMeAbout = askMeAbout;
  const look = parseLook(draft.look);
  const avatarId = look ? avatarIdFor(look) : draft.avatarId;
  if (avatarId !== null) fields.avatarId = avatarId;
  if (draft.pet) fields.pet = draft.pet;
  const petName = (draft.petName ?? "").trim();
  if (petName) fields.petName = petName;
  return fields;
}

/** The "other" struggle's words as saved: trimmed, none when empty. */
export function struggleOtherText(draft: OnboardingDraft): string | null {
  const text = (draft.struggleOther ?? "").trim();
  return text === "" ? null : text;
}
