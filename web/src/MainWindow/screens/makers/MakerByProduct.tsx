// The four makers: each one's configuration of the flow, the checks that
// stop the room and item makers before they start, and the map from a gem
// product to its maker.

import { useEffect, useState } from "react";
import { Button } from "../../../ui/Button";
import { builtInAsset } from "../../../shared/looks/builtInArt";
import { announceArt, emptyDesk, useRoomArt } from "../../../shared/roomPictures";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { hasDecorLayer, requestDecorPlacement } from "../../decor/placeRequests";
import type { Product } from "../../gems/gemProducts";
import type { MakerServices } from "../../makers/makerServices";
import type { GenJob } from "../../makers/genJobs";
import { drawnArtGeometry, themeArtGeometry } from "../../stage/stageGeometry";
import { jobErrorText } from "../../shared/jobErrorTexts";
import { MakerDialog } from "./MakerDialog";
import { MakerFlow, type MakerConfig } from "./MakerFlow";
import {
  CharacterPreview,
  CharacterSettled,
  ItemPreview,
  ItemSettled,
  PetPreview,
  PetSettled,
  RoomPreview,
  RoomSettled,
  type PreviewArt,
} from "./makerPreviews";

export interface MakerProps {
  services: MakerServices;
  roomId: string | null;
  onDone(): void;
  onGetGems?(): void;
  onStartNext?(product: Product): void;
  /** Rooms: what "Start" on the item card does, when the host opens the item maker itself. */
  onNextItem?(): void;
  /** Items: opens the room so its decor layer takes the place request. */
  onOpenRoom?(): void;
  now?: () => number;
}

const photoAnother = (job: GenJob, otherwise: string) =>
  job.input.source === "photo" ? "Try another photo" : otherwise;

export const CHARACTER_CONFIG: MakerConfig = {
  kind: "photo_character",
  product: "character",
  noun: "Character",
  pickTitle: "Make your character from a photo",
  tips: ["One face", "Good light", "Looking at the camera"],
  photoNoun: "Your photo",
  purchaseTitle: "Draw your character?",
  needsConsent: true,
  steps: ["Photo checked", "Drawing your character", "Adding your poses"],
  drawingTitle: "Drawing you…",
  workerArt: builtInAsset("character-working.png"),
  workerBase: emptyDesk(),
  previewTitle: "Is this you?",
  previewSub: "Check the face, hair and colours. You can redraw it.",
  keepLabel: () => "Looks like me",
  renderPreview: (inputs) => <CharacterPreview {...inputs} />,
  renderSettled: (inputs) => <CharacterSettled {...inputs} />,
  settledTitle: () => "You're in",
  worksLine: "One adult face, looking at the camera, in good light.",
  skipLabel: "Keep my free character",
};

export const PET_CONFIG: MakerConfig = {
  kind: "pet",
  product: "pet",
  noun: "Pet",
  pickTitle: "Choose a photo of your pet",
  tips: ["One animal", "Whole body in view", "Good light"],
  photoNoun: "Pet photo",
  purchaseTitle: "Draw your pet?",
  needsConsent: true,
  nameField: true,
  steps: ["Photo checked", "Drawing your pet", "Adding its poses"],
  drawingTitle: "Drawing your pet…",
  workerArt: builtInAsset("pet-sit.png"),
  previewTitle: "Is this {name}?",
  previewSub: "Check the colours and the pose. You can redraw it.",
  keepLabel: (job) => (job.input.name ? `Keep ${job.input.name}` : "Keep my pet"),
  wide: true,
  renderPreview: (inputs) => <PetPreview {...inputs} />,
  renderSettled: (inputs) => <PetSettled {...inputs} />,
  settledTitle: (job) => (job.input.name ? `${job.input.name} is beside your desk` : "Your pet is beside your desk"),
  worksLine: "One animal, whole body in view, in good light.",
  skipLabel: "Not now",
};

