// One screen state alone, filling its frame as it fills its window: the
// page takes the window's kind (so the panel and the overlay are
// transparent, as in the program), the steps run, and the page says when
// the state is reached (data-gallery-ready on the document).

import { Suspense, useEffect, useLayoutEffect } from "react";
import { builtInAsset } from "../../shared/looks/builtInArt";
import { ViewLayers } from "../../shared/viewLayers";
import type { ScreenState } from "./screenState";
import { runSteps } from "./steps";
import "./screens.css";

/** Inside the boundary, so its effect runs once the (lazily loaded) screen has drawn. */
function Steps({ state }: { state: ScreenState }) {
  useEffect(() => {
    const root = document.documentElement;
    runSteps(state.steps ?? []).then(
      () => (root.dataset.galleryReady = "true"),
      (error: unknown) => (root.dataset.galleryReady = `failed: ${String(error)}`),
    );
  }, [state]);
  return null;
}

export function ScreenFrame({ state }: { state: ScreenState }) {
  useLayoutEffect(() => {
    document.documentElement.dataset.view = state.view;
  }, [state.view]);
  // The panel and the overlay float over someone's desktop: a picture stands in for it.
  const desktop = state.view === "main" ? undefined : `url("${builtInAsset("room-nyc_highrise-wide.jpg")}")`;
  return (
    <ViewLayers>
      {desktop && <div className="gallery-desktop" style={{ backgroundImage: desktop }} aria-hidden="true" />}
      <div className={`gallery-frame gallery-frame--${state.view}`} data-screen={state.id}>
        <Suspense fallback={null}>
          {state.render()}
          <Steps state={state} />
        </Suspense>
      </div>
    </ViewLayers>
  );
}
