// What the scene draws of pets: the placements beside the desks (placed
// again only when what they stand by changes), those just gone, each pet's
// name tag and picture, and the floor the user's own pet walks on.

import { useMemo } from "react";
import { customPet } from "../../../shared/looks/customLooks";
import type { Buddy } from "../../../shared/snapshot";
import type { Floor } from "../../decor/scene";
import type { Box } from "../../stage/deskLayout";
import { petPictureFor } from "../../stage/petFrames";
import { useHideOtherPets, type HideOtherPetsStore } from "../../stage/hideOtherPets";
import { ownPetLayout, type OwnPetLayout } from "./ownPet";
import { isPetKind, placePets, petTagBox, petTagText, shownPets, type PetPlacement } from "./roomPets";
import { useLeavingPets } from "./ScenePets";
import type { SeatedPerson } from "./scenePeople";

export interface ScenePets {
  drawn: { placement: PetPlacement; leaving: boolean }[];
  /** The user's own pet's floor, when it can walk; it is then not drawn among the resting ones. */
  own: { layout: OwnPetLayout; placement: PetPlacement; owner: SeatedPerson } | null;
  tagOf: (userId: string, rect: Box) => { text: string; box: Box } | null;
  pictureOf: (userId: string, pose: string) => string;
}

export function useScenePets(input: {
  people: readonly SeatedPerson[];
  marker: Box | null;
  size: { width: number; height: number };
  floor: Floor | null;
  personTags: readonly Box[];
  reducedMotion: boolean;
  later: (run: () => void, ms: number) => void;
  store?: HideOtherPetsStore;
}): ScenePets {
  const { people, marker, size, floor } = input;
  const hideOthers = useHideOtherPets(input.store);
  const shown = shownPets(
    people.map((p) => ({ ...p, drawnPet: customPet(p.buddy.userId) !== null })),
    hideOthers,
  );
  const key = JSON.stringify([
    size,
    marker,
    people.map((p) => p.slot),
    shown.map((p) => [p.buddy.userId, p.buddy.pet, p.buddy.status, p.buddy.visitJoinedAt, p.drawnPet]),
  ]);
  const placements = useMemo(
    () => placePets(shown, { ...size, desks: people.map((p) => p.slot), marker }),
    // `key` stands for every input of the placement.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [key],
  );
  const drawn = useLeavingPets(placements, input.reducedMotion, input.later);

  const owner = people.find((p) => p.buddy.isMe) ?? null;
  const mine = owner ? (placements.find((p) => p.userId === owner.buddy.userId) ?? null) : null;
  const floorKey = JSON.stringify([key, placements, floor?.wallY, floor?.frontY]);
  const layout = useMemo(
    () =>
      mine && floor && owner
        ? ownPetLayout({
            placement: mine,
            floor,
            stage: size,
            mine: owner.slot,
            others: people.filter((p) => p !== owner).map((p) => p.slot),
            otherPets: placements.filter((p) => p !== mine).map((p) => p.rect),
          })
        : null,
    // `floorKey` stands for the floor, the desks and the pets.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [floorKey],
  );

  const buddyOf = (userId: string): Buddy | undefined => people.find((p) => p.buddy.userId === userId)?.buddy;
  return {
    drawn: drawn.filter((d) => d.leaving || !layout || d.placement.userId !== owner?.buddy.userId),
    own: layout && mine && owner ? { layout, placement: mine, owner } : null,
    tagOf: (userId, rect) => {
      const buddy = buddyOf(userId);
      if (!buddy || !isPetKind(buddy.pet)) return null;
      const text = petTagText(buddy.petName, buddy.pet);
      const box = petTagBox(text, rect, size.height, input.personTags);
      return box ? { text, box } : null;
    },
    pictureOf: (userId, pose) => {
      const kind = buddyOf(userId)?.pet ?? placements.find((p) => p.userId === userId)?.pet;
      return petPictureFor(customPet(userId), isPetKind(kind) ? kind : "cat", pose);
    },
  };
}