function roomConfig(roomId: string, storeArt: PreviewArt | null): MakerConfig {
  return {
    kind: "room_art",
    product: "room",
    noun: "Room",
    pickTitle: "Choose a photo of a place",
    tips: [
      "Any photo: a café, a view, a street, a wallpaper",
      "Indoor or outdoor follows the photo",
      "No people needed",
    ],
    photoNoun: "Photo of a place",
    purchaseTitle: "Confirm your room",
    needsConsent: false,
    inputMode: "room",
    steps: ["Photo checked", "Drawing your room", "Placing desks"],
    altSteps: ["Idea checked", "Drawing your room", "Placing desks"],
    drawingTitle: "Drawing your room…",
    workerArt: builtInAsset("character-working.png"),
    workerBase: emptyDesk(),
    previewTitle: "Your room preview",
    keepLabel: () => "Use this room",
    anotherLabel: (job) => photoAnother(job, "Change my idea"),
    wide: true,
    hintInPreview: true,
    renderPreview: (inputs) => <RoomPreview {...inputs} />,
    renderSettled: (inputs) => <RoomSettled {...inputs} storeArt={storeArt} />,
    settledTitle: () => "Your room is live",
    settledSub: false,
    worksLine: "",
    skipLabel: "Keep my room",
    roomId,
    // The room's art store reads the kept picture again; the room channel tells everyone else.
    onReady: (job) => announceArt(job.resultId),
  };
}

/** A maker's flow with the host's callbacks, for a given configuration. */
function flowOf(config: MakerConfig, props: MakerProps, onStartNext = props.onStartNext) {
  return (
    <MakerFlow
      config={config}
      services={props.services}
      onDone={props.onDone}
      onGetGems={props.onGetGems}
      onStartNext={onStartNext}
      now={props.now}
    />
  );
}

export function CharacterMaker(props: MakerProps) {
  return flowOf(CHARACTER_CONFIG, props);
}

export function PetMaker(props: MakerProps) {
  return flowOf(PET_CONFIG, props);
}

const snapshotRoom = (s: ViewSnapshot) => (s.room ? { id: s.room.id, theme: s.room.theme } : null);
const sameRoom = (a: { id: string; theme: string } | null, b: { id: string; theme: string } | null) =>
  a?.id === b?.id && a?.theme === b?.theme;
const startedByMe = (s: ViewSnapshot) => (s.rooms ?? []).filter((r) => r.startedByMe).map((r) => r.id);

function Gate({ label, title, text, onDone }: { label: string; title: string; text: string; onDone(): void }) {
  return (
    <MakerDialog
      label={label}
      step={label}
      title={title}
      onDismiss={onDone}
      footer={
        <div className="maker-footer">
          <Button variant="primary" onClick={onDone}>
            OK
          </Button>
        </div>
      }
    >
      <p>{text}</p>
    </MakerDialog>
  );
}

export function RoomMaker(props: MakerProps) {
  const current = useSnapshotSlice(snapshotRoom, sameRoom);
  const mine = useSnapshotSlice(startedByMe);
  const roomId = props.roomId ?? current?.id ?? null;
  const stored = useRoomArt(roomId);
  if (!roomId)
    return (
      <Gate
        label="Draw your room"
        title="Pick a room first"
        text="Open the room you want to draw, then come back here."
        onDone={props.onDone}
      />
    );
  if (!mine.includes(roomId))
    return (
      <Gate
        label="Draw your room"
        title="Draw your room"
        text="Only the room’s host can draw a new room."
        onDone={props.onDone}
      />
    );
  const storeArt: PreviewArt | null = stored
    ? {
        id: stored.id,
        geometry: drawnArtGeometry(stored.wideUrl, stored.meta),
        tallUrl: stored.tallUrl,
        focusX: stored.meta.wide.focusX,
      }
    : null;
  const onStartNext = props.onNextItem ? () => props.onNextItem!() : props.onStartNext;
  return flowOf(roomConfig(roomId, storeArt), props, onStartNext);
}

export const ITEM_LIMIT = 12;

