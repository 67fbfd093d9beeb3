// The pet picker's rules: which base pets it offers and what "Done" must do.

import type { PetKind } from "../../../shared/pets";
import { offeredPets } from "../../onboarding/petChoices";

/** Cat, dog and hamster; the dragon too when it is unlocked or already the pet. */
export function pickerPets(unlocks: readonly string[], current: PetKind | null, dragonOn?: boolean): PetKind[] {
  const offered = offeredPets(unlocks, dragonOn);
  return current === "dragon" && !offered.includes("dragon") ? [...offered, "dragon"] : offered;
}

export interface PetChoice {
  kind: PetKind | null;
  /** The drawn pet selected, if any: it wins over the kind. */
  drawnId: string | null;
}

/** The drawn pet to switch to before handing the choice back, or undefined when the one in use stays. */
export function drawnSwitch(choice: PetChoice, drawnInUse: string | null): { id: string | null } | undefined {
  return choice.drawnId === drawnInUse ? undefined : { id: choice.drawnId };
}

/** Whether the name field shows: a base pet chosen and no drawn pet. */
export function namesPet(choice: PetChoice): choice is { kind: PetKind; drawnId: null } {
  return choice.kind !== null && choice.drawnId === null;
}
