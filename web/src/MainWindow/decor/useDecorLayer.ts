// A room's decor layer for a component: made once for the component's life,
// shown on the room it is given, and read as one value per render.

import { useEffect, useMemo, useState, useSyncExternalStore } from "react";
import { useServices } from "../root/services";
import type { Catalogue, CatalogueItem } from "./builtInCatalogue";
import { itemsOfTheme } from "./catalogue";
import { effectiveRows } from "./decorLog";
import { DecorLayer, type DecorLoadStatus } from "./decorLayer";
import type { DrawnItem, ShelfEntry } from "./drawnItems";
import { decorCount } from "./limits";
import { placedThings, type PlacedThing } from "./placedDecor";
import type { Floor } from "./scene";

export interface DecorLayerInput {
  roomId: string | null;
  /** The user started the room. */
  starter: boolean;
  theme: string;
  /** The stage's floor; nothing is placed while it is unknown. */
  floor: Floor | null;
  /** The room's desk count. */
  desks?: number;
  editing?: boolean;
  onEditing?: (editing: boolean) => void;
}

export interface DecorLayerView {
  placed: PlacedThing[];
  catalogue: Catalogue;
  /** The catalogue things this room's theme offers. */
  drawer: CatalogueItem[];
  shelf: ShelfEntry[];
  /** The shelf's items in their catalogue form, in the shelf's order. */
  drawnItems: DrawnItem[];
  shelfSelected: string | null;
  selected: string | null;
  count: number;
  full: boolean;
  canEdit: boolean;
  editing: boolean;
  notice: string | null;
  load: DecorLoadStatus;
  loadError: string | null;
  select(id: string | null): void;
  setEditing(flag: boolean): void;
  flash(text: string): void;
  place(item: CatalogueItem, x: number, y: number, scale?: number): string;
  placeFromShelf(itemId: string): string;
  move(rowId: string, x: number, y: number): string;
  previewScale(rowId: string, scale: number): void;
  commitScale(rowId: string): void;
  remove(rowId: string): void;
  removeItem(itemId: string): Promise<void>;
  reload(): Promise<void>;
}

export function useDecorLayer({
  roomId,
  starter,
  theme,
  floor,
  desks,
  editing,
  onEditing,
}: DecorLayerInput): DecorLayerView {
  const { backend, decorCatalogue } = useServices();
  const [layer] = useState(
    () => new DecorLayer({ backend, catalogue: decorCatalogue }, { starter, theme, desks, editing, onEditing }),
  );
  useEffect(
    () => layer.configure({ starter, theme, desks, editing, onEditing }),
    [layer, starter, theme, desks, editing, onEditing],
  );
  useEffect(() => {
    layer.open(roomId);
    return () => layer.close();
  }, [layer, roomId]);
  const state = useSyncExternalStore(layer.subscribe, layer.getState, layer.getState);
  const rows = useMemo(() => effectiveRows(state.log), [state.log]);
  const placed = useMemo(
    () => placedThings(rows, state.made, state.catalogue, floor, state.scalePreview),
    [rows, state.made, state.catalogue, floor, state.scalePreview],
  );
  const drawer = useMemo(() => itemsOfTheme(state.catalogue, state.theme), [state.catalogue, state.theme]);
  const shelf = useMemo(() => state.made.map((m) => m.shelf), [state.made]);
  const drawnItems = useMemo(() => state.made.map((m) => m.item), [state.made]);
  const { count, full } = decorCount(rows.length);
  return {
    placed,
    catalogue: state.catalogue,
    drawer,
    shelf,
    drawnItems,
    shelfSelected: state.shelfSelected,
    selected: state.selected,
    count,
    full,
    canEdit: state.canEdit,
    editing: state.editing,
    notice: state.notice,
    load: state.load,
    loadError: state.loadError,
    select: (id) => layer.select(id),
    setEditing: (flag) => layer.setEditing(flag),
    flash: (text) => layer.flash(text),
    place: (item, x, y, scale) => layer.place(item, x, y, scale),
    placeFromShelf: (itemId) => layer.placeFromShelf(itemId),
    move: (rowId, x, y) => layer.move(rowId, x, y),
    previewScale: (rowId, scale) => layer.previewScale(rowId, scale),
    commitScale: (rowId) => layer.commitScale(rowId),
    remove: (rowId) => layer.remove(rowId),
    removeItem: (itemId) => layer.removeItem(itemId),
    reload: () => layer.reload(),
  };
}
