// Which pets the pickers offer. The dragon is held back in this build unless
// the user has unlocked it.

export const PET_KINDS = ["cat", "dog", "hamster", "dragon"] as const;
export type PetKind = (typeof PET_KINDS)[number];

export const DRAGON_PET_ENABLED = false;

export function allowedPets<T extends string>(
  pets: readonly T[],
  unlocks: readonly string[] = [],
  dragonOn: boolean = DRAGON_PET_ENABLED,
): T[] {
  if (dragonOn || unlocks.includes("dragon")) return [...pets];
  return pets.filter((pet) => pet !== "dragon");
}
