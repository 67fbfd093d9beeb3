// The room step's choices: the scenes a new room may take, the room's name
// as it will be saved, and the invite code as typed.

import type { RoomTheme } from "../../shared/roomPictures";
import { ONBOARDING_LIMITS, textLength } from "./draft";

export { isCode as isInviteCode, normalInviteCode } from "../invites/inviteLinks";

/** The scenes in the order the picker shows them. */
export const ROOM_SCENES: readonly { id: RoomTheme; name: string }[] = [
  { id: "greenhouse", name: "Greenhouse" },
  { id: "neon_city", name: "Neon city" },
  { id: "tatami", name: "Tatami" },
  { id: "snowy_cabin", name: "Snowy cabin" },
  { id: "seaside_hut", name: "Seaside hut" },
  { id: "space_deck", name: "Space deck" },
  { id: "sky_cafe", name: "Sky café" },
  { id: "spell_hall", name: "Spellcraft hall" },
  { id: "fleet_deck", name: "Flagship deck" },
  { id: "nyc_highrise", name: "NYC high-rise" },
];

export const DEFAULT_SCENE: RoomTheme = "greenhouse";

/** A known scene, else the greenhouse. */
export function sceneOf(id: unknown): RoomTheme {
  return ROOM_SCENES.find((scene) => scene.id === id)?.id ?? DEFAULT_SCENE;
}

export function sceneName(id: unknown): string {
  const scene = sceneOf(id);
  return ROOM_SCENES.find((entry) => entry.id === scene)!.name;
}

// Characters that draw nothing or turn text around: a room name made of them
// would look empty, or make the names beside it read backwards. U+0000 goes
// too, because it cannot be stored.
const INVISIBLE =
  // eslint-disable-next-line no-control-regex -- control characters are exactly what this removes
  /[\u0000-\u0008\u000B\u000C\u000E-\u001F\u007F-\u009F\u00AD\u061C\u180E\u200B-\u200F\u202A-\u202E\u2060-\u2064\u2066-\u206F\uFEFF]/g;

export type RoomNameResult = { ok: true; name: string } | { ok: false; reason: "empty" | "too_long" };

export function cleanRoomName(text: string): RoomNameResult {
  const name = text.replace(INVISIBLE, "").replace(/\s+/g, " ").trim();
  if (name === "") return { ok: false, reason: "empty" };
  if (textLength(name) > ONBOARDING_LIMITS.roomName) return { ok: false, reason: "too_long" };
  return { ok: true, name };
}

/** What the name field of a new room starts with. */
export function defaultRoomName(name: string | null | undefined): string {
  const given = name?.trim();
  return given ? `${given}'s room` : "";
}
