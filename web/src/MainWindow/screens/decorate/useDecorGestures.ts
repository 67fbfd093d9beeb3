// Decorate mode's pointer, key and wheel handling: a press on the rail or a
// placed thing starts a drag that follows the pointer over the whole window
// and drops where it is released; the wheel and the handle resize the
// selected drawn item. Window listeners are attached only while the mode is
// on or a gesture lasts. Escape out of a drag is handled here; out of the
// mode, by the page's layers, so a dialog over the mode closes first.

import { useEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent, type RefObject } from "react";
import type { CatalogueItem } from "../../decor/builtInCatalogue";
import { dropDecision, OFF_FLOOR_TEXT, WheelResize, type Landing } from "../../decor/decorEditing";
import { isTemporary } from "../../decor/decorLog";
import { drawnScaleRange, wheelScale, type ScaleRange } from "../../decor/drawnItems";
import { isDrawnItem, type PlacedThing } from "../../decor/placedDecor";
import { floorPointAt, type Floor } from "../../decor/scene";
import type { DecorLayerView } from "../../decor/useDecorLayer";
import { decorateMode } from "./decorateMode";
import { dragLanding, type Gesture } from "./decorateView";

export interface DragState {
  gesture: Gesture;
  /** Null until the pointer first moves. */
  landing: Landing | null;
  overRail: boolean;
}

interface ResizeState {
  rowId: string;
  startScale: number;
  /** The item's width on screen when the handle was pressed. */
  width: number;
  startX: number;
  range: ScaleRange;
}

export interface GestureInput {
  layer: DecorLayerView;
  floor: Floor;
  desks: number;
  stageRef: RefObject<HTMLElement | null>;
  railRef: RefObject<HTMLElement | null>;
  /** The thing a drop placed or moved, to play its landing. */
  onLanded: (id: string) => void;
}

export interface Gestures {
  drag: DragState | null;
  startNew(item: CatalogueItem, event: ReactPointerEvent): void;
  startMove(thing: PlacedThing, event: ReactPointerEvent): void;
  startResize(thing: PlacedThing, event: ReactPointerEvent): void;
  /** Places a base item in the middle of the floor: the keyboard's way in, where the pointer drags. */
  placeInMiddle(item: CatalogueItem): void;
  /** Ends decorate mode. */
  end(): void;
}

const MIDDLE = { x: 0.5, y: 0.5 } as const;

const inside = (el: HTMLElement | null, x: number, y: number) => {
  if (!el) return false;
  const r = el.getBoundingClientRect();
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
};