/** The item maker's answer so far: null while either answer is outstanding (the flow shows meanwhile). */
export function itemGate(canDecorate: boolean | null, itemCount: number | null): "cannot_decorate" | "full" | null {
  if (canDecorate === false) return "cannot_decorate";
  if (itemCount !== null && itemCount >= ITEM_LIMIT) return "full";
  return null;
}

export function ItemMaker(props: MakerProps) {
  const current = useSnapshotSlice(snapshotRoom, sameRoom);
  const roomId = props.roomId ?? current?.id ?? null;
  const [canDecorate, setCanDecorate] = useState<boolean | null>(null);
  const [itemCount, setItemCount] = useState<number | null>(null);
  const stored = useRoomArt(roomId);
  const { services } = props;
  useEffect(() => {
    if (!roomId) return;
    let live = true;
    services.canDecorate(roomId).then(
      (v) => live && setCanDecorate(v),
      () => {},
    );
    services.roomItemCount(roomId).then(
      (n) => live && setItemCount(n),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [services, roomId]);
  const [keptSprite, setKeptSprite] = useState<string | null>(null);

  if (!roomId)
    return <Gate label="Create an item" title="Pick a room first" text="Pick a room first." onDone={props.onDone} />;
  const gate = itemGate(canDecorate, itemCount);
  if (gate === "cannot_decorate")
    return (
      <Gate
        label="Create an item"
        title="Create an item"
        text={jobErrorText("cannot_decorate")}
        onDone={props.onDone}
      />
    );
  if (gate === "full")
    return (
      <Gate
        label="Create an item"
        title="Create an item"
        text="This room has 12 items. Delete one to make room."
        onDone={props.onDone}
      />
    );

  // The room's own picture, else the room's theme, else the cabin.
  const theme = current && current.id === roomId ? current.theme : "snowy_cabin";
  const roomArt = stored ? drawnArtGeometry(stored.wideUrl, stored.meta) : themeArtGeometry(theme || "snowy_cabin");

  const config: MakerConfig = {
    kind: "decor_item",
    product: "item",
    noun: "Item",
    pickTitle: "Choose a photo of a thing",
    tips: ["One thing, clearly in view"],
    photoNoun: "Item photo",
    purchaseTitle: "Confirm your item",
    needsConsent: false,
    inputMode: "item",
    steps: ["Photo checked", "Drawing your item", "Trimming and sizing"],
    altSteps: ["Idea checked", "Drawing your item", "Trimming and sizing"],
    drawingTitle: "Drawing your item…",
    workerArt: builtInAsset("item-car.png"),
    previewTitle: "Preview in your room",
    previewSub: "Size it next to the desk. Redraw or keep it.",
    keepLabel: () => "Use it",
    anotherLabel: (job) => photoAnother(job, "Try another idea"),
    wide: true,
    renderPreview: (inputs) => <ItemPreview {...inputs} roomArt={roomArt} />,
    renderSettled: (inputs) => <ItemSettled {...inputs} keptSprite={keptSprite} />,
    renderSettledFooter: (job, pending, done) => (
      <div className="maker-footer">
        <Button variant="quiet" onClick={done}>
          Later
        </Button>
        <Button
          variant="primary"
          // The place request names the kept item: it waits until the job says which one.
          disabled={pending || !job.resultId}
          onClick={() => {
            const open = hasDecorLayer();
            requestDecorPlacement(job.resultId ?? job.id, { place: true });
            if (!open) props.onOpenRoom?.();
            done();
          }}
        >
          Place it
        </Button>
      </div>
    ),
    settledTitle: () => "Your item is in Our items",
    worksLine: "",
    skipLabel: "Not now",
    roomId,
    onReady: (job) => {
      if (job.resultId) services.roomItemSprite(roomId, job.resultId).then(setKeptSprite, () => {});
    },
  };
  return flowOf(config, props);
}

export function MakerByProduct({ product, ...props }: MakerProps & { product: Product }) {
  switch (product) {
    case "character":
      return <CharacterMaker {...props} />;
    case "pet":
      return <PetMaker {...props} />;
    case "room":
      return <RoomMaker {...props} />;
    case "item":
      return <ItemMaker {...props} />;
  }
}
