// What the room's decor drawing shows: every placed thing at its rectangle,
// stacked by the stage's depth order, and the layer's state and notice.

import { isTemporary } from "../../decor/decorLog";
import type { DecorLoadStatus } from "../../decor/decorLayer";
import type { PlacedThing } from "../../decor/placedDecor";
import { decorKey } from "../../decor/scene";

export interface DrawnThing {
  id: string;
  name: string;
  picture: string;
  className: string;
  box: { left: number; top: number; width: number; height: number; zIndex: number };
}

export type DecorDrawingStatus = "loading" | "error" | "empty" | "shown";

export interface DecorDrawingView {
  things: DrawnThing[];
  status: DecorDrawingStatus;
  /** The load's error text, with "Try again". */
  error: string | null;
  /** The layer's notice, unless it repeats the error shown. */
  notice: string | null;
}

export interface DecorDrawingInput {
  placed: readonly PlacedThing[];
  /** The stage's depth order: a z per key, decor keyed "d:{id}". */
  order: ReadonlyMap<string, number>;
  load: DecorLoadStatus;
  loadError: string | null;
  notice: string | null;
}

/** One placed thing as the stage draws it, stacked at its place in the depth order. */
export function drawnThing(thing: PlacedThing, order: ReadonlyMap<string, number>): DrawnThing {
  const { left, top, width, height } = thing.rect;
  const className = [
    "decor-thing",
    thing.layer === "under" && "is-under",
    thing.custom && "is-custom",
    isTemporary(thing.id) && "is-pending",
  ]
    .filter(Boolean)
    .join(" ");
  return {
    id: thing.id,
    name: thing.item.name,
    picture: thing.picture,
    className,
    box: { left, top, width, height, zIndex: order.get(decorKey(thing.id)) ?? 0 },
  };
}

export function decorDrawingView({ placed, order, load, loadError, notice }: DecorDrawingInput): DecorDrawingView {
  const things = placed.map((p) => drawnThing(p, order)).sort((a, b) => a.box.zIndex - b.box.zIndex);
  const status: DecorDrawingStatus =
    load === "loading" ? "loading" : load === "error" ? "error" : things.length === 0 ? "empty" : "shown";
  const error = status === "error" ? (loadError ?? null) : null;
  return { things, status, error, notice: notice !== null && notice !== error ? notice : null };
}
