// The room's placed things as the stage draws them: each effective row whose
// item is known, sized on the stage's floor, with its picture.

import type { MadeItem } from "../backend/decorFacade";
import type { Catalogue, CatalogueItem, DecorLayer as DrawingLayer } from "./builtInCatalogue";
import { itemByKey, itemPictureUrl } from "./catalogue";
import type { PlacedDecorRow } from "./decorRows";
import type { DrawnItem } from "./drawnItems";
import { sceneRect, type Floor, type SceneRect } from "./scene";

export interface PlacedThing {
  id: string;
  row: PlacedDecorRow;
  item: CatalogueItem | DrawnItem;
  rect: SceneRect;
  layer: DrawingLayer;
  depth: number;
  scale: number;
  /** A drawn item of the room. */
  custom: boolean;
  /** The address of its picture; empty when it has none. */
  picture: string;
}

export interface ScalePreview {
  rowId: string;
  scale: number;
}

export const isDrawnItem = (item: CatalogueItem): item is DrawnItem => "customId" in item;

export function decorPicture(item: CatalogueItem): string {
  return isDrawnItem(item) ? item.spriteUrl : (itemPictureUrl(item.key) ?? "");
}

/** Nothing is placed until the stage has a floor; rows of things no longer known are left out. */
export function placedThings(
  rows: readonly PlacedDecorRow[],
  made: readonly MadeItem[],
  catalogue: Catalogue,
  floor: Floor | null,
  preview: ScalePreview | null = null,
): PlacedThing[] {
  if (floor === null) return [];
  const drawn = made.map((m) => m.item);
  return rows.flatMap((row) => {
    const item =
      row.custom_item_id !== null
        ? (drawn.find((d) => d.customId === row.custom_item_id) ?? null)
        : row.item_key !== null
          ? itemByKey(row.item_key, catalogue, drawn)
          : null;
    if (item === null) return [];
    const custom = isDrawnItem(item);
    const scale = custom ? (preview?.rowId === row.id ? preview.scale : row.scale) : 1;
    const rect = sceneRect(item, row.x, row.y, floor, scale);
    return [
      { id: row.id, row, item, rect, layer: item.layer, depth: rect.depth, scale, custom, picture: decorPicture(item) },
    ];
  });
}
