// The pets a new user may pick and the words around each.

import { allowedPets, PET_KINDS, type PetKind } from "../../shared/pets";

export interface PetTexts {
  name: string;
  line: string;
  /** The picture's description for screen readers. */
  picture: string;
  nameLabel: string;
  /** The placeholder of the name field. */
  suggestedName: string;
}

export const PET_TEXTS: { readonly [K in PetKind]: PetTexts } = {
  cat: {
    name: "Cat",
    line: "\u201cI will sit on your keyboard.\u201d",
    picture: "An orange tabby cat sitting on your desk",
    nameLabel: "Name your cat",
    suggestedName: "Miso",
  },
  dog: {
    name: "Dog",
    line: "\u201cWalk break at 3?\u201d",
    picture: "A puppy sitting on your desk",
    nameLabel: "Name your dog",
    suggestedName: "Biscuit",
  },
  hamster: {
    name: "Hamster",
    line: "\u201cTiny steps count.\u201d",
    picture: "A hamster sitting on your desk",
    nameLabel: "Name your hamster",
    suggestedName: "Nugget",
  },
  dragon: {
    name: "Dragon",
    line: "\u201cI'll keep your coffee warm.\u201d",
    picture: "A small dragon sitting on your desk",
    nameLabel: "Name your dragon",
    suggestedName: "Ember",
  },
};

/** Cat, dog and hamster; the dragon only for those who unlocked it (or in a build that offers it to all). */
export function offeredPets(unlocks: readonly string[] = [], dragonOn?: boolean): PetKind[] {
  return allowedPets(PET_KINDS, unlocks, dragonOn);
}

export function isPetKind(value: unknown): value is PetKind {
  return (PET_KINDS as readonly unknown[]).includes(value);
}
