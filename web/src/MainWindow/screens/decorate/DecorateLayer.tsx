// Decorate mode over the room's stage: the scene dimmed under the floor's
// outline, every placed thing with its hit area and "×", the ghost of what
// is dragged, the "Decorate" toolbar, and the catalogue rail over the page's
// side. The decor layer keeps the state; this draws it and hands the
// gestures to it.

import { useEffect, useRef, useState, type RefObject } from "react";
import { createPortal } from "react-dom";
import { Button } from "../../../ui/Button";
import { useDismissLayer } from "../../../ui/layers";
import { decorPicture } from "../../decor/placedDecor";
import type { DecorLayerView } from "../../decor/useDecorLayer";
import type { Floor } from "../../decor/scene";
import { DecorPicture } from "../room/DecorDrawing";
import { prefersReducedMotion } from "../room/sceneHooks";
import { DecorRail } from "./DecorRail";
import { DECORATE_TEXTS } from "./decorateTexts";
import { editableThings, floorOutline, ghostView } from "./decorateView";
import { useDecorGestures } from "./useDecorGestures";
import "./decorate.css";

/** How long the rail stays after the mode ends, to leave. */
export const RAIL_LEAVING_MS = 220;
export const RAIL_LEAVING_REDUCED_MS = 150;
/** How long a thing that just landed bounces. */
export const DROP_BOUNCE_MS = 260;
export const DROP_FADE_MS = 150;

export interface DecorateLayerProps {
  layer: DecorLayerView;
  /** The stage's depth order, decor keyed "d:{id}". */
  order: ReadonlyMap<string, number>;
  floor: Floor;
  /** The room's desk count, which keeps drawn items off the desks. */
  desks: number;
  stageRef: RefObject<HTMLElement | null>;
  roomId: string | null;
  meId: string | null;
  /** The user started the room. */
  isHost: boolean;
}

/** True while `on`, and for `ms` after it turns off. */
function useLingering(on: boolean, ms: number): boolean {
  const [lingering, setLingering] = useState(false);
  const was = useRef(on);
  useEffect(() => {
    if (was.current && !on) {
      setLingering(true);
      const timer = setTimeout(() => setLingering(false), ms);
      was.current = on;
      return () => clearTimeout(timer);
    }
    was.current = on;
    setLingering(false);
  }, [on, ms]);
  return on || lingering;
}

export function DecorateLayer({ layer, order, floor, desks, stageRef, roomId, meId, isHost }: DecorateLayerProps) {
  const reduced = prefersReducedMotion();
  const railRef = useRef<HTMLElement>(null);
  const [landed, setLanded] = useState<string | null>(null);
  const gestures = useDecorGestures({
    layer,
    floor,
    desks,
    stageRef,
    railRef,
    onLanded: setLanded,
  });
  // Escape while decorating (and not dragging) ends the mode, unless a layer over it is open.
  useDismissLayer(layer.editing, gestures.end, [railRef], false);
  useEffect(() => {
    if (landed === null) return;
    const timer = setTimeout(() => setLanded(null), reduced ? DROP_FADE_MS : DROP_BOUNCE_MS);
    return () => clearTimeout(timer);
  }, [landed, reduced]);
  const railShown = useLingering(layer.editing, reduced ? RAIL_LEAVING_REDUCED_MS : RAIL_LEAVING_MS);
  if (!railShown) return null;

  const drag = gestures.drag;
  const moving = drag?.gesture.source.kind === "move" ? drag.gesture.source.rowId : null;
  const things = layer.editing
    ? editableThings({ placed: layer.placed, order, selected: layer.selected, moving, dropped: landed })
    : [];
  const ghost =
    drag && drag.landing && !drag.overRail
      ? ghostView(drag.gesture.source.item, drag.landing, floor, drag.gesture.scale)
      : null;
  const outline = floorOutline(floor);
  const selected = layer.placed.find((p) => p.id === layer.selected) ?? null;
  const placedOf = (id: string) => layer.placed.find((p) => p.id === id);

  return (
    <div className={`decorate-layer${drag ? " is-dragging" : ""}`} data-testid="decorate-layer">
      {layer.editing && (
        <>
          <div className="decorate-dim" />
          <div
            className="decorate-floor"
            style={{ left: outline.left, top: outline.top, width: outline.width, height: outline.height }}
          />
          {things.map((thing) => {
            const { left, top, width, height, zIndex } = thing.box;
            return (
              <div key={`${thing.id} ${thing.picture}`} className="decorate-thing-slot" style={{ zIndex }}>
                <div className={thing.className} data-decor-id={thing.id} style={{ left, top, width, height }}>
                  <DecorPicture name={thing.name} picture={thing.picture} />
                </div>
                {thing.confirmed && (
                  <div
                    className="decor-hit"
                    data-decor-hit={thing.id}
                    style={{
                      left: thing.hit.left,
                      top: thing.hit.top,
                      width: thing.hit.width,
                      height: thing.hit.height,
                    }}
                    onPointerDown={(event) => {
                      const placed = placedOf(thing.id);
                      if (placed) gestures.startMove(placed, event);
                    }}
                  >
                    <button
                      type="button"
                      className="decor-remove"
                      aria-label={DECORATE_TEXTS.removeThing(thing.name)}
                      title={DECORATE_TEXTS.remove}
                      onPointerDown={(event) => event.stopPropagation()}
                      onClick={() => layer.remove(thing.id)}
                    >
                      ×
                    </button>
                    {thing.resizable && (
                      <span
                        className="decor-resize"
                        title={DECORATE_TEXTS.resize}
                        onPointerDown={(event) => {
                          const placed = placedOf(thing.id);
                          if (placed) gestures.startResize(placed, event);
                        }}
                      />
                    )}
                  </div>
                )}
              </div>
            );
          })}
          {ghost && (
            <div
              className={`decorate-ghost${ghost.blocked ? " is-blocked" : ""}`}
              data-testid="decorate-ghost"
              style={{ left: ghost.box.left, top: ghost.box.top, width: ghost.box.width, height: ghost.box.height }}
            >
              <DecorPicture name={drag!.gesture.source.item.name} picture={decorPicture(drag!.gesture.source.item)} />
            </div>
          )}
          {ghost?.text && (
            <div className="decorate-ghost-text" style={{ left: ghost.text.x, top: ghost.text.y }}>
              {ghost.text.text}
            </div>
          )}
          <div className="decorate-toolbar" role="toolbar" aria-label={DECORATE_TEXTS.toolbar}>
            {selected && (
              <>
                <span className="decorate-toolbar-name">{selected.item.name}</span>
                <Button size="sm" variant="quiet" onClick={() => layer.remove(selected.id)}>
                  {DECORATE_TEXTS.remove}
                </Button>
                <span className="decorate-toolbar-rule" aria-hidden="true" />
              </>
            )}
            <Button size="sm" variant="primary" onClick={gestures.end}>
              {DECORATE_TEXTS.done}
            </Button>
          </div>
        </>
      )}
      {createPortal(
        <DecorRail
          ref={railRef}
          layer={layer}
          leaving={!layer.editing}
          roomId={roomId}
          meId={meId}
          isHost={isHost}
          onPress={gestures.startNew}
          onChoose={gestures.placeInMiddle}
        />,
        // Over the page's side, so the whole stage stays free to drop on.
        document.body,
      )}
    </div>
  );
}
