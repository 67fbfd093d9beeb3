// "Your characters": the photo character and the built one as tiles (which
// one the room sees, and "Use" to switch), the make tile, and the built
// character with its summary and "Edit base". Read again after each switch.

import { forwardRef, useState } from "react";
import { failureText } from "../../../shared/backendErrors";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { photoFile, publicBase } from "../../../shared/looks/characterArt";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { Button } from "../../../ui/Button";
import { Card } from "../../../ui/Card";
import { cx } from "../../../ui/classNames";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import { useMyCustomLook } from "../../makers/useMyCustomLook";
import { useServices } from "../../root/services";
import { jobErrorText } from "../../shared/jobErrorTexts";
import { builderLookOf } from "../builder/builderLooks";
import { characterSummary } from "./characterSummary";
import { CARD_TEXTS as T, MAKE_LABELS } from "./charactersTexts";
import { PickerSection, TileArt, type PickerTile } from "./PickerSection";
import "./characters.css";

/** How long the card stays lit when the profile points at it. */
export const CARD_LIT_MS = 1600;

export interface CharactersCardProps {
  lit: boolean;
  onEditBase: () => void;
  onMakeFromPhoto: () => void;
  characterCost: number;
  /** Changes when something outside the card (a maker) may have changed the characters. */
  readKey?: number;
  disabled?: boolean;
}

export const CharactersCard = forwardRef<HTMLDivElement, CharactersCardProps>(function CharactersCard(
  { lit, onEditBase, onMakeFromPhoto, characterCost, readKey = 0, disabled = false },
  ref,
) {
  const { makers } = useServices();
  const me = useSnapshotSlice((s) => s.me);
  const { mine, loadFailed, read, live } = useMyCustomLook(readKey);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const switchTo = async (photo: boolean) => {
    setBusy(true);
    setError(null);
    try {
      await makers.made.usePhotoCharacter(photo);
    } catch (failure) {
      if (live.current) setError(jobErrorText(failureText(failure)));
    }
    await read();
    if (live.current) setBusy(false);
  };

  const photoInUse = mine?.characterKind === "photo" && mine.photo !== null;
  const tiles: PickerTile[] = [];
  if (mine?.photo)
    tiles.push({
      id: "photo",
      label: T.photo,
      art: <TileArt src={photoFile({ id: mine.photo.id }, "head", publicBase("characters")) ?? ""} />,
      inUse: photoInUse,
      onUse: () => void switchTo(true),
      disabled: busy || disabled,
    });
  if (mine)
    tiles.push({
      id: "base",
      label: T.base,
      art: (
        <span className="picker-art" aria-hidden="true">
          <CharacterImage kind="head" look={me?.look ?? null} avatarId={me?.avatarId ?? 1} name={me?.name} />
        </span>
      ),
      inUse: !photoInUse,
      onUse: () => void switchTo(false),
      disabled: busy || disabled,
    });

  const look = me?.look ?? null;
  return (
    <Card ref={ref} className={cx("characters-card", lit && "characters-card--lit")} data-lit={lit || undefined}>
      <h3 className="characters-card-title">{T.title}</h3>
      {loadFailed && !mine ? (
        <InlineError size="sm" onRetry={() => void read()}>
          {T.loadFailed}
        </InlineError>
      ) : !mine ? (
        <div className="picker-tiles" aria-busy="true">
          <Skeleton shape="block" width={112} height={120} />
          <Skeleton shape="block" width={112} height={120} />
        </div>
      ) : (
        <PickerSection
          heading={T.title}
          headingHidden
          tiles={tiles}
          make={{
            label: MAKE_LABELS.character,
            cost: characterCost,
            onClick: onMakeFromPhoto,
            disabled,
          }}
        />
      )}
      {error && <InlineError size="sm">{error}</InlineError>}
      <div className="characters-base">
        <CharacterImage
          kind="sprite"
          pose="working"
          look={look}
          avatarId={me?.avatarId ?? 1}
          className="characters-base-sprite"
          alt=""
        />
        <div className="characters-base-text">
          <p className="characters-base-title">{T.base}</p>
          <p className="characters-base-summary">{characterSummary(look ? builderLookOf(look) : null)}</p>
          <Button size="sm" disabled={disabled} onClick={onEditBase}>
            {T.editBase}
          </Button>
        </div>
      </div>
    </Card>
  );
});
