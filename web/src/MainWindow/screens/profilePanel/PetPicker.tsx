// "Pick your pet": the base pets, the user's drawn pets with the pet maker's
// tile, and "No pet"; a name for a base pet. "Done" switches the drawn pet
// first when that choice changed, then hands the choice to the form.

import { useEffect, useRef, useState } from "react";
import { petSitting } from "../../../shared/looks/builtInArt";
import { petFile } from "../../../shared/looks/characterArt";
import type { PetKind } from "../../../shared/pets";
import { Button } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import { TextField } from "../../../ui/Field";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import type { DrawnPetEntry } from "../../makers/madeThings";
import { useServices } from "../../root/services";
import { MAKE_LABELS } from "../characters/charactersTexts";
import { PickerSection, TileArt, type PickerTile } from "../characters/PickerSection";
import { PROFILE_LIMITS } from "./profileForm";
import { PICKER_TEXTS as T, petName, petPlaceholder } from "./profilePanelTexts";
import { drawnSwitch, namesPet, pickerPets, type PetChoice } from "./petPickerView";

export interface PickedPet {
  pet: PetKind | null;
  petName: string;
  /** The drawn pet now in use, if any. */
  drawn: { id: string; name: string } | null;
}

export interface PetPickerProps {
  pet: PetKind | null;
  petName: string;
  /** The pet the profile has stored (it keeps the dragon on offer). */
  storedPet: PetKind | null;
  unlocks: readonly string[];
  petCost: number;
  onMakePet: () => void;
  onDone: (picked: PickedPet) => void;
  onClose: () => void;
}

export function PetPicker({ pet, petName: name, storedPet, unlocks, petCost, onMakePet, onDone, onClose }: PetPickerProps) {
  const { makers } = useServices();
  const [drawn, setDrawn] = useState<DrawnPetEntry[] | null>(null);
  const [loadFailed, setLoadFailed] = useState(false);
  const [choice, setChoice] = useState<PetChoice>({ kind: pet, drawnId: null });
  const [typedName, setTypedName] = useState(name);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const inUse = useRef<string | null>(null);
  // A choice made before the drawn pets arrive is kept over the one in use.
  const chose = useRef(false);

  useEffect(() => {
    let live = true;
    makers.made.drawnPets().then(
      (pets) => {
        if (!live) return;
        inUse.current = pets.find((p) => p.inUse)?.id ?? null;
        setDrawn(pets);
        if (!chose.current) setChoice((c) => ({ ...c, drawnId: inUse.current }));
      },
      () => live && setLoadFailed(true),
    );
    return () => {
      live = false;
    };
  }, [makers]);

  const choose = (next: PetChoice) => {
    chose.current = true;
    setError(null);
    setChoice(next);
  };

  const done = async () => {
    const change = drawnSwitch(choice, inUse.current);
    if (change) {
      setBusy(true);
      setError(null);
      try {
        // The switch's texts are its own: gone, signed out, or the connection.
        await makers.made.usePet(change.id);
      } catch (failure) {
        setBusy(false);
        setError(failure instanceof Error ? failure.message : String(failure));
        return;
      }
    }
    const chosenDrawn = drawn?.find((p) => p.id === choice.drawnId) ?? null;
    onDone({
      pet: choice.kind,
      petName: namesPet(choice) ? typedName : name,
      drawn: chosenDrawn ? { id: chosenDrawn.id, name: chosenDrawn.name } : null,
    });
  };

  const base: PickerTile[] = pickerPets(unlocks, storedPet).map((kind) => ({
    id: kind,
    label: petName(kind),
    art: <TileArt src={petSitting(kind)} />,
    inUse: choice.kind === kind && choice.drawnId === null,
    onUse: () => choose({ kind, drawnId: null }),
    disabled: busy,
  }));
  const mine: PickerTile[] = (drawn ?? []).map((p) => ({
    id: p.id,
    label: p.name || T.yourPet,
    art: <TileArt src={petFile({ id: p.id }, "sit") ?? ""} />,
    inUse: choice.drawnId === p.id,
    onUse: () => choose({ ...choice, drawnId: p.id }),
    disabled: busy,
  }));
  const none = choice.kind === null && choice.drawnId === null;

  return (
    <Dialog
      open
      size="md"
      title={T.title}
      description={T.subtitle}
      onDismiss={() => !busy && onClose()}
      actions={
        <Button variant="primary" busy={busy} onClick={() => void done()}>
          {T.done}
        </Button>
      }
    >
      <div className="pet-picker">
        <PickerSection heading={T.basePets} headingLevel={3} tiles={base} />
        {drawn === null && !loadFailed ? (
          <Skeleton shape="block" height={120} />
        ) : (
          <PickerSection
            heading={T.yourPets}
            headingLevel={3}
            tiles={mine}
            make={{ label: MAKE_LABELS.pet, cost: petCost, onClick: onMakePet, disabled: busy }}
            note={mine.length === 0 ? T.yourPetsNote : undefined}
          />
        )}
        {loadFailed && <InlineError size="sm">{T.loadFailed}</InlineError>}
        <div className="pet-picker-none">
          <Button
            variant={none ? "primary" : "secondary"}
            size="sm"
            aria-pressed={none}
            disabled={busy}
            onClick={() => choose({ kind: null, drawnId: null })}
          >
            {T.noPet}
          </Button>
        </div>
        {namesPet(choice) && (
          <TextField
            label={T.nameLabel(choice.kind)}
            placeholder={petPlaceholder(choice.kind)}
            value={typedName}
            maxLength={PROFILE_LIMITS.petName}
            limit={PROFILE_LIMITS.petName}
            disabled={busy}
            onChange={(event) => setTypedName(event.target.value)}
          />
        )}
        {error && <InlineError size="sm">{error}</InlineError>}
      </div>
    </Dialog>
  );
}
