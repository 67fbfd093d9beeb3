// What decorate mode draws over the stage: the placed things with their hit
// areas, the floor's outline, the ghost of a dragged thing and the
// catalogue rail, from the decor layer's state and the gesture under way.

import type { CatalogueItem } from "../../decor/builtInCatalogue";
import {
  baseItemGroups,
  catalogueLanding,
  drawnLanding,
  OFF_FLOOR_TEXT,
  type DragSource,
  type Landing,
} from "../../decor/decorEditing";
import { isTemporary } from "../../decor/decorLog";
import { shelfTiles, type ShelfEntry } from "../../decor/drawnItems";
import { isDrawnItem, type PlacedThing } from "../../decor/placedDecor";
import { sceneRect, type Floor } from "../../decor/scene";
import { drawnThing, type DrawnThing } from "../room/decorDrawingView";
import { DECORATE_TEXTS } from "./decorateTexts";

/** The smallest target a placed thing offers the pointer. */
export const HIT_MIN_PX = 28;
/** How far above a refused ghost its text stands. */
export const GHOST_TEXT_LIFT_PX = 30;

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface EditableThing extends DrawnThing {
  /** Confirmed by the backend: only these take the pointer. */
  confirmed: boolean;
  selected: boolean;
  custom: boolean;
  /** Centred on the thing, never smaller than the smallest target. */
  hit: Box;
  /** The selected drawn item shows its resize handle. */
  resizable: boolean;
}

export interface EditableInput {
  placed: readonly PlacedThing[];
  order: ReadonlyMap<string, number>;
  selected: string | null;
  /** The thing being moved, if any. */
  moving: string | null;
  /** The thing that just landed, which bounces. */
  dropped: string | null;
}

export function editableThings({ placed, order, selected, moving, dropped }: EditableInput): EditableThing[] {
  return placed
    .map((thing): EditableThing => {
      const drawn = drawnThing(thing, order);
      const { left, top, width, height } = thing.rect;
      const hitW = Math.max(HIT_MIN_PX, width);
      const hitH = Math.max(HIT_MIN_PX, height);
      const confirmed = !isTemporary(thing.id);
      const isSelected = selected === thing.id;
      const className = [
        drawn.className,
        "is-editable",
        moving === thing.id && "is-moving",
        isSelected && "is-selected",
        dropped === thing.id && "is-dropped",
      ]
        .filter(Boolean)
        .join(" ");
      return {
        ...drawn,
        className,
        confirmed,
        selected: isSelected,
        custom: thing.custom,
        hit: { left: left + width / 2 - hitW / 2, top: top + height / 2 - hitH / 2, width: hitW, height: hitH },
        resizable: isSelected && thing.custom && confirmed,
      };
    })
    .sort((a, b) => a.box.zIndex - b.box.zIndex);
}

/** The floor's outline: from the smaller left edge to the larger right edge, from the wall line to the front. */
export function floorOutline(floor: Floor): Box {
  const left = Math.min(floor.wallEdges[0], floor.frontEdges[0]);
  const right = Math.max(floor.wallEdges[1], floor.frontEdges[1]);
  return { left, top: floor.wallY, width: right - left, height: floor.frontY - floor.wallY };
}

export interface Gesture {
  source: DragSource;
  /** Keeps a moved thing under the same spot of the pointer. */
  offset: { x: number; y: number };
  /** A drawn item is dragged at its scale. */
  scale: number;
}

/** Where the dragged thing lands for the floor point under the pointer. */
export function dragLanding(gesture: Gesture, point: { x: number; y: number }, desks: number): Landing {
  const x = point.x + gesture.offset.x;
  const y = point.y + gesture.offset.y;
  const item = gesture.source.item;
  return isDrawnItem(item) ? drawnLanding(item, x, y, desks) : catalogueLanding(item, x, y, desks);
}

export interface GhostView {
  box: Box;
  blocked: boolean;
  /** The refusal's text at the ghost's foot, above it; null when it may land. */
  text: { text: string; x: number; y: number } | null;
}

export function ghostView(item: CatalogueItem, landing: Landing, floor: Floor, scale: number): GhostView {
  const rect = sceneRect(item, landing.x, landing.y, floor, scale);
  const blocked = landing.problem !== null;
  return {
    box: { left: rect.left, top: rect.top, width: rect.width, height: rect.height },
    blocked,
    text: blocked ? { text: OFF_FLOOR_TEXT, x: rect.feetX, y: rect.top - GHOST_TEXT_LIFT_PX } : null,
  };
}

export type RailTile =
  | { kind: "create"; cost: number }
  | { kind: "item"; entry: ShelfEntry; chosen: boolean; unavailable: boolean; deletable: boolean };

export interface RailView {
  count: string;
  hint: string;
  tiles: RailTile[];
  /** Shown when the room has no drawn item. */
  empty: string | null;
  groups: { label: string; items: CatalogueItem[] }[];
  full: boolean;
}

export interface RailInput {
  count: number;
  full: boolean;
  shelf: readonly ShelfEntry[];
  shelfSelected: string | null;
  drawer: readonly CatalogueItem[];
  /** The item maker is offered here, at this cost; null when it is not. */
  makeCost: number | null;
  meId: string | null;
  isHost: boolean;
}

export function railView(input: RailInput): RailView {
  const tiles = shelfTiles(input.shelf, input.makeCost !== null).map((tile): RailTile =>
    tile.kind === "create"
      ? { kind: "create", cost: input.makeCost ?? 0 }
      : {
          kind: "item",
          entry: tile.entry,
          chosen: tile.entry.id === input.shelfSelected,
          unavailable: input.full,
          deletable: input.isHost || (input.meId !== null && tile.entry.createdBy === input.meId),
        },
  );
  return {
    count: DECORATE_TEXTS.count(input.count),
    hint: input.full ? DECORATE_TEXTS.full : DECORATE_TEXTS.drag,
    tiles,
    empty: input.shelf.length === 0 ? DECORATE_TEXTS.noItems : null,
    groups: baseItemGroups(input.drawer),
    full: input.full,
  };
}
