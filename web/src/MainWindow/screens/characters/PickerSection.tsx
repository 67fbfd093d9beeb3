// A picker section: a heading, tiles with "In use" or "Use", an optional
// make-from-a-photo tile last and a note; and the small make button the
// editor places under its builder.

import { useState, type ReactNode } from "react";
import { builtInAsset } from "../../../shared/looks/builtInArt";
import { Button } from "../../../ui/Button";
import { cx } from "../../../ui/classNames";
import { StatusPill } from "../../../ui/Pill";
import { GemMark } from "../../gems/GemBadge";
import { PICKER_TILE_TEXTS as T } from "./charactersTexts";
import "./characters.css";

export interface PickerTile {
  id: string;
  label: string;
  art: ReactNode;
  inUse: boolean;
  /** Absent: the tile offers no "Use". */
  onUse?: () => void;
  disabled?: boolean;
}

export interface MakeTileProps {
  cost: number;
  onClick: () => void;
  label: string;
  disabled?: boolean;
}

/** A built-in picture, or the soft tile when the build has none or it cannot be read. */
export function TileArt({ src, wide = false }: { src: string; wide?: boolean }) {
  const [missing, setMissing] = useState<string | null>(null);
  return (
    <span className={cx("picker-art", wide && "picker-art--wide")} aria-hidden="true">
      {src && missing !== src && <img src={src} alt="" draggable={false} onError={() => setMissing(src)} />}
    </span>
  );
}

function Cost({ cost }: { cost: number }) {
  return (
    <span className="picker-cost">
      <GemMark size={14} />
      {T.gems(cost)}
    </span>
  );
}

export function MakeTile({ cost, onClick, label, disabled, wide = false }: MakeTileProps & { wide?: boolean }) {
  return (
    <li className="picker-tile picker-tile--make">
      <button type="button" className="picker-make ui-focus-ring" disabled={disabled} onClick={onClick}>
        <TileArt src={builtInAsset("sparkle-burst.png")} wide={wide} />
        <span className="picker-label">{label}</span>
        <Cost cost={cost} />
      </button>
    </li>
  );
}

/** The make-from-a-photo button on its own, with the product's cost. */
export function MakeButton({ cost, onClick, label, disabled }: MakeTileProps) {
  return (
    <Button size="sm" className="picker-make-button" disabled={disabled} onClick={onClick}>
      <img className="picker-make-sparkle" src={builtInAsset("sparkle-burst.png") || undefined} alt="" />
      {label}
      <Cost cost={cost} />
    </Button>
  );
}

export interface PickerSectionProps {
  heading: string;
  /** Where a card's title already says it: the heading is kept for assistive technology only. */
  headingHidden?: boolean;
  /** One below the heading the section sits under: a card's title (h3) or a dialog's (h2). */
  headingLevel?: 3 | 4;
  tiles: readonly PickerTile[];
  make?: MakeTileProps;
  note?: string;
  /** Wide pictures: scenes and rooms. */
  wide?: boolean;
  /** Keeps the tiles' buttons for the caller (to focus the active one). */
  className?: string;
}

export function PickerSection({
  heading,
  headingHidden = false,
  headingLevel = 4,
  tiles,
  make,
  note,
  wide = false,
  className,
}: PickerSectionProps) {
  const Heading = headingLevel === 3 ? "h3" : "h4";
  return (
    <div className={cx("picker-section", className)}>
      <Heading className={headingHidden ? "ui-visually-hidden" : "picker-heading"}>{heading}</Heading>
      <ul className={cx("picker-tiles", wide && "picker-tiles--wide")} aria-label={heading}>
        {tiles.map((tile) => (
          <li
            key={tile.id}
            className={cx("picker-tile", "ui-focus-ring", tile.inUse && "picker-tile--in-use")}
            data-tile={tile.id}
            // The tile in use takes focus when a control elsewhere points at the chooser.
            tabIndex={tile.inUse ? -1 : undefined}
          >
            {tile.art}
            <span className="picker-label">{tile.label}</span>
            {tile.inUse ? (
              <StatusPill tone="working" size="sm">
                {T.inUse}
              </StatusPill>
            ) : tile.onUse ? (
              <Button size="sm" aria-label={`${T.use} ${tile.label}`} disabled={tile.disabled} onClick={tile.onUse}>
                {T.use}
              </Button>
            ) : null}
          </li>
        ))}
        {make && <MakeTile {...make} wide={wide} />}
      </ul>
      {note && <p className="picker-note">{note}</p>}
    </div>
  );
}
