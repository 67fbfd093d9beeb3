// Which frame or picture draws a pet: the built-in pets' frames by pose with
// their fallbacks, the dragon's flight frames, and a person's drawn pet.

import { petFile, type DrawnPet } from "../../shared/looks/characterArt";
import type { PetKind } from "../../shared/pets";
import { PET_FRAMES } from "./petFrameTable";

export interface PetFrame {
  /** The canvas size of the kind's pictures. */
  w: number;
  h: number;
  /** The visible pixels; right and bottom are exclusive. */
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export type PetMotion = "turn" | "travel" | (string & {});

/** Poses a drawn pet comes in; any other pose asks for its sit picture. */
export const DRAWN_PET_POSES = ["sit", "sleep", "stretch", "walk1", "walk2", "walk3", "walk4"] as const;

const hasPose = (kind: PetKind, pose: string) => Object.hasOwn(PET_FRAMES[kind].frames, pose);

export function petFrame(kind: PetKind, pose: string): PetFrame | null {
  if (!hasPose(kind, pose)) return null;
  const [w, h] = PET_FRAMES[kind].canvas;
  const [left, top, right, bottom] = PET_FRAMES[kind].frames[pose]!;
  return { w, h, left, top, right, bottom };
}

/** The dragon is drawn a little larger than the pets that walk. */
export function petScale(kind: PetKind): number {
  return kind === "dragon" ? 1.25 : 1;
}

/** The pose of a flying pet: turning sits, travelling beats through the flight frames. */
export function flightPose(kind: PetKind, motion: PetMotion, index: number): string {
  if (motion === "turn") return "sit";
  const frame = Number.isFinite(index) ? Math.floor(index) : 0;
  const beat = (((frame % 4) + 4) % 4) + 1;
  const candidates = motion === "travel" ? [`fly${beat}`, "fly1", "hover"] : ["hover", "fly1"];
  return candidates.find((pose) => hasPose(kind, pose)) ?? "sit";
}

export function petSpriteUrl(kind: PetKind, pose: string): string {
  return `/pets/${kind}-${hasPose(kind, pose) ? pose : "sit"}.png`;
}

/**
 * A person's pet picture: their drawn pet when they have one (its sit
 * picture for a pose it does not come in, or when the pose's own is
 * missing), else the built-in pet.
 */
export function petPictureFor(
  userPet: DrawnPet | null | undefined,
  kind: PetKind,
  pose: string,
  base?: string | null,
): string {
  if (userPet) {
    const drawnPose = (DRAWN_PET_POSES as readonly string[]).includes(pose) ? pose : "sit";
    const file = (name: string) => (base === undefined ? petFile(userPet, name) : petFile(userPet, name, base));
    const picture = file(drawnPose) ?? file("sit");
    if (picture) return picture;
  }
  return petSpriteUrl(kind, pose);
}

/** A drawn pet is drawn on the cat's canvas, so it stands and lines up by the cat's frames. */
export function petGeometryKind(userPet: DrawnPet | null | undefined, kind: PetKind): PetKind {
  return userPet ? "cat" : kind;
}

/** The kept pets with exactly the given one in use; entries already right stay the same objects. */
export function markInUse<T extends { id: string; inUse: boolean }>(pets: readonly T[], id: string | null): T[] {
  return pets.map((pet) => (pet.inUse === (pet.id === id) ? pet : { ...pet, inUse: pet.id === id }));
}
