// The "Decor catalog" rail of decorate mode: how many things stand and the
// hint, the room's own drawn items with the tile that makes another, and
// the theme's base items by group. A press on an item starts its drag.

import { useRef, useState, type PointerEvent as ReactPointerEvent, type Ref } from "react";
import { Button } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import type { CatalogueItem } from "../../decor/builtInCatalogue";
import type { ShelfEntry } from "../../decor/drawnItems";
import { decorPicture } from "../../decor/placedDecor";
import type { DecorLayerView } from "../../decor/useDecorLayer";
import { GemMark } from "../../gems/GemBadge";
import { gemStoreOn } from "../../gems/gemProducts";
import { useGemWallet } from "../../gems/useGemWallet";
import { useServices } from "../../root/services";
import { MakerByProduct } from "../makers/MakerByProduct";
import { DecorPicture } from "../room/DecorDrawing";
import { DECORATE_TEXTS } from "./decorateTexts";
import { railView, type RailTile } from "./decorateView";

export interface DecorRailProps {
  ref?: Ref<HTMLElement>;
  layer: DecorLayerView;
  /** The mode has ended and the rail is on its way out. */
  leaving: boolean;
  roomId: string | null;
  meId: string | null;
  isHost: boolean;
  onPress(item: CatalogueItem, event: ReactPointerEvent): void;
  /** A base item chosen from the keyboard. */
  onChoose(item: CatalogueItem): void;
}

/** The item maker's cost, from the wallet's products. */
function useItemCost(): number | null {
  const { makers } = useServices();
  const wallet = useGemWallet(makers.gems);
  return gemStoreOn() ? wallet.products.item.cost : null;
}

export function DecorRail({ ref, layer, leaving, roomId, meId, isHost, onPress, onChoose }: DecorRailProps) {
  const { makers } = useServices();
  const makeCost = useItemCost();
  const [making, setMaking] = useState(false);
  const [deleting, setDeleting] = useState<ShelfEntry | null>(null);
  const cancel = useRef<HTMLButtonElement>(null);
  const view = railView({
    count: layer.count,
    full: layer.full,
    shelf: layer.shelf,
    shelfSelected: layer.shelfSelected,
    drawer: layer.drawer,
    makeCost: roomId === null ? null : makeCost,
    meId,
    isHost,
  });
  const closeDialogs = () => {
    setMaking(false);
    setDeleting(null);
  };

  const tile = (t: RailTile) => {
    if (t.kind === "create") {
      return (
        <li key="create">
          <button type="button" className="decor-rail-tile is-create" onClick={() => setMaking(true)}>
            <span className="decor-rail-create-plus" aria-hidden="true">
              +
            </span>
            <span className="decor-rail-tile-name">{DECORATE_TEXTS.create}</span>
            <span className="decor-rail-cost" role="img" aria-label={DECORATE_TEXTS.cost(t.cost)}>
              <GemMark size={12} />
              <span aria-hidden="true">{t.cost}</span>
            </span>
          </button>
        </li>
      );
    }
    const item = layer.drawnItems.find((d) => d.customId === t.entry.id);
    return (
      <li key={t.entry.id} className="decor-rail-shelf-item">
        <button
          type="button"
          className={`decor-rail-tile${t.chosen ? " is-chosen" : ""}`}
          aria-pressed={t.chosen}
          aria-disabled={t.unavailable || undefined}
          onPointerDown={(event) => item && onPress(item, event)}
          onClick={() => !t.unavailable && layer.placeFromShelf(t.entry.id)}
        >
          <DecorPicture name="" picture={t.entry.iconUrl} />
          <span className="decor-rail-tile-name">{t.entry.name}</span>
        </button>
        {t.deletable && (
          <button
            type="button"
            className="decor-rail-delete"
            aria-label={DECORATE_TEXTS.deleteItem(t.entry.name)}
            onClick={() => setDeleting(t.entry)}
          >
            {DECORATE_TEXTS.delete}
          </button>
        )}
      </li>
    );
  };

  return (
    <aside ref={ref} className={`decor-rail${leaving ? " is-leaving" : ""}`} aria-label={DECORATE_TEXTS.rail}>
      <header className="decor-rail-head">
        <span className="decor-rail-count" aria-live="polite">
          {view.count}
        </span>
        <span className="decor-rail-hint">{view.hint}</span>
      </header>
      <div className="decor-rail-section" role="group" aria-label={DECORATE_TEXTS.yourItems}>
        <h2 className="decor-rail-title">{DECORATE_TEXTS.yourItems}</h2>
        <ul className="decor-rail-tiles">{view.tiles.map(tile)}</ul>
        {view.empty && <p className="decor-rail-empty">{view.empty}</p>}
      </div>
      <div className="decor-rail-section" role="group" aria-label={DECORATE_TEXTS.baseItems}>
        <h2 className="decor-rail-title">{DECORATE_TEXTS.baseItems}</h2>
        {view.groups.map((group) => (
          <div key={group.label} className="decor-rail-group" role="group" aria-label={group.label}>
            <h3 className="decor-rail-group-label">{group.label}</h3>
            <ul className="decor-rail-items">
              {group.items.map((item) => (
                <li key={item.key}>
                  <button
                    type="button"
                    className="decor-rail-item"
                    aria-disabled={view.full || undefined}
                    onPointerDown={(event) => onPress(item, event)}
                    // A pointer places by dragging; Enter or Space (a click of no presses) places it mid-floor.
                    onClick={(event) => event.detail === 0 && !view.full && onChoose(item)}
                  >
                    <DecorPicture name="" picture={decorPicture(item)} />
                    <span>{item.name}</span>
                  </button>
                </li>
              ))}
            </ul>
          </div>
        ))}
      </div>
      {making && roomId !== null && (
        <MakerByProduct product="item" services={makers} roomId={roomId} onDone={closeDialogs} />
      )}
      <Dialog
        open={deleting !== null}
        size="sm"
        role="alertdialog"
        title={deleting ? DECORATE_TEXTS.deleteQuestion(deleting.name) : ""}
        initialFocus={cancel}
        onDismiss={closeDialogs}
        actions={
          <>
            <Button ref={cancel} onClick={closeDialogs}>
              {DECORATE_TEXTS.cancel}
            </Button>
            <Button
              variant="danger"
              onClick={() => {
                const entry = deleting;
                closeDialogs();
                if (entry) void layer.removeItem(entry.id);
              }}
            >
              {DECORATE_TEXTS.delete}
            </Button>
          </>
        }
      />
    </aside>
  );
}