export function useDecorGestures(input: GestureInput): Gestures {
  const [drag, setDrag] = useState<DragState | null>(null);
  const [resizing, setResizing] = useState(false);
  const latest = useRef(input);
  latest.current = input;
  const dragRef = useRef<DragState | null>(null);
  const resizeRef = useRef<ResizeState | null>(null);
  const wheel = useMemo(() => new WheelResize((rowId) => latest.current.layer.commitScale(rowId)), []);
  const editing = input.layer.editing;

  const setDragState = (next: DragState | null) => {
    dragRef.current = next;
    setDrag(next);
  };

  const pointAt = (clientX: number, clientY: number) => {
    const { floor, stageRef } = latest.current;
    const r = stageRef.current?.getBoundingClientRect();
    return floorPointAt(floor, clientX - (r?.left ?? 0), clientY - (r?.top ?? 0));
  };

  const begin = (gesture: Gesture, event: ReactPointerEvent) => {
    event.preventDefault();
    setDragState({
      gesture,
      landing: null,
      overRail: inside(latest.current.railRef.current, event.clientX, event.clientY),
    });
  };

  useEffect(() => {
    if (!editing && drag === null && !resizing) return;
    const onMove = (event: PointerEvent) => {
      const resize = resizeRef.current;
      if (resize) {
        const grown = resize.startScale * Math.max(0.01, (resize.width + event.clientX - resize.startX) / resize.width);
        const scale = Math.min(resize.range.max, Math.max(resize.range.min, grown));
        latest.current.layer.previewScale(resize.rowId, scale);
        return;
      }
      const current = dragRef.current;
      if (!current) return;
      const landing = dragLanding(current.gesture, pointAt(event.clientX, event.clientY), latest.current.desks);
      setDragState({
        ...current,
        landing,
        overRail: inside(latest.current.railRef.current, event.clientX, event.clientY),
      });
    };
    const onUp = (event: PointerEvent) => {
      const resize = resizeRef.current;
      if (resize) {
        resizeRef.current = null;
        setResizing(false);
        latest.current.layer.commitScale(resize.rowId);
        return;
      }
      const current = dragRef.current;
      if (!current) return;
      setDragState(null);
      const { layer, desks, railRef, onLanded } = latest.current;
      const overRail = inside(railRef.current, event.clientX, event.clientY);
      const landing = dragLanding(current.gesture, pointAt(event.clientX, event.clientY), desks);
      // A press that never moved leaves a thing where it stood.
      if (current.landing === null && current.gesture.source.kind === "move") return;
      const decision = dropDecision(current.gesture.source, landing, overRail);
      if (decision.kind === "refuse") layer.flash(OFF_FLOOR_TEXT);
      else if (decision.kind === "place") {
        const id = layer.place(current.gesture.source.item, decision.x, decision.y, current.gesture.scale);
        if (id !== "") onLanded(id);
      } else if (decision.kind === "move") {
        const id = layer.move(decision.rowId, decision.x, decision.y);
        if (id !== "") onLanded(id);
      }
    };
    // Before the page's layers hear it: Escape cancels a drag, and only the drag.
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || !dragRef.current) return;
      event.preventDefault();
      event.stopPropagation();
      setDragState(null);
    };
    const onWheel = (event: WheelEvent) => {
      const { layer } = latest.current;
      const selected = layer.selected;
      if (!layer.editing || selected === null || !(event.target instanceof Element)) return;
      const hit = event.target.closest("[data-decor-hit]");
      if (hit?.getAttribute("data-decor-hit") !== selected) return;
      const thing = layer.placed.find((p) => p.id === selected);
      if (!thing || !isDrawnItem(thing.item)) return;
      event.preventDefault();
      layer.previewScale(selected, wheelScale(thing.scale, event.deltaY, drawnScaleRange(thing.item.width)));
      wheel.turned(selected);
    };
    window.addEventListener("pointermove", onMove);
    window.addEventListener("pointerup", onUp);
    window.addEventListener("keydown", onKey, true);
    // React's wheel handler is passive and cannot keep the page from scrolling.
    window.addEventListener("wheel", onWheel, { passive: false });
    return () => {
      window.removeEventListener("pointermove", onMove);
      window.removeEventListener("pointerup", onUp);
      window.removeEventListener("keydown", onKey, true);
      window.removeEventListener("wheel", onWheel);
    };
    // The handlers read the latest input; they are attached while a gesture or the mode lasts.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [editing, drag === null, resizing]);

  // A resize the wheel left waiting is saved when the mode ends, however it ends.
  useEffect(() => decorateMode.beforeClose(() => wheel.flush()), [wheel]);
  useEffect(() => {
    if (!editing) {
      wheel.cancel();
      resizeRef.current = null;
      setResizing(false);
      setDragState(null);
    }
  }, [editing, wheel]);

  function end() {
    wheel.flush();
    latest.current.layer.setEditing(false);
  }

  return {
    drag,
    startNew(item, event) {
      if (event.button !== 0 || latest.current.layer.full) return;
      begin({ source: { kind: "new", item }, offset: { x: 0, y: 0 }, scale: 1 }, event);
    },
    startMove(thing, event) {
      if (event.button !== 0 || isTemporary(thing.id)) return;
      latest.current.layer.select(thing.id);
      const at = pointAt(event.clientX, event.clientY);
      begin(
        {
          source: { kind: "move", rowId: thing.id, item: thing.item, from: { x: thing.row.x, y: thing.row.y } },
          offset: { x: thing.row.x - at.x, y: thing.row.y - at.y },
          scale: thing.scale,
        },
        event,
      );
    },
    startResize(thing, event) {
      if (event.button !== 0 || !isDrawnItem(thing.item)) return;
      event.preventDefault();
      event.stopPropagation();
      resizeRef.current = {
        rowId: thing.id,
        startScale: thing.scale,
        width: Math.max(1, thing.rect.width),
        startX: event.clientX,
        range: drawnScaleRange(thing.item.width),
      };
      setResizing(true);
    },
    placeInMiddle(item) {
      const { layer, desks, onLanded } = latest.current;
      if (layer.full) return;
      const source = { kind: "new" as const, item };
      const landing = dragLanding({ source, offset: { x: 0, y: 0 }, scale: 1 }, MIDDLE, desks);
      const decision = dropDecision(source, landing, false);
      if (decision.kind === "refuse") layer.flash(OFF_FLOOR_TEXT);
      else if (decision.kind === "place") {
        const id = layer.place(item, decision.x, decision.y);
        if (id !== "") onLanded(id);
      }
    },
    end,
  };
}
