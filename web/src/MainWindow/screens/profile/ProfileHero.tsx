// The user's character standing in their scene, with "Edit" on the
// character and "Change scene" below. The settings' profile panel shows it
// too.

import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { petSitting } from "../../../shared/looks/builtInArt";
import { PET_KINDS, type PetKind } from "../../../shared/pets";
import { pictureUrl } from "../../../shared/roomPictures";
import type { Look } from "../../../shared/snapshot";
import { Button } from "../../../ui/Button";
import { PET_TEXTS } from "../../onboarding/petChoices";
import { wideArtFile } from "../../stage/stageThemes";
import { PROFILE_TEXTS } from "./profileTexts";

export interface ProfileHeroProps {
  look: Look | null;
  avatarId: number;
  scene: string;
  pet: string | null;
  busy: boolean;
  onShowCharacter: () => void;
  onChangeScene: () => void;
}

const isPet = (pet: string | null): pet is PetKind => !!pet && (PET_KINDS as readonly string[]).includes(pet);

export function ProfileHero({ look, avatarId, scene, pet, busy, onShowCharacter, onChangeScene }: ProfileHeroProps) {
  const picture = pictureUrl(wideArtFile(scene));
  return (
    <div className="profile-hero">
      <div className="profile-hero-scene">
        {/* A new scene replaces the picture instead of showing the old one while it loads. */}
        {picture && <img key={picture} className="profile-hero-picture" src={picture} alt="" draggable={false} />}
        <button
          type="button"
          className="profile-hero-character ui-focus-ring"
          aria-label={PROFILE_TEXTS.editCharacter}
          disabled={busy}
          onClick={onShowCharacter}
        >
          <CharacterImage
            kind="sprite"
            look={look}
            avatarId={avatarId}
            pose="working"
            className="profile-hero-sprite"
          />
          <span className="profile-hero-edit" aria-hidden="true">
            {PROFILE_TEXTS.edit}
          </span>
        </button>
        {isPet(pet) && (
          <img className="profile-hero-pet" src={petSitting(pet)} alt={PET_TEXTS[pet].picture} draggable={false} />
        )}
      </div>
      <div className="profile-hero-actions">
        <Button size="sm" onClick={onChangeScene}>
          {PROFILE_TEXTS.changeScene}
        </Button>
      </div>
    </div>
  );
}
