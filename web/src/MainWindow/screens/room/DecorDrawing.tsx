// The room's decor, drawn over the stage and under nothing it does not stand
// behind: each thing at its rectangle with its picture, stacked among the
// people by the stage's depth order. It only draws; decorate mode handles
// the pointer.

import { useEffect, useState } from "react";
import { InlineError } from "../../../ui/States";
import { Spinner } from "../../../ui/Spinner";
import { DECOR_DRAWING_TEXTS } from "./decorDrawingTexts";
import type { DecorDrawingView, DrawnThing } from "./decorDrawingView";
import "./DecorDrawing.css";

/** Loading shows only once it has taken a moment, so a quick load never flashes. */
export const LOADING_SHOWN_AFTER_MS = 150;

function useShownAfter(active: boolean, ms: number): boolean {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    if (!active) return;
    const timer = setTimeout(() => setShown(true), ms);
    return () => {
      clearTimeout(timer);
      setShown(false);
    };
  }, [active, ms]);
  return active && shown;
}

/** A thing's picture, or a soft tile when it has none or it cannot be read; without a name it is decoration. */
export function DecorPicture({ name, picture }: { name: string; picture: string }) {
  const [missing, setMissing] = useState(picture === "");
  return missing ? (
    <span
      className="decor-thing-missing"
      {...(name === "" ? { "aria-hidden": true } : { role: "img", "aria-label": name })}
    />
  ) : (
    <img className="decor-thing-picture" src={picture} alt={name} draggable={false} onError={() => setMissing(true)} />
  );
}

function Thing({ thing }: { thing: DrawnThing }) {
  const { left, top, width, height, zIndex } = thing.box;
  return (
    <div className={thing.className} data-decor-id={thing.id} style={{ left, top, width, height, zIndex }}>
      <DecorPicture name={thing.name} picture={thing.picture} />
    </div>
  );
}

export function DecorDrawing({
  view,
  onRetry,
  loadingDelayMs = LOADING_SHOWN_AFTER_MS,
}: {
  view: DecorDrawingView;
  onRetry?: () => void;
  /** How long a load runs before it says so. */
  loadingDelayMs?: number;
}) {
  const loadingShown = useShownAfter(view.status === "loading", loadingDelayMs);
  return (
    <div className="decor-drawing" data-status={view.status}>
      {view.things.map((thing) => (
        <Thing key={`${thing.id} ${thing.picture}`} thing={thing} />
      ))}
      <div className="decor-drawing-corner">
        {loadingShown && (
          <div className="decor-drawing-pill">
            <Spinner size="sm" />
            <span>{DECOR_DRAWING_TEXTS.loading}</span>
          </div>
        )}
        {view.status === "error" && view.error !== null && <InlineError onRetry={onRetry}>{view.error}</InlineError>}
      </div>
      <div className="decor-drawing-notice" role="status" aria-live="polite">
        {view.notice !== null && <span className="decor-drawing-pill">{view.notice}</span>}
      </div>
    </div>
  );
}
